#pragma once

#include <qpa/qwindowsysteminterface.h>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <climits>
#include <functional>

#include "app/features/common/view/screen_view.h"

// How the tests and the pictures wait for what a change shows, never for a fixed time. A change
// queues its work for the next turns of the event loop (a screen's render, the widgets it shows,
// the layouts it invalidates, the repaint): a wait lets that queue run dry, then has the window
// paint, then lets what the paint queued run, so the widgets read as drawn.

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

// Receives one event posted at the lowest priority: it is delivered once every event posted
// before it has been, and every one those post in turn (a render, the widgets it shows, their
// polish and layouts), since events of a higher priority go ahead of it.
class QueueEnd : public QObject {
 public:
  QueueEnd() { QCoreApplication::postEvent(this, new QEvent(QEvent::User), INT_MIN); }
  bool reached() const { return m_reached; }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    m_reached = true;
    return true;
  }

 private:
  bool m_reached = false;
};

// Waits until what is queued now has run, and what that queued in turn.
inline bool queueDrained(int timeoutMs = 5000) {
  const QueueEnd end;
  return QTest::qWaitFor([&] { return end.reached(); }, timeoutMs);
}

// Runs `change`, then waits until what it queued has run and the window holding `widget` has
// painted it. False when it did not paint in `timeoutMs` (a window never shown paints never).
inline bool paintedAfter(QWidget& widget, const std::function<void()>& change = {},
                         int timeoutMs = 5000) {
  QWidget& window = *widget.window();
  const PaintCount paints(window);
  if (change) change();
  // A resize reaches the platform, whose answer comes back as a window system event: taken in
  // now, an answer to an earlier resize cannot land after this one and undo it.
  QWindowSystemInterface::flushWindowSystemEvents();
  if (!queueDrained(timeoutMs)) return false;
  window.update();
  return QTest::qWaitFor([&] { return paints.count() > 0; }, timeoutMs) && queueDrained(timeoutMs);
}

// The window holding `widget` painted twice in a row: what the first paint's turn queued (an
// item view's delayed layout, a size change a render asked for) is drawn by the second.
inline bool settledPaint(QWidget& widget, int timeoutMs = 5000) {
  return paintedAfter(widget, {}, timeoutMs) && paintedAfter(widget, {}, timeoutMs);
}

// Where every widget of `window` shown stands, in order.
inline QList<QRect> shownGeometries(QWidget& window) {
  QList<QRect> geometries{window.geometry()};
  for (const QWidget* child : window.findChildren<QWidget*>())
    if (child->isVisible())
      geometries.append(QRect(child->mapTo(&window, QPoint()), child->size()));
  return geometries;
}

// Paints `window` until a paint moves none of its shown widgets: a layout that a paint's turn
// changes (a list that learns its rows' heights, a page that then scrolls further) is drawn
// where it comes to rest.
inline bool settledLayout(QWidget& window, int timeoutMs = 5000) {
  QList<QRect> before = shownGeometries(window);
  for (int round = 0; round < 20; ++round) {
    if (!settledPaint(window, timeoutMs)) return false;
    QList<QRect> after = shownGeometries(window);
    if (after == before) return true;
    before = std::move(after);
  }
  return false;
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
