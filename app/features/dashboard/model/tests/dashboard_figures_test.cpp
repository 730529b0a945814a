/*
 * Checks the dashboard's counts, limits and wording, and the lock panel's lines, against literal
 * expected texts. Most tests run a table of cases through the functions, with inputs built by
 * small helpers that set only the fields those functions read. Times are offsets from the fixed
 * `kNow`, which is also passed as the current time, so relative texts such as "12 min atras" do
 * not depend on the clock.
 */
#include <gtest/gtest.h>

#include "app/features/dashboard/model/dashboard_figures.h"
#include "app/features/dashboard/model/lock_panel_text.h"
#include "tests/support/app/fixed_now.h"

using namespace Qt::StringLiterals;

namespace {

BranchConfig dashboardBranch(QString name, HealthState health, qint64 documents, qint64 items,
                             QDateTime lastSync = kNow.addSecs(-12 * 60), bool enabled = true) {
  BranchConfig b;
  // Copied before the name is moved from on the next line; the other way round the id would take a
  // moved-from string.
  b.id = name;
  b.name = std::move(name);
  b.health = health;
  b.pendingDocuments = documents;
  b.pendingDivergences = items;
  b.lastSync = std::move(lastSync);
  b.enabled = enabled;
  return b;
}

// The status is enough for `diagnosticsSubtitle`, which reads nothing else of a diagnostic.
BranchDiagnostic diagnostic(HealthState status) {
  BranchDiagnostic d;
  d.status = status;
  return d;
}

}  // namespace

// The first three expected cards leave out their state and so take the default, healthy. Only the
// last sync card tells an empty list apart, by being stopped.
TEST(DashboardFigures, WithoutBranchesEverythingIsZeroAndTheLastSyncIsStopped) {
  const auto kpis = keyFigures({}, kNow);
  EXPECT_EQ(kpis[0], (KeyFigure{u"Filiais ativas"_s, u"0"_s, u"0 cadastradas"_s}));
  EXPECT_EQ(kpis[1], (KeyFigure{u"Notas pendentes"_s, u"0"_s, u"aguardando leitura do Trelmo"_s}));
  EXPECT_EQ(kpis[2], (KeyFigure{u"Itens para olhar"_s, u"0"_s, u"itens pedindo conferencia"_s}));
  EXPECT_EQ(kpis[3], (KeyFigure{u"Ultima sincronizacao"_s, u"Sem dados"_s, u"aguardando Trelmo"_s,
                                HealthState::Stopped}));
  const DashboardFigures figures = dashboardFigures({});
  EXPECT_FALSE(ownerSummaryNeedsAttention(figures));
  EXPECT_EQ(ownerSummaryTitle(false), u"A integracao fiscal esta em dia."_s);
  EXPECT_EQ(ownerSummaryDetail(figures),
            u"0 documentos na fila, 0 itens para olhar e 0 filial com atenção."_s);
}

// The cases sit on both sides of each limit: 20 and 21 documents, 5 and 6 items. The last two have
// no documents or items at all, so the verdict there can come only from the branch's health.
TEST(DashboardFigures, ThresholdsOfTheCardsAndTheVerdict) {
  const struct {
    HealthState health;
    qint64 documents, items;
    HealthState documentsState, itemsState;
    bool verdictAttention;
  } cases[] = {
      {HealthState::Healthy, 20, 0, HealthState::Healthy, HealthState::Healthy, false},
      {HealthState::Healthy, 21, 0, HealthState::Attention, HealthState::Healthy, false},
      // The pending documents never decide the verdict.
      {HealthState::Healthy, 900, 0, HealthState::Attention, HealthState::Healthy, false},
      {HealthState::Healthy, 0, 5, HealthState::Healthy, HealthState::Healthy, false},
      {HealthState::Healthy, 0, 6, HealthState::Healthy, HealthState::Attention, true},
      {HealthState::Attention, 0, 0, HealthState::Healthy, HealthState::Healthy, true},
      {HealthState::Stopped, 0, 0, HealthState::Healthy, HealthState::Healthy, true},
  };
  for (const auto& c : cases) {
    // The counts split over two branches, so they are summed.
    const QList<BranchConfig> branches{
        dashboardBranch(u"A"_s, c.health, c.documents / 2, c.items / 2),
        dashboardBranch(u"B"_s, HealthState::Healthy, c.documents - c.documents / 2,
                        c.items - c.items / 2)};
    // 21 documents arrive as 10 and 11, and 6 items as 3 and 3. Each share is within its limit, so
    // the attention state appears only if the limit is applied to the sum and not to each branch.
    const auto kpis = keyFigures(branches, kNow);
    // Added to each expectation, as the loop would otherwise not show which case failed.
    const auto where = ::testing::Message() << c.documents << " documents, " << c.items
                                            << " items, health " << int(c.health);
    EXPECT_EQ(kpis[1].value, QString::number(c.documents)) << where;
    EXPECT_EQ(kpis[1].state, c.documentsState) << where;
    EXPECT_EQ(kpis[2].value, QString::number(c.items)) << where;
    EXPECT_EQ(kpis[2].state, c.itemsState) << where;
    EXPECT_EQ(ownerSummaryNeedsAttention(dashboardFigures(branches)), c.verdictAttention) << where;
  }
}

