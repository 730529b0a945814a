#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "app/state/navigation/monitor_view.h"

// The compact shell's navigation bar: the nine items with their icons and labels. Each item is
// a stop of its own for Tab and Shift+Tab, the arrows move between them, and Enter or Space
// chooses the focused one like a tap. A reader finds each item a button of the bar and hears the
// one the keys move to.
class CompactNavigationBar final : public QWidget {
  Q_OBJECT
 public:
  CompactNavigationBar(std::function<void(MonitorView)> selectView, QWidget* parent = nullptr);
  void setView(MonitorView view);
  std::optional<int> selectedIndex() const { return m_selected; }
  // The item the keyboard focus is on, while the bar has it.
  std::optional<int> focusedIndex() const;
  QSize sizeHint() const override { return {600, 64}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void focusItem(int index);
  void choose(int index);

  std::function<void(MonitorView)> m_selectView;
  std::optional<int> m_selected;
  int m_focused = 0;
};
