#include "tests/shots/products_screen_shots.h"

#include <QCoroTask>
#include <QCursor>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimeZone>
#include <QVBoxLayout>
#include <functional>

#include "app/features/products/model/products_model.h"
#include "app/features/products/view/product_charts_carousel.h"
#include "app/features/products/view/product_list_panel.h"
#include "app/features/products/view/product_table.h"
#include "app/features/products/view/products_view.h"
#include "app/helpers/text_model.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/session/erp_session.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/render_wait.h"
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/hover_row.h"
#include "tests/shots/products_screen_stage.h"
#include "tests/shots/shot_gallery.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

namespace {

struct ProductsScreenSize {
  QString name;
  QSize size;
  bool dense;
};

struct ScreenState {
  QString name;
  std::function<void(ProductsView&)> act;
  std::function<void(ProductsView&)> afterLoad;  // once the state is loaded
  // Before `afterLoad`, with the fake backend at hand; its held replies go once shot.
  std::function<void(TestApp&)> prepare = nullptr;
};

constexpr char kDashboard[] = "/api/monitor/products/tax-dashboard";

// The indicators opened and their dashboard loaded.
void openIndicators(ProductsView& view) {
  view.model().toggleProductIndicators();
  if (!QTest::qWaitFor([&] { return !view.model().loadingTaxDashboard(); }, 10000))
    qWarning("a picture is taken before its screen settled");
}

void search(ProductsModel& model, const QString& text) {
  model.searchTextModel().setText(text);
  model.setSearchText(text);
}

bool settled(const ProductsModel& model) {
  return !model.loadingProducts() && !model.searchPending() &&
         !model.filterOptions().groups.isEmpty() && !model.blockedProductKeys().isEmpty();
}

// One picture: a fresh state and screen over the catalogue, brought to `state`.
void shootProducts(Gallery& gallery, Brightness brightness, const ProductsScreenSize& size,
                   const ScreenState& state) {
  ProductsScreenStage stage(brightness, size.size, size.dense);
  ProductsView* view = stage.view;
  ProductsModel& model = view->model();
  if (!QTest::qWaitFor([&] { return settled(model); }, 10000))
    qWarning("a picture is taken before its screen settled");
  if (state.act) state.act(*view);
  if (!QTest::qWaitFor([&] { return settled(model); }, 10000))
    qWarning("a picture is taken before its screen settled");
  QCoreApplication::processEvents();
  if (state.prepare) state.prepare(stage.app);
  if (state.afterLoad) state.afterLoad(*view);
  if (!settledPaint(*stage.window)) qWarning("a picture is taken before its screen was drawn");
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  gallery.save(*stage.window, u"products_screen_"_s + state.name + u'_' + size.name + u'_' +
                                  (brightness == Brightness::Dark ? u"dark"_s : u"light"_s));
}

}  // namespace

void productsScreenShots(Gallery& gallery) {
  const ProductsScreenSize sizes[] = {{u"desktop"_s, {1600, 900}, false},
                                      {u"dense"_s, {1280, 720}, true},
                                      {u"compact"_s, {960, 720}, true},
                                      {u"1920x1080"_s, {1920, 1080}, false}};
  const ScreenState states[] = {
      {u"filters_closed"_s, nullptr, nullptr},
      {u"filters_open"_s, [](ProductsView& v) { v.model().toggleProductFilters(); }, nullptr},
      // The inactive rows join the page, the first at its eighth row, and the marked ones were
      // loaded with the preferences: scrolled to the first inactive one's rows.
      {u"inactive_and_marked"_s,
       [](ProductsView& v) { v.model().setIncludeInactiveProducts(true); },
       [](ProductsView& v) {
         ProductTable& table = v.listPanel().table();
         table.verticalBar().setValue(
             table.view().verticalHeader()->sectionPosition(table.wide() ? 6 : 5));
         // Where the table is wider than its area, its do-not-send column is at the far right.
         table.horizontalBar().setValue(table.horizontalBar().maximum());
       }},
      // The pointer resting on the third row, lit across the table, ticked rows beside it.
      {u"row_hovered"_s, nullptr,
       [](ProductsView& v) {
         ProductTable& table = v.listPanel().table();
         // Back on the screen from past the parked pointer, for the pointer to reach it.
         v.window()->move(0, 0);
         // A window manager that keeps it elsewhere leaves the hover to miss; the picture says so.
         if (!QTest::qWaitFor([&] { return v.window()->geometry().topLeft() == QPoint(0, 0); },
                              1000))
           qWarning("the window did not move to the screen's corner");
         hoverRow(table.view(), table.cellRect(2, ProductColumn::Product).center(), 2);
       }},
      {u"empty"_s,
       [](ProductsView& v) {
         v.model().toggleProductFilters();
         search(v.model(), u"nada encontrado"_s);
       },
       nullptr},
      // The company selector and its dashboard loaded, the indicator cards in a row or paged.
      {u"indicators_open"_s, openIndicators, nullptr},
      // Paged on the narrow screen: the second card, both arrows live.
      {u"indicators_next_page"_s, openIndicators, [](ProductsView& v) { v.indicators().move(1); }},
      // A reload of the dashboard held: the panel dimmed over the last one loaded.
      {u"dashboard_dimmed"_s, openIndicators, [](ProductsView& v) { v.model().loadTaxDashboard(); },
       [](TestApp& app) {
         app.monitor.route("GET", kDashboard,
                           FakeHttpService::Reply::held(FakeHttpService::json(200, {})));
       }},
  };
  for (Brightness brightness : {Brightness::Light, Brightness::Dark})
    for (const ProductsScreenSize& size : sizes)
      for (const ScreenState& state : states) shootProducts(gallery, brightness, size, state);
}
