/*
 * Sums the branch list into a handful of counts and words them for the dashboard.
 * `dashboardFigures` does the counting; the summary functions take its result, while `keyFigures`
 * calls it itself and adds the last synchronisation. The functions keep no state, and the current
 * time is passed in, so the same input reads the same.
 */
#include "app/features/dashboard/model/dashboard_figures.h"

#include "app/helpers/date_text.h"
#include "app/records/branch_config.h"

using namespace Qt::StringLiterals;

namespace {

// The branch that synchronised last; on a tie the later one in the list.
const BranchConfig* lastSynced(const QList<BranchConfig>& branches) {
  const BranchConfig* latest = nullptr;
  // `>=` lets a later branch with an equal time replace the earlier one; with `>` the first would
  // win the tie.
  for (const BranchConfig& branch : branches)
    if (!latest || branch.lastSync >= latest->lastSync) latest = &branch;
  return latest;
}

}  // namespace

DashboardFigures dashboardFigures(const QList<BranchConfig>& branches) {
  DashboardFigures figures;
  figures.branchCount = branches.size();
  for (const BranchConfig& branch : branches) {
    if (branch.enabled) ++figures.activeBranches;
    // Anything but healthy counts, so stopped branches are included. Disabled branches are not
    // skipped either: they add to every figure except the active count.
    if (branch.health != HealthState::Healthy) ++figures.branchesNeedingAttention;
    figures.pendingDocuments += branch.pendingDocuments;
    figures.itemsToLookAt += branch.pendingDivergences;
  }
  return figures;
}

bool ownerSummaryNeedsAttention(const DashboardFigures& figures) {
  // Five items are still fine, six are not. The "Itens para olhar" card uses the same limit in
  // `keyFigures`, so change both together or the card and the summary will disagree.
  return figures.branchesNeedingAttention > 0 || figures.itemsToLookAt > 5;
}

QString ownerSummaryTitle(bool needsAttention) {
  return needsAttention ? u"A integracao esta funcionando, mas tem pontos para olhar."_s
                        : u"A integracao fiscal esta em dia."_s;
}

QString ownerSummaryDetail(const DashboardFigures& figures) {
  return QString::number(figures.pendingDocuments) + u" documentos na fila, "_s +
         QString::number(figures.itemsToLookAt) + u" itens para olhar e "_s +
         QString::number(figures.branchesNeedingAttention) + u" filial com atenção."_s;
}

std::array<KeyFigure, 4> keyFigures(const QList<BranchConfig>& branches, const QDateTime& now) {
  const DashboardFigures figures = dashboardFigures(branches);
  // The limit itself is still healthy: 20 pending documents pass, 21 turn the card to attention.
  const auto above = [](qint64 value, qint64 limit) {
    return value > limit ? HealthState::Attention : HealthState::Healthy;
  };
  return {{
      {u"Filiais ativas"_s, QString::number(figures.activeBranches),
       QString::number(figures.branchCount) + u" cadastradas"_s, HealthState::Healthy},
      {u"Notas pendentes"_s, QString::number(figures.pendingDocuments),
       u"aguardando leitura do Trelmo"_s, above(figures.pendingDocuments, 20)},
      {u"Itens para olhar"_s, QString::number(figures.itemsToLookAt),
       u"itens pedindo conferencia"_s, above(figures.itemsToLookAt, 5)},
      {u"Ultima sincronizacao"_s, lastSyncValue(branches, now), lastSyncDetail(branches),
       branches.isEmpty() ? HealthState::Stopped : HealthState::Healthy},
  }};
}

QString lastSyncValue(const QList<BranchConfig>& branches, const QDateTime& now) {
  const BranchConfig* latest = lastSynced(branches);
  return latest ? relativeTime(latest->lastSync, now) : u"Sem dados"_s;
}

// Picks the branch with the same helper as `lastSyncValue`, so the time and the name on the card
// belong to the same branch.
QString lastSyncDetail(const QList<BranchConfig>& branches) {
  const BranchConfig* latest = lastSynced(branches);
  return latest ? branchDisplayName(*latest) : u"aguardando Trelmo"_s;
}

QString diagnosticDateLabel(const std::optional<QDateTime>& date, const QDateTime& now) {
  return date ? relativeTime(*date, now) : u"sem registro"_s;
}

QString diagnosticsSubtitle(const QList<BranchDiagnostic>& diagnostics) {
  if (diagnostics.isEmpty()) return u"Valide o Trelmo para carregar o diagnostico operacional."_s;
  // Two separate counts, not one and its remainder, since a stopped diagnostic belongs to neither.
  qsizetype healthy = 0, attention = 0;
  for (const BranchDiagnostic& diagnostic : diagnostics) {
    if (diagnostic.status == HealthState::Healthy) ++healthy;
    if (diagnostic.status == HealthState::Attention) ++attention;
  }
  return QString::number(healthy) + u" filial(is) prontas e "_s + QString::number(attention) +
         u" com pontos para olhar."_s;
}

QString diagnosticTitle(const BranchDiagnostic& diagnostic) {
  return diagnostic.branchName.isEmpty() ? diagnostic.branchId : diagnostic.branchName;
}
