#pragma once

#include <QStringList>

class QWidget;

// Qt's accessibility switched on in this process as a screen reader on the bus switches it on:
// the widgets then announce their changes, and the interfaces Qt keeps follow the item models.
// Switched off again when it goes.
class ScreenReaderOn final {
 public:
  ScreenReaderOn();
  ~ScreenReaderOn();
  ScreenReaderOn(const ScreenReaderOn&) = delete;
  ScreenReaderOn& operator=(const ScreenReaderOn&) = delete;
};

// What a full read of a window's accessible tree found: the name of every node read, and the
// path (child indexes from the window) of each node that was no longer valid when reached.
struct AccessibleTreeRead {
  QStringList names;
  QStringList invalid;
};

// Reads the whole tree under `window` as a screen reader does: every node's name, description,
// role, state and place, then its children, the cells of lists and tables included.
AccessibleTreeRead readAccessibleTree(QWidget& window);
