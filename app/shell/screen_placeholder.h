#pragma once

#include <QWidget>

#include "app/state/navigation/monitor_view.h"

// A screen that is not built yet: its view's title and subtitle on a card, so the routing and
// the shell can be used end to end. Each screen's own view replaces it.
class ScreenPlaceholder : public QWidget {
  Q_OBJECT
 public:
  ScreenPlaceholder(const QString& objectName, MonitorView view, QWidget* parent = nullptr);
  const QString& title() const { return m_title; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_title, m_detail;
};
