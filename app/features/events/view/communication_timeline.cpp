#include "app/features/events/view/communication_timeline.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/events/model/communication_texts.h"
#include "app/features/events/view/communication_look.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

CommunicationTimelineRow::CommunicationTimelineRow(const CommunicationEvent& event, QWidget* parent)
    : TintedBox(eventsRowLook, parent), m_event(event) {
  setObjectName(u"communicationTimelineRow"_s);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  const QString status = m_event.status;
  row->addWidget(new TintedCircleIcon(
                     communicationIcon(m_event.system),
                     [status](const QWidget* w) { return communicationNodeColor(w, status); }),
                 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  auto* heading = new QHBoxLayout;
  heading->setSpacing(10);
  heading->addWidget(
      wrappedLabel(
          m_event.title,
          [](const QWidget* w) {
            return TextLook{Theme::of(w).text.bodyMedium.font(700), paletteAt(w).textPrimary};
          }),
      1);
  m_chip = new StatusChip(communicationStatusLabel(status), communicationTone(status));
  heading->addWidget(m_chip, 0, Qt::AlignTop);
  column->addLayout(heading);
  m_meta = wrappedLabel(communicationTimelineMeta(m_event), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textMuted};
  });
  m_meta->setObjectName(u"communicationMeta"_s);
  column->addWidget(m_meta);
  if (const std::optional<QString> branch = communicationBranchLine(m_event)) {
    m_branch = wrappedLabel(*branch, [](const QWidget* w) {
      return TextLook{Theme::of(w).text.bodySmall.font(700), paletteAt(w).textPrimary};
    });
    m_branch->setObjectName(u"communicationBranch"_s);
    column->addWidget(m_branch);
  }
  if (!m_event.detail.isEmpty()) {
    if (m_event.isSuccess()) {
      auto* detail = wrappedLabel(m_event.detail, [](const QWidget* w) {
        return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
      });
      detail->setObjectName(u"communicationDetailText"_s);
      column->addWidget(detail);
    } else {
      column->addSpacing(4);
      column->addWidget(new CommunicationDetailBox(status, m_event.detail));
    }
  }
  row->addLayout(column, 1);
}

QString CommunicationTimelineRow::metaLine() const {
  return m_meta->text();
}

std::optional<QString> CommunicationTimelineRow::branchLine() const {
  if (!m_branch) return std::nullopt;
  return m_branch->text();
}

CommunicationTimeline::CommunicationTimeline(QWidget* parent)
    : EventListCard(delmora::icon::timelineOutlined.toString(),
                    u"Ainda nao existe linha do tempo de comunicacao registrada."_s, parent) {
  setObjectName(u"communicationTimeline"_s);
}

void CommunicationTimeline::render(const QList<CommunicationEvent>& events, quint64 version,
                                   bool loading) {
  renderList(events.isEmpty(), loading, version, [&](QVBoxLayout& rows, QWidget* list) {
    for (const CommunicationEvent& event : events.mid(0, kShownRows))
      rows.addWidget(new CommunicationTimelineRow(event, list));
  });
}

QList<CommunicationTimelineRow*> CommunicationTimeline::rows() const {
  return list()->findChildren<CommunicationTimelineRow*>(Qt::FindDirectChildrenOnly);
}
