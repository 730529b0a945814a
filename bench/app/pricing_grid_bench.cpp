// The time of a price-returns reply: its read, which the screen does on the thread pool, and on
// the UI thread from the prices read to the frame showing them: kept as the screen's state (the
// counters, the ticks of prices still listed), the grid rendered, and the layout and paint that
// follow (see ShownWindow::settle), in a desktop window whose page holds the grid as the pricing
// screen's does. The first apply goes to a new grid; later applies bring
// prices that changed in every row. And the time of one frame while scrolling the prices, and the
// memory of the process once the window holds them.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "app/features/pricing/model/pricing_requests.h"
#include "app/features/pricing/view/pricing_returns_grid.h"
#include "bench/app/bench_counters.h"
#include "bench/app/first_apply.h"
#include "bench/app/shown_window.h"
#include "tests/support/app/sample_prices.h"

namespace {

using namespace Qt::StringLiterals;

const QSize kDesktop(1600, 900);

// A reply of `count` prices; two rounds differ in every row.
QByteArray pricesReply(int count, int round) {
  return QByteArray::fromStdString(samplePrices(count, round).dump());
}

// The screen state the pricing screen keeps between replies.
struct PricingState {
  QList<PricingPriceReturn> items;
  QSet<qint64> selectedIds;
  PricingCounts counts;
};

// A reply read as the screen reads it, off the UI thread.
QList<PricingPriceReturn> readPrices(const QByteArray& bytes) {
  Result<QList<PricingPriceReturn>> prices = readPriceReturns(HttpResponse{200, bytes});
  return prices ? *prices : QList<PricingPriceReturn>();
}

// What the screen does on the UI thread with the prices read.
void applyPrices(const QList<PricingPriceReturn>& prices, PricingState& state,
                 PricingReturnsGrid& grid) {
  state.items = prices;
  QSet<qint64> listed;
  for (const PricingPriceReturn& price : std::as_const(state.items)) listed.insert(price.id);
  state.selectedIds.intersect(listed);
  state.counts = PricingCounts::of(state.items);

  PricingReturnsGridInput input;
  input.items = state.items;
  input.selectedIds = state.selectedIds;
  grid.render(input);
}

// A shown desktop window with an empty grid in a vertically scrolling page.
struct PricingWindow {
  PricingWindow() : window(kDesktop), page(new QScrollArea), grid(new PricingReturnsGrid({})) {
    page->setWidgetResizable(true);
    auto* sheet = new QWidget;
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 20, 24, 24);
    column->addWidget(grid, 1);
    page->setWidget(sheet);
  }
  bool show() { return window.show(page); }
  bool apply(const QList<PricingPriceReturn>& prices) {
    window.apply([&] { applyPrices(prices, state, *grid); });
    return !prices.isEmpty();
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
  const QList<PricingPriceReturn> prices = readPrices(pricesReply(rows, 0));
  timeFirstApply(
      bench, [&] { return std::make_unique<PricingWindow>(); },
      [&](auto& shown) { return shown.apply(prices); },
      [&](auto& shown) { return shown.grid->rowCount() == rows; }, "the prices were not shown");
  reportRows(bench, rows);
}

void BM_PricingReplyApplyAgain(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  const QList<PricingPriceReturn> replies[] = {readPrices(pricesReply(rows, 0)),
                                               readPrices(pricesReply(rows, 1))};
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

// One frame of scrolling the shown prices: the rows move by a third of the view and the window
// paints what came into sight; at the end it turns back up.
void BM_PricingScrollFrame(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  PricingWindow shown;
  if (!shown.show() || !shown.apply(readPrices(pricesReply(rows, 0)))) {
    bench.SkipWithError("the prices were not shown");
    return;
  }
  QScrollBar& bar = shown.grid->verticalBar();
  const int step = std::max(1, bar.pageStep() / 3);
  for (auto _ : bench) {
    shown.window.apply(
        [&] { bar.setValue(bar.value() + step >= bar.maximum() ? 0 : bar.value() + step); });
  }
  if (bar.maximum() <= 0) bench.SkipWithError("the prices did not scroll");
  reportRows(bench, rows);
}

// The resident memory of the process, in MiB, from the kernel's account of it.
double residentMiB() {
  QFile status(u"/proc/self/status"_s);
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
  return 0;
}

// The process's memory with a shown window holding the prices, scrolled through once so every
// row was painted; the figure is the counter "rss_mib".
void BM_PricingWindowMemory(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  for (auto _ : bench) {
    PricingWindow shown;
    if (!shown.show() || !shown.apply(readPrices(pricesReply(rows, 0)))) {
      bench.SkipWithError("the prices were not shown");
      return;
    }
    QScrollBar& bar = shown.grid->verticalBar();
    while (bar.value() < bar.maximum())
      shown.window.apply([&] { bar.setValue(bar.value() + bar.pageStep()); });
    bench.counters["rss_mib"] = residentMiB();
  }
}

void listSizes(benchmark::internal::Benchmark* bench) {
  bench->ArgName("rows")->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_PricingReplyRead)->Apply(listSizes);
BENCHMARK(BM_PricingReplyFirstApply)->Apply(listSizes);
BENCHMARK(BM_PricingReplyApplyAgain)->Apply(listSizes);
BENCHMARK(BM_PricingScrollFrame)
    ->ArgName("rows")
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PricingWindowMemory)
    ->ArgName("rows")
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
