#pragma once

#include <QList>

#include "app/features/events/view/event_list_card.h"
#include "app/models/monitor_events.h"
#include "app/widgets/themed_widgets.h"

class StatusChip;

// One communication: its system's icon, title and status chip, route and local date and time,
// the branch when it names one, and its detail (plain for a success, boxed otherwise).
class CommunicationTimelineRow final : public TintedBox {
  Q_OBJECT
 public:
  explicit CommunicationTimelineRow(const CommunicationEvent& event, QWidget* parent = nullptr);
  const CommunicationEvent& communication() const { return m_event; }
  StatusChip* chip() const { return m_chip; }
  QString metaLine() const;
  // None without a branch line.
  std::optional<QString> branchLine() const;

 private:
  CommunicationEvent m_event;
  StatusChip* m_chip = nullptr;
  ThemedLabel* m_meta;
  ThemedLabel* m_branch = nullptr;
};

// The latest communications, at most twelve, newest first; a thin bar while the first load
// runs, a note when there are none.
class CommunicationTimeline final : public EventListCard {
  Q_OBJECT
 public:
  static constexpr int kShownRows = 12;

  explicit CommunicationTimeline(QWidget* parent = nullptr);
  // Rows are rebuilt only when `version` moved since the last render.
  void render(const QList<CommunicationEvent>& events, quint64 version, bool loading);

  QList<CommunicationTimelineRow*> rows() const;
};
