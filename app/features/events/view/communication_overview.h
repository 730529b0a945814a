#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "app/models/monitor_events.h"
#include "app/widgets/themed_widgets.h"

class ClampedText;
class InlineEmptyState;
class InlineLoadingState;
class SwitchLayout;
class TintedCircleIcon;

// One party of the communication map: its icon in a tinted circle, its name and how its latest
// communication went. With a status (an empty one counts) it is tinted in the status's colour;
// with none (nothing recorded for it) it stays neutral.
class CommunicationNode final : public TintedBox {
  Q_OBJECT
 public:
  CommunicationNode(QStringView icon, const QString& label, QWidget* parent = nullptr);
  void render(const QString& detail, std::optional<QString> status);
  const std::optional<QString>& status() const { return m_status; }
  QColor color() const;
  QString detail() const;

 private:
  std::optional<QString> m_status;
  ClampedText* m_detail;
};

// The map of the monitor and the three parties it talks to, with the latest state of each link
// and a line on the latest communication of all. One row from 760 px, one column below.
class CommunicationOverview final : public TintedBox {
  Q_OBJECT
 public:
  explicit CommunicationOverview(QWidget* parent = nullptr);
  // `now` counts the relative times.
  void render(const QList<CommunicationEvent>& events, bool loading, const QDateTime& now);

  bool showsSpinner() const;
  bool showsEmptyState() const;
  bool isRow() const;
  QString latestLine() const;
  QString routeLine() const;
  const QList<CommunicationNode*>& nodes() const { return m_nodes; }

 private:
  InlineLoadingState* m_spinner;
  InlineEmptyState* m_empty;
  QWidget* m_latest;
  ThemedLabel* m_latestLine;
  ThemedLabel* m_routeLine;
  QWidget* m_map;
  SwitchLayout* m_mapLayout;
  QList<CommunicationNode*> m_nodes;
};
