#pragma once

#include <QString>
#include <QWidget>

#include "app/features/dashboard/model/dashboard_figures.h"

class InlineEmptyState;
class SectionTitle;
class StatusDot;
class ThemedLabel;

// One key figure: its icon and state dot, the value in large bold type, the label and a detail
// line in the secondary text colour.
class KpiCard final : public QWidget {
  Q_OBJECT
 public:
  explicit KpiCard(QString icon, QWidget* parent = nullptr);
  void render(const KeyFigure& figure);

  const KeyFigure& figure() const { return m_figure; }
  const StatusDot& dot() const { return *m_dot; }

 private:
  KeyFigure m_figure;
  StatusDot* m_dot;
  ThemedLabel* m_value;
  ThemedLabel* m_label;
  ThemedLabel* m_detail;
};

// A card with a titled section and a fixed empty state: what the dashboard shows where the flow
// and the recent events will be.
class EmptyStatePanel final : public QWidget {
  Q_OBJECT
 public:
  EmptyStatePanel(QString titleIcon, QString title, QString subtitle, QString emptyIcon,
                  QString emptyText, QWidget* parent = nullptr);
};

// The flow and recent-events panels, already placed in their names.
EmptyStatePanel* makeQueuePanel();
EmptyStatePanel* makeRecentEventsPanel();
