/*
 * Derives the SPED workspace's counters and short texts from values that were already read.
 * SpedPanelFigures::of fills the counters, and the progress and percent texts are worked out from
 * them on demand; the heartbeat and block functions choose one text by what is present.
 */
#include "app/features/sped/model/sped_workspace_texts.h"

#include <cmath>

#include "app/helpers/date_text.h"

using namespace Qt::StringLiterals;

double SpedPanelFigures::progress() const {
  return total == 0 ? 0 : double(valid) / double(total);
}

QString SpedPanelFigures::percentText() const {
  // 3 valid of 8 is 37.5 and shows as "38%".
  if (total == 0) return u"-"_s;
  // std::round takes halves away from zero.
  return QString::number(qint64(std::round(progress() * 100))) + u'%';
}

SpedPanelFigures SpedPanelFigures::of(const std::optional<SpedConsolidation>& consolidation,
                                      const QList<SpedBlock>& blocks) {
  SpedPanelFigures figures;
  // A consolidation is taken whole; the blocks are then not looked at, even if they would count
  // differently.
  if (consolidation) {
    figures.total = consolidation->totalBlocks;
    figures.valid = consolidation->validBlocks;
    figures.withCritiques = consolidation->critiqueBlocks;
    figures.critiques = consolidation->totalCritiques;
    return figures;
  }
  figures.total = blocks.size();
  for (const SpedBlock& block : blocks) {
    // Here valid and withCritiques add up to total. A block with warnings alone counts as valid
    // and adds nothing to critiques.
    if (block.isValid())
      ++figures.valid;
    else
      ++figures.withCritiques;
    figures.critiques += block.blockingCritiques();
  }
  return figures;
}

bool spedHeartbeatOnline(const std::optional<SpedHeartbeat>& heartbeat) {
  return heartbeat && heartbeat->online;
}

QString spedHeartbeatDetail(const std::optional<SpedHeartbeat>& heartbeat) {
  QString text;
  if (spedHeartbeatOnline(heartbeat)) {
    text = QString::number(heartbeat->latency.count()) + u"ms"_s;
    if (heartbeat->generatedAt) text += u" / "_s + timeLabel(*heartbeat->generatedAt);
  } else {
    text = heartbeat && heartbeat->message ? *heartbeat->message : u"Sem resposta"_s;
  }
  // An online text starts with the latency and is never empty, so "-" stands for a message that is
  // present but empty.
  return text.isEmpty() ? u"-"_s : text;
}

QString spedHeartbeatToolTip(const std::optional<SpedHeartbeat>& heartbeat,
                             const QString& baseUrl) {
  const QString service = heartbeat ? heartbeat->service : u"tolvara-sped-engine"_s;
  const QString verdict =
      spedHeartbeatOnline(heartbeat) ? u" respondeu em "_s : u" nao respondeu corretamente em "_s;
  return service + verdict + baseUrl + u"/health."_s;
}

QString spedBlockCountLine(const SpedBlock& block) {
  // Blocking critiques hide the warnings: two errors and three warnings show "2 critica(s)".
  if (const int blocking = block.blockingCritiques(); blocking >= 1)
    return QString::number(blocking) + u" critica(s)"_s;
  // No critique blocks at this point, so the whole list counts as warnings.
  if (!block.critiques.isEmpty()) return QString::number(block.critiques.size()) + u" aviso(s)"_s;
  return QString::number(block.effectiveRecordCount()) + u" registro(s)"_s;
}
