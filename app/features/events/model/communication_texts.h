#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "app/helpers/tone.h"
#include "app/models/monitor_events.h"

// The words the communication map and timeline put on a communication's status. Pure.

// The tone of a status, compared lower-cased: success and sent the fixed green, attention a
// warning, processing and pending the brand's own, failed danger; any other status, empty
// included, muted.
Tone communicationTone(const QString& status);

// "OK", "Enviado", "Atenção", "Processando", "Pendente", "Falha"; an unknown status as received,
// "-" for none.
QString communicationStatusLabel(const QString& status);

// The box a communication that did not succeed shows its detail in.
enum class CommunicationDetailKind { Attention, Processing, Failure };
CommunicationDetailKind communicationDetailKind(const QString& status);
QString communicationDetailHeading(CommunicationDetailKind kind);
// The box's tone: a warning for attention, info for processing, danger for a failure.
Tone communicationDetailTone(CommunicationDetailKind kind);

// The status of the latest (first) event of exactly `system`; none when no event has it.
std::optional<QString> lastSystemStatus(const QList<CommunicationEvent>& events,
                                        const QString& system);

// How long ago that event was and its status label, or "sem comunicacao".
QString lastSystemDetail(const QList<CommunicationEvent>& events, const QString& system,
                         const QDateTime& now);

// The map's header lines for its latest event: "Ultima comunicacao: <title> - <when>" and
// "<direction> - <system>", with " - <n> ms" when the duration is known.
QString latestCommunicationLine(const CommunicationEvent& event, const QDateTime& now);
QString communicationRouteLine(const CommunicationEvent& event);

// A timeline row's second line: direction, system and the local date and time.
QString communicationTimelineMeta(const CommunicationEvent& event);

// A timeline row's branch line: the name, else "Filial <id>"; none without either.
std::optional<QString> communicationBranchLine(const CommunicationEvent& event);
