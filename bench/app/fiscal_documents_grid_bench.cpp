// The time of a fiscal documents overview reply of a 200-row page: its read, which the screen
// does on the thread pool, and on the UI thread from the page read to the frame showing it: the
// selection kept to the page, the grid's rows replaced and the layout and paint that follow (see
// ShownWindow::settle), in a desktop window whose page scrolls vertically as the screen's does.
// The first apply is to a new grid; later ones to the same grid with every row changed.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/features/fiscal_documents/model/fiscal_documents_requests.h"
#include "app/features/fiscal_documents/view/fiscal_documents_grid.h"
#include "bench/app/bench_counters.h"
#include "bench/app/first_apply.h"
#include "bench/app/shown_window.h"

namespace {

using Json = nlohmann::ordered_json;

const QSize kDesktop(1600, 900);

QByteArray overviewReply(int count, int round) {
  static const char* const statuses[] = {"pending", "acknowledged", "confirmed", "unknown"};
  Json documents = Json::array();
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(100000 + i + round);
    documents.push_back(
        {{"branchId", std::to_string(1 + i % 3)},
         {"branchName", "Filial " + std::to_string(1 + i % 3)},
         {"accessKey", "3525031234567800019555001" + std::string(10 - number.size(), '0') + number +
                           "100012345"},
         {"documentType", i % 23 == 11 ? "evento" : "nfe"},
         {"documentModel", i % 5 == 2 ? "57" : "55"},
         {"manifestationStatus", statuses[(i + round) % 4]},
         {"issuerName", "Distribuidora Paulista de Alimentos Ltda"},
         {"issuerCnpj", "01234567000189"},
         {"series", "1"},
         {"number", number},
         {"issuedAt", "2025-03-05T14:07:00-03:00"},
         {"totalValue", 125.5 + i * 37.25 + round},
         {"nsu", std::to_string(4500 + i)},
         {"mainCfop", i % 9 == 4 ? "6910" : "5102"},
         {"hasXml", i % 4 != 2},
         {"fiscalEntryStatus", i % 7 == 3 ? "written" : "not_written"}});
  }
  Json reply = {
      {"engineOnline", true}, {"documentsTotalFiltered", count}, {"documents", documents}};
  return QByteArray::fromStdString(reply.dump());
}

struct GridWindow {
  GridWindow() : window(kDesktop), page(new QScrollArea), grid(new FiscalDocumentsGrid({})) {
    page->setWidgetResizable(true);
    auto* sheet = new QWidget;
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 20, 24, 24);
    column->addWidget(grid);
    column->addStretch(1);
    page->setWidget(sheet);
  }
  bool show() { return window.show(page); }
  bool apply(const FiscalDocumentsOverview& overview) {
    window.apply([&] {
      QSet<QString> shown;
      for (const FiscalDocumentItem& d : overview.documents) shown.insert(d.selectionKey());
      selected.intersect(shown);
      grid->render(overview.documents, ++version, selected, SelectAllState::None, {}, {});
    });
    return !overview.documents.isEmpty();
  }
  ShownWindow window;
  QScrollArea* page;
  FiscalDocumentsGrid* grid;
  QSet<QString> selected;
  quint64 version = 0;
};

// A reply read as the screen reads it, off the UI thread.
FiscalDocumentsOverview readPage(const QByteArray& bytes) {
  Result<FiscalDocumentsOverview> overview = readOverview(HttpResponse{200, bytes});
  return overview ? *overview : FiscalDocumentsOverview();
}

void BM_FiscalDocumentsReplyRead(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  const QByteArray bytes = overviewReply(rows, 0);
  for (auto _ : bench) {
    Result<FiscalDocumentsOverview> overview = readOverview(HttpResponse{200, bytes});
    benchmark::DoNotOptimize(overview);
  }
  reportRows(bench, rows);
}

void BM_FiscalDocumentsFirstApply(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  const FiscalDocumentsOverview page = readPage(overviewReply(rows, 0));
  timeFirstApply(
      bench, [&] { return std::make_unique<GridWindow>(); },
      [&](auto& shown) { return shown.apply(page); },
      [&](auto& shown) { return shown.grid->rows().rowCount() == rows; },
      "the documents were not shown");
  reportRows(bench, rows);
}

void BM_FiscalDocumentsApplyAgain(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  const FiscalDocumentsOverview replies[] = {readPage(overviewReply(rows, 0)),
                                             readPage(overviewReply(rows, 1))};
  GridWindow shown;
  if (!shown.show() || !shown.apply(replies[0]) || !shown.apply(replies[1])) {
    bench.SkipWithError("the documents were not shown");
    return;
  }
  int which = 0;
  for (auto _ : bench) {
    shown.apply(replies[which]);
    which = 1 - which;
  }
  reportRows(bench, rows);
}

void pageSizes(benchmark::internal::Benchmark* bench) {
  bench->ArgName("rows")->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_FiscalDocumentsReplyRead)->Apply(pageSizes);
BENCHMARK(BM_FiscalDocumentsFirstApply)->Apply(pageSizes);
BENCHMARK(BM_FiscalDocumentsApplyAgain)->Apply(pageSizes);
