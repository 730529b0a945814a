// UI-thread time from a keystroke in a CFOP rule's field to the frame showing it: the row's text
// edited, the whole rules text rewritten, the row and the pending panel rendered, and the layout
// and paint that follow (see ShownWindow::settle), in a desktop window whose page scrolls as the
// settings screen's does, over 16 rules (the default list) and 300.
#include <benchmark/benchmark.h>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include "app/features/settings/view/icms_cfop_rule_row_view.h"
#include "app/features/settings/view/icms_cfop_rules_editor.h"
#include "app/features/settings/view/settings_compact_fields.h"
#include "app/helpers/text_model.h"
#include "app/state/settings/icms_rules.h"
#include "bench/app/bench_counters.h"
#include "bench/app/shown_window.h"

namespace {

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

}  // namespace

BENCHMARK(BM_CfopKeystrokeToFrame)
    ->ArgName("rules")
    ->Arg(16)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
