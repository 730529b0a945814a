/*
 * Binds the communication rows and their painter to the shared list card: the constructor makes
 * the model, then a delegate over it, and hands both to showRows(), after which render() only
 * passes new events on.
 */
#include "app/features/events/view/communication_timeline.h"

#include "app/features/events/model/communication_rows.h"
#include "app/features/events/view/communication_row_painter.h"
#include "app/features/events/view/event_row_delegate.h"
#include "app/widgets/lists/page_list.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;

CommunicationTimeline::CommunicationTimeline(std::function<void(const QString& text)> copy,
                                             QWidget* parent)
    : EventListCard(u"Linha do tempo de comunicacao"_s, delmora::icon::timelineOutlined.toString(),
                    u"Ainda nao existe linha do tempo de comunicacao registrada."_s,
                    std::move(copy), parent),
      m_rows(new CommunicationRows(this)) {
  setObjectName(u"communicationTimeline"_s);
  list().setObjectName(u"communicationTimelineList"_s);
  m_delegate = new EventRowDelegate<CommunicationRowPainter, CommunicationRows>(*m_rows, &list());
  showRows(*m_rows, *m_delegate);
}

CommunicationTimeline::~CommunicationTimeline() = default;

void CommunicationTimeline::render(const QList<CommunicationEvent>& events, quint64 version,
                                   bool loading) {
  // The lambda holds `events` by reference; renderList() runs it before returning or not at all.
  renderList(events.isEmpty(), loading, version, [&] { m_rows->setEvents(events); });
}

// `row` must exist, as laid() does not check its range.
QColor CommunicationTimeline::statusColor(int row) const {
  return CommunicationRowPainter::statusColor(m_delegate->laid(row));
}
