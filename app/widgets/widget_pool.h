#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

// A list on screen rendered into a pool of widgets that only grows: the first `count` show the
// current items, the rest are hidden, so a render reuses the widgets (and keeps focus and scroll)
// instead of rebuilding them.

// Makes widgets with `make` until there are `count`, sets the first `count` with
// `set(widget, index)` and hides the others.
template <class Widget, class Make, class Set>
void renderPool(QList<Widget*>& pool, qsizetype count, Make make, Set set) {
  while (pool.size() < count) pool << make();
  for (qsizetype i = 0; i < pool.size(); ++i) {
    if (i < count) set(*pool[i], i);
    pool[i]->setVisible(i < count);
  }
}

// A maker for `renderPool` that adds each new widget to `layout`.
template <class Widget>
auto makeInto(QLayout* layout) {
  return [layout] {
    auto* widget = new Widget;
    layout->addWidget(widget);
    return widget;
  };
}

// The widgets of a pool that stand shown now, in pool order.
template <class Widget>
QList<Widget*> shownWidgets(const QList<Widget*>& pool) {
  QList<Widget*> shown;
  for (Widget* widget : pool)
    if (!widget->isHidden()) shown << widget;
  return shown;
}
