#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <functional>

#include "app/features/common/view/screen_view.h"

// How the tests and the pictures wait for what a change shows, never for a fixed time. A change
// queues its work for the next turns of the event loop (a screen's render, the layouts it
// invalidates, the repaint); the window's next paint is delivered after that work, so once it
// came the widgets read as drawn.

// Counts the paint events one widget receives while it lives.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget& widget) : m_widget(&widget) { widget.installEventFilter(this); }
  ~PaintCount() override {
    if (m_widget) m_widget->removeEventFilter(this);
  }
  int count() const { return m_count; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++m_count;
    return false;
  }

 private:
  QPointer<QWidget> m_widget;
  int m_count = 0;
};

// Runs `change`, then waits until the window holding `widget` has painted again. False when it
// did not paint in `timeoutMs` (a window never shown paints never).
inline bool paintedAfter(QWidget& widget, const std::function<void()>& change = {},
                         int timeoutMs = 5000) {
  QWidget& window = *widget.window();
  const PaintCount paints(window);
  if (change) change();
  window.update();
  return QTest::qWaitFor([&] { return paints.count() > 0; }, timeoutMs);
}

// The window holding `widget` painted twice in a row: what the first paint's turn queued (an
// item view's delayed layout, a size change a render asked for) is drawn by the second.
inline bool settledPaint(QWidget& widget, int timeoutMs = 5000) {
  return paintedAfter(widget, {}, timeoutMs) && paintedAfter(widget, {}, timeoutMs);
}

// Runs `change` and waits for the render of `view` it schedules, then for the paint that shows
// it. False when `change` scheduled no render.
inline bool renderedAfter(ScreenView* view, const std::function<void()>& change,
                          int timeoutMs = 5000) {
  QSignalSpy renders(view, &ScreenView::rendered);
  change();
  return QTest::qWaitFor([&] { return renders.count() > 0; }, timeoutMs) &&
         paintedAfter(*view, {}, timeoutMs);
}
