#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "app/records/branch_config.h"
#include "app/records/branch_diagnostic.h"
#include "app/records/health_state.h"

// What the dashboard says about the integration, worked out from the branches and their
// diagnostics on every render.

struct DashboardFigures {
  qsizetype branchCount = 0;
  qsizetype activeBranches = 0;
  qsizetype branchesNeedingAttention = 0;  // attention or stopped
  qint64 pendingDocuments = 0;
  qint64 itemsToLookAt = 0;  // the branches' pending divergences

  bool operator==(const DashboardFigures&) const = default;
};

DashboardFigures dashboardFigures(const QList<BranchConfig>& branches);

// In attention when a branch needs it or more than 5 items wait to be looked at; the pending
// documents alone never are.
bool ownerSummaryNeedsAttention(const DashboardFigures& figures);
QString ownerSummaryTitle(bool needsAttention);
// "<n> documentos na fila, <n> itens para olhar e <n> filial com atenção."
QString ownerSummaryDetail(const DashboardFigures& figures);

// One key figure card: its label, value, detail line and the state its dot shows.
struct KeyFigure {
  QString label, value, detail;
  HealthState state = HealthState::Healthy;

  bool operator==(const KeyFigure&) const = default;
};

// "Filiais ativas", "Notas pendentes", "Itens para olhar" and "Ultima sincronizacao", in order.
std::array<KeyFigure, 4> keyFigures(const QList<BranchConfig>& branches, const QDateTime& now);

// "Sem dados" without branches, else how long ago the latest branch synchronised.
QString lastSyncValue(const QList<BranchConfig>& branches, const QDateTime& now);
// "aguardando Trelmo" without branches, else the name of the branch that synchronised last (the
// last of them in list order when several share that time).
QString lastSyncDetail(const QList<BranchConfig>& branches);

// "sem registro" without a date, else how long ago it was.
QString diagnosticDateLabel(const std::optional<QDateTime>& date, const QDateTime& now);

// The diagnostics panel's subtitle: how many are ready and how many have points to look at
// (stopped ones count in neither), or how to get the first ones.
QString diagnosticsSubtitle(const QList<BranchDiagnostic>& diagnostics);
// A tile's title: the branch name, its id when the name is empty.
QString diagnosticTitle(const BranchDiagnostic& diagnostic);
