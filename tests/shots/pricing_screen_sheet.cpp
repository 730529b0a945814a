/*
 * Photographs the pricing screen while loading, empty, filled, approving and scrolled through two
 * thousand prices. shootPricing opens a fresh app and view for each picture, runs the state's hook
 * for the fake before the view exists and its hook for the screen after the list has come. Every
 * state is taken at three sizes and two of them also in full HD, in light and dark. Held replies
 * keep the loading and approving states still until the picture is saved.
 */
#include "tests/shots/pricing_screen_sheet.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "app/features/pricing/model/pricing_model.h"
#include "app/features/pricing/view/pricing_returns_grid.h"
#include "app/features/pricing/view/pricing_view.h"
#include "tests/gui/render_wait.h"
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/hover_row.h"
#include "tests/shots/shot_gallery.h"
#include "tests/support/app/sample_prices.h"
#include "tests/support/app/test_app.h"

namespace {

using Json = nlohmann::ordered_json;
using PricingReply = FakeHttpService::Reply;

// The list's request, held by the loading state and awaited by shootPricing for it.
constexpr char kList[] = "/api/monitor/pricing/price-returns";

// What a state does to the fake before the screen opens, and to the screen once it has loaded.
struct PricingState {
  QString name;
  std::function<void(TestApp&)> before;
  std::function<void(TestApp&, PricingView&)> after;
  // False for the loading state: with its list held, the check time awaited otherwise would not be
  // set.
  bool waitsForList = true;
};

// Picks the colours first and then adapts them for dense sizes, so both brightnesses go through
// the same dense step.
Theme pricingTheme(Brightness brightness, bool dense) {
  const Theme theme = AppDelmoraTheme::forBrightness(brightness);
  return dense ? denseViewportTheme(theme) : theme;
}

// Takes one picture. Failed waits only warn, so a picture is saved even when its state was not
// reached.
void shootPricing(Gallery& gallery, const PricingState& state, const ShotSize& size,
                  Brightness brightness) {
  TestApp app;
  // The countdown reads as on the operator's screen, in whole minutes of sixty seconds.
  app.durations.set(Dur::CountdownMinute, std::chrono::seconds(60));
  app.monitor.loadScenario(u"pricing_three_statuses"_s);
  if (state.before) state.before(app);
  auto window = themedWindow(pricingTheme(brightness, size.dense), size.size);
  auto* column = new QVBoxLayout(window.get());
  column->setContentsMargins(0, 0, 0, 0);
  auto* view = new PricingView(app.context);
  column->addWidget(view);
  window->resize(size.size);
  showExposed(*window);
  // The time of the next check is taken as the sign that the first list has come.
  const bool ready =
      state.waitsForList
          ? QTest::qWaitFor([&] { return view->model().nextCheckAt().has_value(); }, 10000)
          : app.monitor.waitForRequest("GET", kList).has_value();
  if (!ready) qWarning("pricing %s: the screen did not load", qPrintable(state.name));
  if (state.after) state.after(app, *view);
  // The render, the rows it shows and their layout, each a turn of the loop after the other.
  if (!settledPaint(*window)) qWarning("pricing %s: not drawn", qPrintable(state.name));
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  gallery.save(*window, u"pricing_"_s + state.name + u'_' + size.name + u'_' +
                            (brightness == Brightness::Dark ? u"dark"_s : u"light"_s));
  app.monitor.releaseHolds();
  // The released replies land before the fake and the screen go.
  if (!QTest::qWaitFor([&] { return !view->model().loading(); }, 5000))
    qWarning("pricing %s: the list did not come", qPrintable(state.name));
}

}  // namespace

// Saves 34 pictures: five states at three sizes in two brightnesses, plus two full HD ones for
// each brightness.
void pricingScreenShots(Gallery& gallery) {
  const ShotSize sizes[] = {{u"desktop"_s, {1600, 900}, false},
                            {u"dense"_s, {1280, 720}, true},
                            {u"compact"_s, {960, 720}, true}};
  const PricingState states[] = {
      {u"loading"_s,
       [](TestApp& app) {
         app.monitor.route("GET", kList,
                           PricingReply::held(FakeHttpService::json(200, Json::array())));
       },
       {},
       false},
      {u"empty"_s, [](TestApp& app) { app.monitor.setPriceReturns(Json::array()); }, {}},
      {u"grid"_s, {}, {}},
      {u"approving"_s,
       [](TestApp& app) {
         // The id in the path must be that of the scenario's first item, the one approved below.
         app.monitor.route("POST", "/api/monitor/pricing/price-returns/101/approve",
                           PricingReply::held(FakeHttpService::json(200, Json::object())));
       },
       [](TestApp& app, PricingView& view) {
         PricingModel& model = view.model();
         model.toggleSelected(102, true);
         model.toggleSelected(105, true);
         model.approve(model.items().first());
         // Waits until the approval is sent, so the picture shows it running.
         app.monitor.waitForRequest("POST", "/api/monitor/pricing/price-returns/101/approve");
       }},
      // Two thousand prices scrolled to the middle, two of them ticked, one row under the
      // pointer and one selected.
      {u"many_scrolled"_s, [](TestApp& app) { app.monitor.setPriceReturns(samplePrices(2000)); },
       [](TestApp&, PricingView& view) {
         // The rows must be laid out before the header can tell where row 1000 begins.
         if (!paintedAfter(view)) qWarning("pricing: the 2000 prices were not drawn");
         PricingModel& model = view.model();
         // Takes a price's id, not its row: 1999 and 2002 are chosen to lie near the middle.
         model.toggleSelected(1000 + 999, true);
         model.toggleSelected(1000 + 1002, true);
         if (!paintedAfter(view)) qWarning("pricing: the ticks were not drawn");
         PricingReturnsGrid& grid = view.grid();
         QScrollBar& bar = grid.verticalBar();
         // Puts the top of row 1000 halfway down the viewport: with rows of 40 pixels and a
         // viewport of 600, the bar goes to 40000 - 300 = 39700.
         bar.setValue(grid.view().verticalHeader()->sectionPosition(1000) -
                      grid.view().viewport()->height() / 2);
         // The table's own selection, separate from the ticks kept by the model.
         grid.view().selectionModel()->select(
             grid.rows().index(1004, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
         // Done last and with the rectangle read after the scroll, since the cell's place in the
         // viewport depends on it.
         hoverRow(grid.view(), grid.cellRect(1001, PricingColumn::Ean).center(), 1001);
       }},
  };
  for (Brightness brightness : {Brightness::Light, Brightness::Dark}) {
    for (const PricingState& state : states)
      for (const ShotSize& size : sizes) shootPricing(gallery, state, size, brightness);
    // Wide enough for the whole grid: no sideways bar.
    shootPricing(gallery, states[2], {u"1920x1080"_s, {1920, 1080}, false}, brightness);
    // The indexes follow the table's order: 2 is the grid, 4 the scrolled list. A state inserted
    // before them shifts both without an error.
    shootPricing(gallery, states[4], {u"1920x1080"_s, {1920, 1080}, false}, brightness);
  }
}
