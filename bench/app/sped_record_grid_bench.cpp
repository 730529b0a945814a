// UI-thread time from a SPED records page reply to the frame showing its grids: the reply read,
// its records grouped, a text model per cell found or made (as the records preview keeps them
// across reloads), the grids rendered, and the layout and paint that follow (see
// ShownWindow::settle), in a desktop window whose scrolling page holds the grids as the block
// detail does. The first apply builds new grids; a same-page reload brings the same records
// with every value changed to the grids and text models already there. Ten records of forty
// fields each, in one group (one record code) and in ten.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QScrollArea>
#include <QVBoxLayout>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/features/sped/model/sped_records_preview_model.h"
#include "app/features/sped/model/sped_replies.h"
#include "app/features/sped/view/sped_record_grid.h"
#include "app/helpers/json_read.h"
#include "app/helpers/text_model.h"
#include "bench/app/bench_counters.h"
#include "bench/app/first_apply.h"
#include "bench/app/shown_window.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

const QSize kDesktop(1600, 900);
constexpr int kRecords = 10, kFields = 40;

// Names that fall under every width rule of the grid's columns.
const char* const kNames[] = {"NOME",   "DESCR_COMPL", "CNPJ", "CHV_NFE", "COD_ITEM", "DT_DOC",
                              "VL_DOC", "QTD",         "UF",   "NUM",     "SER",      "IND_OPER"};

// A page of ten records of forty fields; `groups` record codes in turn; `round` changes every
// value.
QByteArray pageReply(int groups, int round) {
  Json records = Json::array();
  for (int r = 0; r < kRecords; ++r) {
    Json fields = Json::array();
    for (int f = 0; f < kFields; ++f) {
      const std::string name = std::string(kNames[f % std::size(kNames)]) + "_" + std::to_string(f);
      const std::string value = std::to_string(r * 1000 + f * 10 + round);
      fields.push_back({{"name", name},
                        {"label", "Campo " + std::to_string(f)},
                        {"originalValue", value},
                        {"value", value},
                        {"editable", f != 0},
                        {"isOverridden", f % 9 == 4}});
    }
    records.push_back({{"code", "C" + std::to_string(100 + r % groups)},
                       {"name", "Documento fiscal"},
                       {"purpose", "Registro do documento."},
                       {"documentKey", "3525030000" + std::to_string(r)},
                       {"fields", fields}});
  }
  const Json page = {{"records", records}, {"page", 1}, {"totalRecords", kRecords}};
  return QByteArray::fromStdString(page.dump());
}

// The records preview's part in a render: cell text models kept by cell across reloads, and
// one grid per group rendered in place while the page holds the same records.
struct GridsWindow {
  GridsWindow() : window(kDesktop), page(new QScrollArea), sheet(new QWidget) {
    page->setWidgetResizable(true);
    column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(10);
    column->addStretch(1);
    page->setWidget(sheet);
  }
  bool show() { return window.show(page); }

  bool apply(const QByteArray& bytes) {
    bool read = false;
    window.apply([&] { read = render(bytes); });
    return read;
  }

  bool render(const QByteArray& bytes) {
    const Result<Json> body = json_read::decode(bytes);
    if (!body) return false;
    const SpedRecordPage page = SpedRecordPage::fromJson(*body);
    const QList<QList<SpedRecord>> groups = SpedRecordsPreviewModel::recordGroups(page.records);
    if (grids.size() != groups.size()) {
      qDeleteAll(grids);
      grids.clear();
      for (qsizetype i = 0; i < groups.size(); ++i) {
        grids.append(new SpedRecordGrid({}));
        column->insertWidget(int(i), grids.last());
      }
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
      SpedGridRows rows;
      rows.records = groups[i];
      for (const SpedRecord& record : groups[i]) {
        QList<SpedGridCell> cells;
        const QString identity = record.identityKey();
        for (const SpedRecordField& field : record.fields) {
          auto [at, made] = cellTexts.try_emplace(identity + u'|' + field.name, nullptr);
          if (made) at->second = std::make_unique<TextModel>(field.value);
          if (at->second->text() != field.value) at->second->setText(field.value);
          cells.append({at->second.get(), false});
        }
        rows.cells.append(std::move(cells));
      }
      grids[i]->render(std::move(rows));
    }
    return true;
  }

  int rows() const {
    int count = 0;
    for (const SpedRecordGrid* grid : grids) count += grid->rows().rowCount();
    return count;
  }

  ShownWindow window;
  QScrollArea* page;
  QWidget* sheet;
  QVBoxLayout* column;
  QList<SpedRecordGrid*> grids;
  std::map<QString, std::unique_ptr<TextModel>> cellTexts;
};

// The reply read alone, for the share of the frame that is not the grids.
void BM_SpedRecordsReplyRead(benchmark::State& bench) {
  const QByteArray bytes = pageReply(static_cast<int>(bench.range(0)), 0);
  for (auto _ : bench) {
    const Result<Json> body = json_read::decode(bytes);
    SpedRecordPage page = SpedRecordPage::fromJson(body ? *body : Json::object());
    benchmark::DoNotOptimize(page);
  }
  reportRows(bench, kRecords);
}

void BM_SpedRecordsFirstApply(benchmark::State& bench) {
  const int groups = static_cast<int>(bench.range(0));
  const QByteArray bytes = pageReply(groups, 0);
  timeFirstApply(
      bench, [&] { return std::make_unique<GridsWindow>(); },
      [&](auto& shown) { return shown.apply(bytes); },
      [&](auto& shown) { return shown.rows() == kRecords && shown.grids.size() == groups; },
      "the records were not shown");
  reportRows(bench, kRecords);
  bench.counters["cells"] = kRecords * kFields;
}

void BM_SpedRecordsSamePageReload(benchmark::State& bench) {
  const int groups = static_cast<int>(bench.range(0));
  const QByteArray replies[] = {pageReply(groups, 0), pageReply(groups, 1)};
  GridsWindow shown;
  if (!shown.show() || !shown.apply(replies[0]) || !shown.apply(replies[1])) {
    bench.SkipWithError("the records were not shown");
    return;
  }
  const QList<SpedRecordGrid*> first = shown.grids;
  int which = 0;
  for (auto _ : bench) {
    shown.apply(replies[which]);
    which = 1 - which;
  }
  if (shown.grids != first || shown.rows() != kRecords)
    bench.SkipWithError("the grids were not kept");
  reportRows(bench, kRecords);
  bench.counters["cells"] = kRecords * kFields;
}

void groupCounts(benchmark::internal::Benchmark* bench) {
  bench->ArgName("groups")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_SpedRecordsReplyRead)->Apply(groupCounts);
BENCHMARK(BM_SpedRecordsFirstApply)->Apply(groupCounts);
BENCHMARK(BM_SpedRecordsSamePageReload)->Apply(groupCounts);