// The stopped branch is also disabled, so it lowers the active count while still counting as
// registered. With a single item waiting, well under the limit, the verdict rests on that branch
// alone.
TEST(DashboardFigures, AStoppedBranchIsCountedAsNeedingAttention) {
  const QList<BranchConfig> branches{
      dashboardBranch(u"Centro"_s, HealthState::Healthy, 4, 1),
      dashboardBranch(u"Litoral"_s, HealthState::Stopped, 0, 0, kNow, false)};
  const DashboardFigures figures = dashboardFigures(branches);
  // In field order: 2 branches, 1 active, 1 needing attention, 4 pending documents, 1 item to look
  // at.
  EXPECT_EQ(figures, (DashboardFigures{2, 1, 1, 4, 1}));
  EXPECT_TRUE(ownerSummaryNeedsAttention(figures));
  EXPECT_EQ(ownerSummaryTitle(true),
            u"A integracao esta funcionando, mas tem pontos para olhar."_s);
  EXPECT_EQ(ownerSummaryDetail(figures),
            u"4 documentos na fila, 1 itens para olhar e 1 filial com atenção."_s);
  const auto kpis = keyFigures(branches, kNow);
  EXPECT_EQ(kpis[0].value, u"1"_s);
  EXPECT_EQ(kpis[0].detail, u"2 cadastradas"_s);
  // One of the two branches is inactive, yet this card stays healthy: its state does not depend on
  // the counts.
  EXPECT_EQ(kpis[0].state, HealthState::Healthy);
}

// The first case puts the latest branch in the middle, so neither the first nor the last entry can
// pass by position. In the second, Centro and Sul share the latest time and Sul, later in the
// list, wins.
TEST(DashboardFigures, TheLastSyncIsTheLatestAndOnATieTheLastInTheList) {
  const QDateTime earlier = kNow.addSecs(-3 * 3600), latest = kNow.addSecs(-12 * 60);
  const struct {
    QList<BranchConfig> branches;
    const char16_t *value, *detail;
  } cases[] = {
      {{dashboardBranch(u"Centro"_s, HealthState::Healthy, 0, 0, earlier),
        dashboardBranch(u"Norte"_s, HealthState::Healthy, 0, 0, latest),
        dashboardBranch(u"Sul"_s, HealthState::Healthy, 0, 0, earlier)},
       u"12 min atras",
       u"Norte"},
      {{dashboardBranch(u"Centro"_s, HealthState::Healthy, 0, 0, latest),
        dashboardBranch(u"Norte"_s, HealthState::Healthy, 0, 0, earlier),
        dashboardBranch(u"Sul"_s, HealthState::Healthy, 0, 0, latest)},
       u"12 min atras",
       u"Sul"},
      {{dashboardBranch(u"Centro"_s, HealthState::Stopped, 0, 0, earlier)},
       u"3 h atras",
       u"Centro"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lastSyncValue(c.branches, kNow), QString::fromUtf16(c.value));
    EXPECT_EQ(lastSyncDetail(c.branches), QString::fromUtf16(c.detail));
    // Holds for the third case too, whose only branch is stopped: this card turns stopped for an
    // empty list, not for a branch's health.
    EXPECT_EQ(keyFigures(c.branches, kNow)[3].state, HealthState::Healthy);
  }
}

