/*
 * Watches one widget through an event filter and appends the region of each paint event to a list,
 * passing the event on.
 */
#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

// The regions a widget is asked to paint while the log lives.
class PaintLog final : public QObject {
 public:
  explicit PaintLog(QWidget& widget) : m_widget(&widget) { widget.installEventFilter(this); }
  ~PaintLog() override {
    if (m_widget) m_widget->removeEventFilter(this);
  }
  QList<QRegion> regions;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) regions.append(static_cast<QPaintEvent*>(event)->region());
    return false;
  }

 private:
  // Goes null if the widget dies first, so the destructor leaves it alone.
  QPointer<QWidget> m_widget;
};
