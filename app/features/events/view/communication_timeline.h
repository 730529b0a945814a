#pragma once

#include <QColor>
#include <QList>
#include <functional>

#include "app/features/events/view/event_list_card.h"
#include "app/records/monitor_events.h"

class CommunicationRowPainter;
class CommunicationRows;
template <class Painter, class Rows>
class EventRowDelegate;

// The latest communications, at most twelve, newest first, one painted row each (see
// CommunicationRowPainter); a thin bar while the first load runs, a note when there are none.
class CommunicationTimeline final : public EventListCard {
  Q_OBJECT
 public:
  // `copy`: what Ctrl+C on the list does with the current row's selectable text.
  explicit CommunicationTimeline(std::function<void(const QString& text)> copy,
                                 QWidget* parent = nullptr);
  ~CommunicationTimeline() override;
  // Rows are given anew only when `version` moved since the last render.
  void render(const QList<CommunicationEvent>& events, quint64 version, bool loading);

  const CommunicationRows& rows() const { return *m_rows; }
  // The colour a row's status is painted in, its circle and its chip.
  QColor statusColor(int row) const;

 private:
  CommunicationRows* m_rows;
  EventRowDelegate<CommunicationRowPainter, CommunicationRows>* m_delegate;
};
