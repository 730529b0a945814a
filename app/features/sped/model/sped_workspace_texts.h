#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "app/features/sped/model/sped_replies.h"

// The figures and texts of the SPED workspace: the consolidation panel's counters, the
// heartbeat tile's lines and the block index's count line.

// The panel's counters: a consolidation's as it gives them, else counted over the blocks.
struct SpedPanelFigures {
  qint64 total = 0;
  qint64 valid = 0;
  qint64 withCritiques = 0;
  qint64 critiques = 0;

  // valid / total, 0 without a total; not limited to 1.
  double progress() const;
  // The progress in whole percent (halves away from zero) and "%", "-" without a total.
  QString percentText() const;

  static SpedPanelFigures of(const std::optional<SpedConsolidation>& consolidation,
                             const QList<SpedBlock>& blocks);
};

// The heartbeat's third line: the latency in whole milliseconds and "ms" (with " / " and the
// time it was generated), else its message or "Sem resposta"; "-" for an empty text.
QString spedHeartbeatDetail(const std::optional<SpedHeartbeat>& heartbeat);
// Who answered, how, and at which address: the service name, the verdict, the base URL and
// "/health.".
QString spedHeartbeatToolTip(const std::optional<SpedHeartbeat>& heartbeat, const QString& baseUrl);
bool spedHeartbeatOnline(const std::optional<SpedHeartbeat>& heartbeat);

// The index tile's second line: the blocking critiques, else the warnings, else the records.
QString spedBlockCountLine(const SpedBlock& block);
