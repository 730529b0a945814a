// The time of a products page reply: its read into a page, which the screen does on the thread
// pool, and on the UI thread from the page read to the frame showing it: the page kept as the
// screen's state, the table rendered, and the layout and paint that follow (see
// ShownWindow::settle). The first apply goes to a new table; later applies bring another page's
// products to the same one. And the time of one frame while scrolling a page.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QScrollBar>
#include <QSet>
#include <memory>

#include "app/features/products/model/product_page_data.h"
#include "app/features/products/view/product_table.h"
#include "bench/app/bench_counters.h"
#include "bench/app/first_apply.h"
#include "bench/app/product_page_reply.h"
#include "bench/app/shown_window.h"

namespace {

// A laptop's maximised window gets the compact table, a full-HD one the wide table.
QSize windowSize(bool wide) {
  return wide ? QSize(1920, 1080) : QSize(1440, 900);
}

// The screen state the products screen keeps between replies.
struct ProductsState {
  ProductPageData page;
  QSet<QString> selectedKeys, blockedKeys;
};

// A reply read as the screen reads it, off the UI thread.
ProductPageData readPage(const QByteArray& bytes) {
  Result<std::optional<ProductPageData>> read = readProductPage(bytes);
  return read && *read ? **read : ProductPageData();
}

// What the screen does on the UI thread with a page read: keeps it (the ticks only of products
// still shown, the do-not-send marks as stored) and renders the table.
void applyPage(const ProductPageData& page, const QSet<QString>& marks, ProductsState& state,
               ProductTable& table, QSize screen) {
  state.page = page;
  QSet<QString> shown;
  for (const ProductIntegration& product : std::as_const(state.page.products))
    shown.insert(productBlockKey(product));
  state.selectedKeys.intersect(shown);
  state.blockedKeys = marks;

  ProductTableInput input;
  input.products = state.page.products;
  input.selectedKeys = state.selectedKeys;
  input.blockedKeys = state.blockedKeys;
  input.totalItems = static_cast<int>(state.page.totalItems);
  input.screen = screen;
  table.render(std::move(input));
}

// Two pages the repeated applies alternate, so every apply shows other products.
struct Replies {
  explicit Replies(int rows)
      : pages{readPage(productPageReply(rows, 0)), readPage(productPageReply(rows, 1))},
        marks{doNotSendKeys(rows, 0), doNotSendKeys(rows, 1)} {}
  ProductPageData pages[2];
  QSet<QString> marks[2];
};

// A shown window with an empty products table and the screen state behind it.
struct ProductsWindow {
  explicit ProductsWindow(bool wide)
      : screen(windowSize(wide)), window(screen), table(new ProductTable({})) {}
  bool show() { return window.show(table); }
  bool apply(const Replies& replies, int which) {
    window.apply(
        [&] { applyPage(replies.pages[which], replies.marks[which], state, *table, screen); });
    return !replies.pages[which].products.isEmpty();
  }
  QSize screen;  // the window fills it, as when maximised
  ShownWindow window;
  ProductTable* table;
  ProductsState state;
};

void BM_ProductsReplyRead(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  const QByteArray bytes = productPageReply(rows, 0);
  for (auto _ : bench) {
    Result<std::optional<ProductPageData>> page = readProductPage(bytes);
    benchmark::DoNotOptimize(page);
  }
  reportRows(bench, rows);
}

void BM_ProductsReplyFirstApply(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  const Replies replies(rows);
  timeFirstApply(
      bench, [&] { return std::make_unique<ProductsWindow>(bench.range(1) != 0); },
      [&](auto& shown) { return shown.apply(replies, 0); },
      [&](auto& shown) { return shown.table->rowCount() == rows; }, "the page was not shown");
  reportRows(bench, rows);
}

void BM_ProductsReplyApplyAgain(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  const Replies replies(rows);
  ProductsWindow shown(bench.range(1) != 0);
  // Both pages once, so the pool holds every row and each page has been laid out before.
  if (!shown.show() || !shown.apply(replies, 0) || !shown.apply(replies, 1)) {
    bench.SkipWithError("the page was not shown");
    return;
  }
  int which = 0;
  for (auto _ : bench) {
    shown.apply(replies, which);
    which = 1 - which;
  }
  if (shown.table->rowCount() != rows) bench.SkipWithError("the page was not shown");
  reportRows(bench, rows);
}

// One frame of scrolling a shown page: the rows move by a third of the view and the window
// paints what came into sight; at the end it turns back up.
void BM_ProductsScrollFrame(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  const Replies replies(rows);
  ProductsWindow shown(bench.range(1) != 0);
  if (!shown.show() || !shown.apply(replies, 0)) {
    bench.SkipWithError("the page was not shown");
    return;
  }
  QScrollBar& bar = shown.table->verticalBar();
  const int step = std::max(1, bar.pageStep() / 3);
  for (auto _ : bench) {
    shown.window.apply(
        [&] { bar.setValue(bar.value() + step >= bar.maximum() ? 0 : bar.value() + step); });
  }
  if (bar.maximum() <= 0) bench.SkipWithError("the page did not scroll");
  reportRows(bench, rows);
}

void pageSizes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"rows", "wide"})->Unit(benchmark::kMillisecond)->UseRealTime();
  for (const int wide : {0, 1})
    for (const int rows : {50, 500}) bench->Args({rows, wide});
}

}  // namespace

BENCHMARK(BM_ProductsReplyRead)->Arg(50)->Arg(500)->ArgName("rows")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsReplyFirstApply)->Apply(pageSizes);
BENCHMARK(BM_ProductsReplyApplyAgain)->Apply(pageSizes);
BENCHMARK(BM_ProductsScrollFrame)
    ->ArgNames({"rows", "wide"})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
