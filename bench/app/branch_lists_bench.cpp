// UI-thread time from a refresh of 300 branches to the frame showing it, in the two places that
// list every branch: the desktop shell's side panel (the window with an empty body, so only the
// shell answers the refresh) and the dashboard, scrolled to its branch cards. A refresh is the
// branch list replaced as the monitor refresh replaces it (every branch's counts and last contact
// moved), the screens' renders, and the layout and paint that follow (see ShownWindow::settle).
#include <benchmark/benchmark.h>
#include <QScrollArea>
#include <QScrollBar>

#include "app/features/dashboard/view/branch_health_panel.h"
#include "app/features/dashboard/view/dashboard_view.h"
#include "app/shell/monitor_home.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/settings/settings_form.h"
#include "bench/app/bench_counters.h"
#include "bench/app/shown_window.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

const QSize kDesktop(1600, 900);
const QDateTime kNow(QDate(2025, 3, 5), QTime(14, 7));

// `count` branches in every health, named and registered as the ERP gives them; `round` moves
// every branch's counts and last contact, as one refresh after another does.
QList<BranchConfig> branchList(int count, int round) {
  static const HealthState healths[] = {HealthState::Healthy, HealthState::Attention,
                                        HealthState::Stopped};
  QList<BranchConfig> branches;
  for (int i = 0; i < count; ++i) {
    BranchConfig branch;
    branch.id = QString::number(i + 1);
    branch.name = u"Filial "_s + QString::number(i + 1);
    branch.tradeName = u"Delmora "_s + QString::number(i + 1);
    branch.legalName = u"Delmora Comercio de Alimentos Ltda"_s;
    branch.cnpj = u"12345678%1"_s.arg(i + 1, 6, 10, QLatin1Char('0'));
    branch.city = u"Sao Paulo"_s;
    branch.uf = u"SP"_s;
    branch.tokenAlias = i % 7 == 0 ? QString() : u"chave-"_s + branch.id;
    branch.enabled = i % 5 != 0;
    branch.health = healths[i % 3];
    branch.pendingDocuments = (i * 7 + round) % 40;
    branch.pendingDivergences = (i + round) % 9;
    branch.lastSync = kNow.addSecs(-60 * ((i * 13 + round) % 600));
    branches.append(branch);
  }
  return branches;
}

// The central state over the fake backend, never started: the shell and the screens read its
// parts only.
struct BranchesState {
  explicit BranchesState(int count) : state(app.context, protector, InitialSecrets{}) {
    app.clock.set(kNow);
    // What the start does before its first request: the setting texts made.
    state.settingsForm().createTexts(u"operador"_s, u"senha"_s);
    state.branchDirectory().replace(branchList(count, 0));
  }
  TestApp app;
  FakeSecretProtector protector;
  IntegrationMonitorState state;
};

// Replaces the branches with the next round's, `rounds` apart, until the benchmark ends.
template <class Shown>
void timeRefreshes(benchmark::State& bench, BranchesState& branches, ShownWindow& window,
                   Shown shown) {
  const int count = static_cast<int>(bench.range(0));
  const QList<BranchConfig> rounds[] = {branchList(count, 1), branchList(count, 2)};
  int which = 0;
  for (auto _ : bench) {
    window.apply([&] { branches.state.branchDirectory().replace(rounds[which]); });
    which = 1 - which;
  }
  if (!shown()) bench.SkipWithError("the branches were not shown");
  reportRows(bench, count);
}

void BM_SidePanelRefreshToFrame(benchmark::State& bench) {
  BranchesState branches(static_cast<int>(bench.range(0)));
  ShownWindow window(kDesktop);
  // No screen in the body: the refresh reaches the shell alone.
  auto* home = new MonitorHome(
      branches.state, branches.app.clock, ThemeMode::Light, [](ThemeMode) {},
      [](const BodyChoice&, QWidget* parent) { return new QWidget(parent); });
  if (!window.show(home)) {
    bench.SkipWithError("the window was never exposed");
    return;
  }
  timeRefreshes(bench, branches, window,
                [&] { return home->sidePanel().countText().endsWith(u"300 filiais em dia"_s); });
}

void BM_DashboardRefreshToFrame(benchmark::State& bench) {
  BranchesState branches(static_cast<int>(bench.range(0)));
  ShownWindow window(kDesktop);
  auto* view = new DashboardView(branches.app.context, branches.state.branchDirectory(),
                                 branches.state.activity());
  if (!window.show(view)) {
    bench.SkipWithError("the window was never exposed");
    return;
  }
  // Down to the branch cards, a screenful into them.
  QScrollBar& page = *view->scrollArea().verticalScrollBar();
  const QWidget& cards = view->healthPanel();
  window.apply(
      [&] { page.setValue(cards.mapTo(view->scrollArea().widget(), QPoint()).y() + 900); });
  if (page.value() == 0) {
    bench.SkipWithError("the page did not scroll to the branch cards");
    return;
  }
  timeRefreshes(bench, branches, window, [&] { return !view->healthPanel().showsEmptyState(); });
}

void branchCount(benchmark::internal::Benchmark* bench) {
  bench->ArgName("branches")->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_SidePanelRefreshToFrame)->Apply(branchCount);
BENCHMARK(BM_DashboardRefreshToFrame)->Apply(branchCount);
