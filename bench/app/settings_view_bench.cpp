// UI-thread time from a keystroke in a CFOP rule's field to the frame showing it: the row's text
// edited, the whole rules text rewritten, the row and the pending panel rendered, and the layout
// and paint that follow (see ShownWindow::settle), in a desktop window whose page scrolls as the
// settings screen's does, over 16 rules (the default list) and 300. Then the whole unlocked
// settings screen over 10, 100 and 300 branches: built and shown on its "Conexoes" tab, and the
// frame after a branch's monitoring switch changes (the state's change, the screen's render of
// every card and the layout and paint that follow).
#include <benchmark/benchmark.h>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include "app/features/settings/view/branches_card.h"
#include "app/features/settings/view/icms_cfop_rule_row_view.h"
#include "app/features/settings/view/icms_cfop_rules_editor.h"
#include "app/features/settings/view/settings_compact_fields.h"
#include "app/features/settings/view/settings_tabs.h"
#include "app/features/settings/view/settings_view.h"
#include "app/helpers/text_model.h"
#include "app/shell/settings_view_input_from.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"
#include "app/state/settings/icms_rules.h"
#include "app/state/settings/settings_form.h"
#include "app/widgets/expandable_card.h"
#include "bench/app/bench_counters.h"
#include "bench/app/shown_window.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// `count` rules cycling through the operations, half of them custom.
QString rulesText(int count) {
  Json rules = Json::array();
  for (int i = 0; i < count; ++i) {
    const bool custom = i % 2 != 0;
    rules.push_back({{"tipo", std::string(1, "CEVSTADL"[i % 8])},
                     {"cfopEstadual", std::to_string(5100 + i % 900)},
                     {"cfopInterestadual", std::to_string(6100 + i % 900)},
                     {"grupoCst", custom ? "custom" : "normal"},
                     {"csts", custom ? Json::array({"060", "051", "010"})
                                     : Json(normalIcmsCsts().size(), "000")}});
  }
  return icmsCfopRulesToJsonText(rules);
}

void BM_CfopKeystrokeToFrame(benchmark::State& bench) {
  const int rules = static_cast<int>(bench.range(0));
  TextModel text(rulesText(rules));
  ShownWindow window(QSize(1600, 900));
  auto* page = new QScrollArea;
  page->setWidgetResizable(true);
  auto* sheet = new QWidget;
  auto* column = new QVBoxLayout(sheet);
  column->setContentsMargins(20, 20, 20, 20);
  auto* editor = new IcmsCfopRulesEditor(text);
  column->addWidget(editor);
  column->addStretch(1);
  page->setWidget(sheet);
  if (!window.show(page)) {
    bench.SkipWithError("the window was never exposed");
    return;
  }
  window.apply([&] { editor->render({true, {}, false, [] {}}); });
  if (editor->rows().size() != rules) {
    bench.SkipWithError("the rules were not shown");
    return;
  }
  CompactTextField& field = editor->rows()[0]->cfopEstadual();
  field.setFocus();
  bool erase = true;
  for (auto _ : bench) {
    window.apply([&] {
      if (erase)
        QTest::keyClick(&field, Qt::Key_Backspace);
      else
        QTest::keyClick(&field, Qt::Key_7);
    });
    erase = !erase;
  }
  if (!text.text().contains(u"\"cfop_estadual\": \"510"))
    bench.SkipWithError("the keystrokes did not reach the text");
  reportRows(bench, rules);
}

// `count` monitored branches with keys, registry data and a city.
QList<BranchConfig> branchList(int count) {
  QList<BranchConfig> branches;
  for (int i = 0; i < count; ++i) {
    BranchConfig branch;
    branch.id = QString::number(i + 1);
    branch.name = u"Filial "_s + QString::number(i + 1);
    branch.cnpj = u"12345678%1"_s.arg(i + 1, 6, 10, QLatin1Char('0'));
    branch.city = u"Sao Paulo"_s;
    branch.uf = u"SP"_s;
    branch.tokenAlias = u"chave-"_s + branch.id;
    branch.enabled = true;
    branches.append(branch);
  }
  return branches;
}

// The central state over the fake backend, never started: the screen reads its parts only.
struct UnlockedState {
  explicit UnlockedState(int branches) : state(app.context, protector, InitialSecrets{}) {
    // What the start does before its first request: the setting texts made.
    state.settingsForm().createTexts(u"operador"_s, u"senha"_s);
    state.branchDirectory().replace(branchList(branches));
    for (int tap = 0; tap < 7; ++tap) state.navigation().handleVersionTap();
  }
  TestApp app;
  FakeSecretProtector protector;
  IntegrationMonitorState state;
};

// The settings screen in `window` on its "Conexoes" tab; none when the window never showed.
SettingsView* showConnections(UnlockedState& unlocked, ShownWindow& window) {
  auto* view = new SettingsView(unlocked.app.context, settingsViewInputFrom(unlocked.state));
  view->tabs().buttons()[0]->click();
  return window.show(view) ? view : nullptr;
}

void BM_UnlockedSettingsShown(benchmark::State& bench) {
  const int branches = static_cast<int>(bench.range(0));
  UnlockedState unlocked(branches);
  for (auto _ : bench) {
    ShownWindow window(QSize(1600, 900));
    SettingsView* view = showConnections(unlocked, window);
    if (!view) {
      bench.SkipWithError("the window was never exposed");
      return;
    }
    if (view->branchesCard().forms().size() != branches) {
      bench.SkipWithError("the branches were not shown");
      return;
    }
  }
  reportRows(bench, branches);
}

void BM_RenderAfterBranchSwitch(benchmark::State& bench) {
  const int branches = static_cast<int>(bench.range(0));
  UnlockedState unlocked(branches);
  ShownWindow window(QSize(1600, 900));
  SettingsView* view = showConnections(unlocked, window);
  if (!view) {
    bench.SkipWithError("the window was never exposed");
    return;
  }
  // The first branch open, as the operator would have it while switching it.
  view->branchesCard().forms()[0]->tile().setExpanded(true);
  window.settle();
  bool on = false;
  for (auto _ : bench) {
    window.apply([&] {
      unlocked.state.branchDirectory().setMonitoring(u"1"_s, on);
      // The screen renders on the event loop's next turn.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    });
    on = !on;
  }
  if (view->branchesCard().forms()[0]->tile().subtitle().isEmpty())
    bench.SkipWithError("the branch form was not rendered");
  reportRows(bench, branches);
}

}  // namespace

BENCHMARK(BM_UnlockedSettingsShown)
    ->ArgName("branches")
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_RenderAfterBranchSwitch)
    ->ArgName("branches")
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_CfopKeystrokeToFrame)
    ->ArgName("rules")
    ->Arg(16)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
