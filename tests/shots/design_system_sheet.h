#pragma once

#include <QWidget>
#include <memory>

#include "gallery/src/theme/theme.h"

class QGridLayout;

// Keeps the sheet's busy buttons busy, their actions pending, until it is released.
class BusyHold final : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
 signals:
  void released();
};

// Every design-system component in each of its states, laid out on one page.
class DesignSystemSheet final : public QWidget {
  Q_OBJECT
 public:
  explicit DesignSystemSheet(QWidget* parent = nullptr);
  // Opens the sheet's dropdown, so that the picture shows its panel.
  void openDropdown();
  // Gives the sheet's "focused" field the keyboard focus.
  void focusField();
  // Ends the busy buttons' actions. They finish on the event loop's next turn, which must come
  // before the sheet goes: an action whose hold is gone stays pending for ever.
  void releaseBusyButtons();

 private:
  QWidget* buttons();
  QWidget* iconButtons();
  QWidget* inputs();
  QWidget* selection();
  QWidget* switches();
  QWidget* cards();
  QWidget* palette();

  BusyHold* m_busyHold;
  QWidget* m_openDropdown = nullptr;
  QWidget* m_focused = nullptr;
};

// A window of `size` under `theme`, with every motion still.
std::unique_ptr<QWidget> themedWindow(const delmora::Theme& theme, QSize size);