TEST(DashboardFigures, DiagnosticTextsCountReadyAndAttentionButNotStopped) {
  EXPECT_EQ(diagnosticDateLabel(std::nullopt, kNow), u"sem registro"_s);
  // Ninety minutes read as one hour: the part hour is dropped, not rounded up.
  EXPECT_EQ(diagnosticDateLabel(kNow.addSecs(-90 * 60), kNow), u"1 h atras"_s);
  EXPECT_EQ(diagnosticsSubtitle({}), u"Valide o Trelmo para carregar o diagnostico operacional."_s);
  QList<BranchDiagnostic> fifteen;
  // Indexes 0 to 8 are healthy, 9 to 12 need attention and 13 and 14 are stopped: 9, 4 and 2 of
  // the 15. The two stopped ones must show up in neither number.
  for (int i = 0; i < 15; ++i)
    fifteen << diagnostic(i < 9    ? HealthState::Healthy
                          : i < 13 ? HealthState::Attention
                                   : HealthState::Stopped);
  EXPECT_EQ(diagnosticsSubtitle(fifteen), u"9 filial(is) prontas e 4 com pontos para olhar."_s);
  // A list holding only a stopped diagnostic is not an empty list: it gives two zeros, not the
  // prompt to validate.
  EXPECT_EQ(diagnosticsSubtitle({diagnostic(HealthState::Stopped)}),
            u"0 filial(is) prontas e 0 com pontos para olhar."_s);

  BranchDiagnostic named;
  // The name is still empty here, so the title falls back to the id until a name is set below.
  named.branchId = u"7"_s;
  EXPECT_EQ(diagnosticTitle(named), u"7"_s);
  named.branchName = u"Filial Sete"_s;
  EXPECT_EQ(diagnosticTitle(named), u"Filial Sete"_s);
}

// Each row pairs a lock with the whole text expected, compared as one value, so a stray third line
// fails as surely as a wrong title. The rows cover blank and padded strings, each mix of message
// and detail, and a free lock that still carries an owner and times, which must not show.
TEST(LockPanelText, TheLinesOfAnActiveAndAFreeLock) {
  // Written out as an absolute date because the reservation's end is shown as a date and time,
  // while the heartbeat is shown relative to `kNow`.
  const QDateTime until(QDate(2025, 3, 5), QTime(14, 9));
  const auto lock = [](bool active, QString owner, std::optional<QDateTime> until,
                       std::optional<QDateTime> heartbeat, QString message) {
    BrivexLockStatus l;
    l.isActive = active;
    l.ownerName = std::move(owner);
    l.lockedUntil = std::move(until);
    l.heartbeatAt = std::move(heartbeat);
    l.message = std::move(message);
    return l;
  };
  const QString running = u"Rotina Brivex em execucao"_s, free = u"Comunicacao Brivex livre"_s;
  const QString freeDetail = u"Livre para novas rotinas Brivex."_s;
  const struct {
    BrivexLockStatus lock;
    LockPanelText text;
  } cases[] = {
      // Active with nothing known: the title over an empty line.
      {lock(true, {}, {}, {}, {}), {true, running, {}, {}}},
      {lock(true, u"  "_s, {}, {}, u"  "_s), {true, running, {}, {}}},
      {lock(true, u" PDV-02 "_s, until, kNow.addSecs(-120), {}),
       {true,
        running,
        u"Maquina: PDV-02 - Reservado ate 05/03/2025 14:09 - Ultimo sinal 2 min atras"_s,
        {}}},
      {lock(true, {}, {}, kNow, {}), {true, running, u"Ultimo sinal agora"_s, {}}},
      {lock(true, u"PDV-02"_s, {}, {}, u" Envio de precos "_s),
       {true, running, u"Envio de precos"_s, u"Maquina: PDV-02"_s}},
      {lock(true, {}, {}, {}, u"Envio de precos"_s), {true, running, u"Envio de precos"_s, {}}},
      {lock(false, u"PDV-02"_s, until, kNow, {}), {false, free, freeDetail, {}}},
      {lock(false, {}, {}, {}, u"Status do lock ainda nao carregado."_s),
       {false, free, u"Status do lock ainda nao carregado."_s, freeDetail}},
  };
  // The failure output names the lock's inputs, which identify the row.
  for (const auto& c : cases)
    EXPECT_EQ(lockPanelText(c.lock, kNow), c.text)
        << c.lock.isActive << " " << c.lock.ownerName.toStdString() << " "
        << c.lock.message.toStdString();
}
