/*
 * Serves the first communications of a list as rows, with texts and tones worked out from the
 * event on every request. setEvents keeps a shortened copy under a model reset, and data hands the
 * wording to the communication text functions, so only the events are stored.
 */
#include "app/features/events/model/communication_rows.h"

#include <QStringList>

#include "app/features/events/model/communication_texts.h"

using namespace Qt::StringLiterals;

void CommunicationRows::setEvents(const QList<CommunicationEvent>& events) {
  beginResetModel();
  // Takes from the front, so the caller must pass the newest first. Of 30 events 12 stay; a list
  // of 5 is kept whole.
  m_events = events.mid(0, kShownRows);
  endResetModel();
}

// An unknown status does not count as a success here: its detail gets the failure heading, the
// fallback of communicationDetailKind.
std::optional<QString> CommunicationRows::detailHeading(int row) const {
  const CommunicationEvent& shown = m_events[row];
  if (shown.detail.isEmpty() || shown.isSuccess()) return std::nullopt;
  return communicationDetailHeading(communicationDetailKind(shown.status));
}

int CommunicationRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_events.size());
}

QVariant CommunicationRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_events.size()) return {};
  const CommunicationEvent& shown = m_events[index.row()];
  const auto optionalText = [](const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
  };
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString(shown.title + u'\n' + communicationStatusLabel(shown.status));
    case Qt::AccessibleDescriptionRole: {
      // Absent parts add no line. A failed event with a detail but no branch reads as its meta
      // line, "Detalhes da falha" and the detail.
      QStringList lines{communicationTimelineMeta(shown)};
      if (const std::optional<QString> branch = communicationBranchLine(shown)) lines << *branch;
      if (const std::optional<QString> heading = detailHeading(index.row())) lines << *heading;
      if (!shown.detail.isEmpty()) lines << shown.detail;
      return lines.join(u'\n');
    }
    case TitleRole:
      return shown.title;
    case StatusLabelRole:
      return communicationStatusLabel(shown.status);
    case ToneRole:
      return int(communicationStatusTone(shown.status));
    case MetaRole:
      return communicationTimelineMeta(shown);
    case BranchRole:
      return optionalText(communicationBranchLine(shown));
    case DetailRole:
      return shown.detail;
    case DetailHeadingRole:
      return optionalText(detailHeading(index.row()));
    default:
      return {};
  }
}
