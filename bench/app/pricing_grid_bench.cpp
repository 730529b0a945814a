// UI-thread time from a price-returns reply to the frame showing it: the reply read, kept as the
// screen's state (the counters, the ticks of prices still listed), the grid rendered, and the
// layout and paint that follow (see ShownWindow::settle), in a desktop window whose page scrolls
// vertically as the pricing screen's does. The first apply to a new grid makes its rows; later
// applies reuse them with prices that changed in every row.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/features/pricing/model/pricing_requests.h"
#include "app/features/pricing/view/pricing_returns_grid.h"
#include "bench/app/bench_counters.h"
#include "bench/app/shown_window.h"

namespace {

using Json = nlohmann::ordered_json;

const QSize kDesktop(1600, 900);

// A reply of `count` prices in the three statuses and two groups; `round` moves every price and
// status, so two rounds differ in every row.
QByteArray pricesReply(int count, int round) {
  static const char* const statuses[] = {"awaiting_review", "applied_automatic", "approved_manual"};
  Json prices = Json::array();
  for (int i = 0; i < count; ++i) {
    const double previous = 4.99 + i % 37;
    prices.push_back({{"id", 1000 + i},
                      {"branchName", i % 2 ? "Filial Norte" : "Filial Centro"},
                      {"productCode", std::to_string(7000 + i)},
                      {"productDescription", "Produto de prateleira numero " + std::to_string(i)},
                      {"barcode", std::to_string(7891000100000 + i)},
                      {"groupId", i % 2 ? "10" : "20"},
                      {"groupDescription", i % 2 ? "Bebidas" : "Limpeza"},
                      {"subgroupId", std::to_string(100 + i % 7)},
                      {"subgroupDescription", "Subgrupo " + std::to_string(i % 7)},
                      {"previousPrice", previous},
                      {"releasedPrice", previous + (i % 5 - 2) * 0.25 + round * 0.01},
                      {"status", statuses[(i + round) % 3]},
                      {"returnedAt", "2025-03-05T13:40:00-03:00"}});
  }
  return QByteArray::fromStdString(prices.dump());
}

// The screen state the pricing screen keeps between replies.
struct PricingState {
  QList<PricingPriceReturn> items;
  QSet<qint64> selectedIds;
  PricingCounts counts;
};

// What the screen does with a reply; false when the reply could not be read.
bool applyReply(const QByteArray& bytes, PricingState& state, PricingReturnsGrid& grid) {
  Result<QList<PricingPriceReturn>> prices = readPriceReturns(HttpResponse{200, bytes});
  if (!prices) return false;
  state.items = std::move(prices).value();
  QSet<qint64> listed;
  for (const PricingPriceReturn& price : std::as_const(state.items)) listed.insert(price.id);
  state.selectedIds.intersect(listed);
  state.counts = PricingCounts::of(state.items);

  PricingGridInput input;
  input.items = state.items;
  input.selectedIds = state.selectedIds;
  grid.render(input);
  return true;
}

// A shown desktop window with an empty grid in a vertically scrolling page.
struct PricingWindow {
  PricingWindow() : window(kDesktop), page(new QScrollArea), grid(new PricingReturnsGrid({})) {
    page->setWidgetResizable(true);
    auto* sheet = new QWidget;
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 20, 24, 24);
    column->addWidget(grid);
    column->addStretch(1);
    page->setWidget(sheet);
  }
  bool show() { return window.show(page); }
  bool apply(const QByteArray& bytes) {
    bool read = false;
    window.apply([&] { read = applyReply(bytes, state, *grid); });
    return read;
  }
  ShownWindow window;
  QScrollArea* page;
  PricingReturnsGrid* grid;
  PricingState state;
};

void BM_PricingReplyRead(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  const QByteArray bytes = pricesReply(rows, 0);
  for (auto _ : bench) {
    Result<QList<PricingPriceReturn>> prices = readPriceReturns(HttpResponse{200, bytes});
    benchmark::DoNotOptimize(prices);
  }
  reportRows(bench, rows);
}

void BM_PricingReplyFirstApply(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  const QByteArray bytes = pricesReply(rows, 0);
  for (auto _ : bench) {
    bench.PauseTiming();
    auto shown = std::make_unique<PricingWindow>();
    if (!shown->show()) {
      bench.SkipWithError("the window was never exposed");
      break;
    }
    bench.ResumeTiming();
    const bool read = shown->apply(bytes);
    bench.PauseTiming();
    if (!read || shown->grid->rowCount() != rows) bench.SkipWithError("the prices were not shown");
    shown.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bench.ResumeTiming();
  }
  reportRows(bench, rows);
}

void BM_PricingReplyApplyAgain(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  const QByteArray replies[] = {pricesReply(rows, 0), pricesReply(rows, 1)};
  PricingWindow shown;
  if (!shown.show() || !shown.apply(replies[0]) || !shown.apply(replies[1])) {
    bench.SkipWithError("the prices were not shown");
    return;
  }
  int which = 0;
  for (auto _ : bench) {
    shown.apply(replies[which]);
    which = 1 - which;
  }
  if (shown.grid->rowCount() != rows) bench.SkipWithError("the prices were not shown");
  reportRows(bench, rows);
}

void listSizes(benchmark::internal::Benchmark* bench) {
  bench->ArgName("rows")->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_PricingReplyRead)->Apply(listSizes);
BENCHMARK(BM_PricingReplyFirstApply)->Apply(listSizes);
BENCHMARK(BM_PricingReplyApplyAgain)->Apply(listSizes);
