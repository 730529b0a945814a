#pragma once

#include <QStringList>

#include "gallery/tests/screen_reader_on.h"

class QWidget;

// What a full read of a window's accessible tree found: the name of every node read, and the
// path (child indexes from the window) of each node that was no longer valid when reached.
struct AccessibleTreeRead {
  QStringList names;
  QStringList invalid;
};

// Reads the whole tree under `window` as a screen reader does: every node's name, description,
// role, state and place, then its children, the cells of lists and tables included.
AccessibleTreeRead readAccessibleTree(QWidget& window);
