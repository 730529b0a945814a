#include "tests/shots/products_screen_shots.h"

#include <QCoroTask>
#include <QCursor>
#include <QScrollBar>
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
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/shot_gallery.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

namespace {

struct ScreenSize {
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
  QTest::qWaitFor([&] { return !view.model().loadingTaxDashboard(); }, 10000);
}

void search(ProductsModel& model, const QString& text) {
  model.searchController().setText(text);
  model.setSearchText(text);
}

bool settled(const ProductsModel& model) {
  return !model.loadingProducts() && !model.searchPending() &&
         !model.filterOptions().groups.isEmpty() && !model.blockedProductKeys().isEmpty();
}

// One picture: a fresh state and screen over the catalogue, brought to `state`.
void shoot(Gallery& gallery, Brightness brightness, const ScreenSize& size,
           const ScreenState& state) {
  TestApp app;
  app.durations = Durations::base();
  app.clock.set(QDateTime(QDate(2025, 3, 5), QTime(14, 7), QTimeZone("America/Sao_Paulo")));
  app.monitor.loadScenario(u"products_120"_s);
  app.preferences.values.insert(u"trelmo_user"_s, u"operador"_s);
  app.preferences.values.insert(u"trelmo_password"_s, FakeSecretProtector::tokenFor(u"senha"_s));
  FakeSecretProtector protector;
  InitialSecrets secrets = QCoro::waitFor(readInitialSecrets(app.preferences, protector));
  IntegrationMonitorState monitor(app.context, protector, std::move(secrets));
  monitor.initialise();
  QTest::qWaitFor([&] { return !monitor.session().validatingTrelmo(); }, 10000);

  Theme theme = AppDelmoraTheme::forBrightness(brightness);
  if (size.dense) theme = denseViewportTheme(theme);
  auto window = themedWindow(theme, size.size);
  auto* column = new QVBoxLayout(window.get());
  column->setContentsMargins(0, 0, 0, 0);
  auto* view = new ProductsView(app.context, monitor.branchDirectory(),
                                [s = &monitor] { return s->refreshMonitorData(); });
  // The window stands for the whole screen, as the table's own pictures take it.
  view->setScreenSize(size.size);
  column->addWidget(view);
  window->resize(size.size);
  // Past the pointer parked in the screen's corner, so no row shows a hover.
  window->move(QCursor::pos() + QPoint(1, 1));
  showExposed(*window);
  ProductsModel& model = view->model();
  QTest::qWaitFor([&] { return settled(model); }, 10000);
  if (state.act) state.act(*view);
  QTest::qWaitFor([&] { return settled(model); }, 10000);
  QCoreApplication::processEvents();
  if (state.prepare) state.prepare(app);
  if (state.afterLoad) state.afterLoad(*view);
  QTest::qWait(50);
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  gallery.save(*window, u"products_screen_"_s + state.name + u'_' + size.name + u'_' +
                            (brightness == Brightness::Dark ? u"dark"_s : u"light"_s));
  app.monitor.releaseHolds();
  monitor.dispose();
}

}  // namespace

void productsScreenShots(Gallery& gallery) {
  const ScreenSize sizes[] = {{u"desktop"_s, {1600, 900}, false},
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
         table.verticalBar().setValue(table.row(table.wide() ? 6 : 5).y());
         // Where the table is wider than its area, its do-not-send column is at the far right.
         table.horizontalBar().setValue(table.horizontalBar().maximum());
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
      {u"indicators_next_page"_s, openIndicators,
       [](ProductsView& v) {
         v.indicators().move(1);
         QTest::qWait(300);
       }},
      // A reload of the dashboard held: the panel dimmed over the last one loaded.
      {u"dashboard_dimmed"_s, openIndicators,
       [](ProductsView& v) {
         v.model().loadTaxDashboard();
         QTest::qWait(300);
       },
       [](TestApp& app) {
         app.monitor.route("GET", kDashboard,
                           FakeHttpService::Reply::held(FakeHttpService::json(200, {})));
       }},
  };
  for (Brightness brightness : {Brightness::Light, Brightness::Dark})
    for (const ScreenSize& size : sizes)
      for (const ScreenState& state : states) shoot(gallery, brightness, size, state);
}
