/*
 * Maps a communication's status to tones, labels and detail boxes, and composes the lines shown
 * about an event. Statuses are matched in lower case and each mapping has a fallback, so an
 * unexpected status still gets a result. The lookups by system walk a list given newest first and
 * stop at the first match. Nothing is stored, and the current time is passed in where a relative
 * time is needed.
 */
#include "app/features/events/model/communication_texts.h"

#include "app/helpers/date_text.h"

using namespace Qt::StringLiterals;

Tone communicationTone(const QString& status) {
  const QString word = status.toLower();
  if (word == u"success" || word == u"sent") return Tone::FixedGreen;
  if (word == u"attention") return Tone::Warning;
  if (word == u"processing" || word == u"pending") return Tone::Brand;
  if (word == u"failed") return Tone::Danger;
  return Tone::Muted;
}

QString communicationStatusLabel(const QString& status) {
  const QString word = status.toLower();
  if (word == u"success") return u"OK"_s;
  if (word == u"sent") return u"Enviado"_s;
  if (word == u"attention") return u"Atenção"_s;
  if (word == u"processing") return u"Processando"_s;
  if (word == u"pending") return u"Pendente"_s;
  if (word == u"failed") return u"Falha"_s;
  if (status.isEmpty()) return u"-"_s;
  // Returns the status as received, not the lowered word, so "Retry" stays "Retry".
  return status;
}

// Whatever is not attention, processing or pending becomes Failure, even "success", so callers
// must rule out successes first, as CommunicationRows::detailHeading does.
CommunicationDetailKind communicationDetailKind(const QString& status) {
  const QString word = status.toLower();
  if (word == u"attention") return CommunicationDetailKind::Attention;
  if (word == u"processing" || word == u"pending") return CommunicationDetailKind::Processing;
  return CommunicationDetailKind::Failure;
}

QString communicationDetailHeading(CommunicationDetailKind kind) {
  // The switch names every kind and has no default, so a compiler can warn when a kind is added.
  // Failure leaves it for the return below.
  switch (kind) {
    case CommunicationDetailKind::Attention:
      return u"Detalhes da atenção"_s;
    case CommunicationDetailKind::Processing:
      return u"Detalhes do processamento"_s;
    case CommunicationDetailKind::Failure:
      break;
  }
  return u"Detalhes da falha"_s;
}

// Processing gets Info here, while communicationTone gives the same status Brand.
Tone communicationDetailTone(CommunicationDetailKind kind) {
  switch (kind) {
    case CommunicationDetailKind::Attention:
      return Tone::Warning;
    case CommunicationDetailKind::Processing:
      return Tone::Info;
    case CommunicationDetailKind::Failure:
      break;
  }
  return Tone::Danger;
}

namespace {

// The system is compared exactly, case included, unlike a status. The pointer leads into the
// caller's list and holds only while that list lives unchanged.
const CommunicationEvent* lastOf(const QList<CommunicationEvent>& events, const QString& system) {
  for (const CommunicationEvent& event : events)
    if (event.system == system) return &event;
  return nullptr;
}

}  // namespace

// No event gives nullopt, while an event with an empty status gives an empty string.
std::optional<QString> lastSystemStatus(const QList<CommunicationEvent>& events,
                                        const QString& system) {
  if (const CommunicationEvent* event = lastOf(events, system)) return event->status;
  return std::nullopt;
}

QString lastSystemDetail(const QList<CommunicationEvent>& events, const QString& system,
                         const QDateTime& now) {
  const CommunicationEvent* event = lastOf(events, system);
  if (!event) return u"sem comunicacao"_s;
  return relativeTime(event->occurredAt, now) + u" - "_s + communicationStatusLabel(event->status);
}

QString latestCommunicationLine(const CommunicationEvent& event, const QDateTime& now) {
  return u"Ultima comunicacao: "_s + event.title + u" - "_s + relativeTime(event.occurredAt, now);
}

QString communicationRouteLine(const CommunicationEvent& event) {
  QString line = event.direction + u" - "_s + event.system;
  // Tests whether a duration is present, not its value, so a known duration of 0 still adds " - 0
  // ms".
  if (event.durationMs) line += u" - "_s + QString::number(*event.durationMs) + u" ms"_s;
  return line;
}

// Uses the absolute time, so unlike the relative lines this text does not go stale as time passes.
QString communicationTimelineMeta(const CommunicationEvent& event) {
  return event.direction + u" - "_s + event.system + u" - "_s +
         formatDateTimeShort(event.occurredAt);
}

// The name wins over the id; with only the id "7" the line is "Filial 7".
std::optional<QString> communicationBranchLine(const CommunicationEvent& event) {
  if (!event.branchName.isEmpty()) return event.branchName;
  if (!event.branchId.isEmpty()) return u"Filial "_s + event.branchId;
  return std::nullopt;
}
