/*
 * Drives the products screen's real widgets against a fake HTTP service and, after a gesture,
 * checks what the widgets show, what the model holds and which request target was recorded. The
 * fixture opens the screen and waits out its first loads; a test then clicks or types, waits for
 * the request it expects and calls settle() before reading the rendered result. Replies can be
 * held, which lets a test look at the screen in the middle of a load or a write and release the
 * answer later. One test goes through the shell's navigation instead, and one checks the list
 * height function with no window at all.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include "app/build_config.h"
#include "app/features/common/view/product_filter_dropdown.h"
#include "app/features/products/model/products_model.h"
#include "app/features/products/view/collapsible_section_toggle.h"
#include "app/features/products/view/product_bulk_actions.h"
#include "app/features/products/view/product_charts_carousel.h"
#include "app/features/products/view/product_company_selector.h"
#include "app/features/products/view/product_condition_tabs.h"
#include "app/features/products/view/product_filter_row.h"
#include "app/features/products/view/product_list_panel.h"
#include "app/features/products/view/product_pagination.h"
#include "app/features/products/view/product_table.h"
#include "app/features/products/view/product_tax_dashboard_panel.h"
#include "app/features/products/view/products_screen_heights.h"
#include "app/features/products/view/products_view.h"
#include "app/features/products/view/tax_dashboard_cards.h"
#include "app/state/tests/state_fixture.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/list_pager.h"
#include "app/widgets/lists/tick_all_header.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "tests/gui/column_window.h"
#include "tests/gui/render_wait.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/app/replies_delivered.h"

// The products screen over the fake catalogue of 120 products: its controls driven as the
// operator does, what reaches the backend, and the screen kept in place through changes and
// quiet once left.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;
using Json = nlohmann::ordered_json;

namespace {

// Paths without a query. Routes, holds and request counts are keyed by them, so one entry covers a
// page request whatever its filters, while pageRequested() compares the whole target including the
// query.
constexpr char kPage[] = "/api/monitor/products";
constexpr char kPreferences[] = "/api/monitor/products/preferences";
constexpr char kFilters[] = "/api/monitor/products/filters";

// A page reply holding only products inactive in the ERP.
Json inactivePage() {
  // The rows get codes 900, 901 and 902. Tests that hold this reply can therefore tell by the
  // codes in the table whether it was applied.
  Json products = Json::array();
  for (int i = 0; i < 3; ++i)
    products.push_back({{"code", std::to_string(900 + i)},
                        {"description", "Inativo " + std::to_string(i)},
                        {"branchId", "1"},
                        {"branch", "Matriz Centro"},
                        {"activeInTrelmo", false}});
  // The total matches the three rows, so the reply describes one complete page of the usual size
  // of 50.
  return {{"products", products}, {"page", 0}, {"pageSize", 50}, {"totalItems", 3}};
}

// Picks the `row`th item of a drop-down through its open list.
void pick(AppDropdown& dropdown, int row) {
  // The list is opened first and its rows are then clicked like any other widget. Rows count from
  // zero, so pick(dropdown, 2) takes the third item.
  dropdown.dropdown()->toggle();
  const auto rows = dropdown.dropdown()->panel()->findChildren<delmora::DropdownItemRow*>();
  // A failed ASSERT returns from this helper only. The calling test carries on, and its own checks
  // then report the choice that was not made.
  ASSERT_GT(rows.size(), row);
  QTest::mouseClick(rows[row], Qt::LeftButton);
}

}  // namespace

// open() has to be the first call of a test: the accessors, settle() and openFilters() all go
// through the view it creates.
class ProductsViewTest : public StateTest {
 protected:
  // The 120-product scenario, logged in, the screen open in a themed window and its first
  // page, options and marks loaded.
  ProductsView& open(QSize size = {1600, 900}, std::optional<QSize> screen = std::nullopt) {
    // The catalogue and the stored login are in place before the state starts, so the start-up
    // requests already run against them.
    app.monitor.loadScenario(u"products_120"_s);
    storeLogin(u"operador"_s, u"senha"_s);
    startSettled();
    // The callback gives the screen the same refreshMonitorData() that the branch test calls
    // directly, so the refresh button exercises the real central refresh.
    auto* screenView = new ProductsView(app.context, state->branchDirectory(),
                                        [s = state.get()] { return s->refreshMonitorData(); });
    // The screen size is given apart from the window size, so a test can put a 1700x1000 window on
    // a 1920x1080 screen.
    screenView->setScreenSize(screen);
    // Asking for a product's history only records its code here, which makes the request visible
    // to a test without opening anything.
    screenView->setShowProductHistory([this](const ProductIntegration& p) { history << p.code; });
    view = window.showWith(screenView, size);
    // The three loads are awaited separately, because a finished page says nothing about the
    // filter options or the marks. The scenario must hold at least one option group and one
    // blocked product, or this waits the full ten seconds and fails. EXPECT is used because ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
          return !model().loadingProducts() && !model().filterOptions().groups.isEmpty() &&
                 !model().blockedProductKeys().isEmpty();
        },
        10000));
    settle();
    return *view;
  }

  // These shortcuts follow the view pointer on each call and do not check it, so they are valid
  // only after open().
  ProductsModel& model() const { return view->model(); }
  ProductListPanel& panel() const { return view->listPanel(); }
  ProductTable& table() const { return panel().table(); }
  ProductFilterRow& filters() const { return panel().filterRow(); }

  // No page request and no typing pause left, and the screen rendered after them.
  void settle() {
    // Both conditions are needed. During the pause after typing no page is loading yet, so a check
    // of loadingProducts() alone would return before the search request had even been sent.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return !model().loadingProducts() && !model().searchPending(); }, 10000));
    // The model may settle before the widgets have caught up; this pass delivers the pending
    // events, so texts and visibility can be read afterwards.
    QCoreApplication::processEvents();
  }

  // The button is a toggle, so it is clicked only while the filters are closed; clicking it on
  // open filters would hide them.
  void openFilters() {
    if (!model().showFilters())
      QTest::mouseClick(&panel().filtersToggle().button(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(filters().isVisible());
  }

  // The target must match character for character, so a test also pins the order of the parameters
  // and the absence of others: "?page=0&pageSize=50&groupId=99" does not match a request that
  // carries one more filter.
  bool pageRequested(const QByteArray& target) const {
    return bool(app.monitor.waitForRequest([&](const FakeHttpService::Request& r) {
      return r.method == "GET" && r.target == target;
    }));
  }

  QStringList toastTexts() const {
    QStringList texts;
    for (const FakeUi::Toast& toast : app.ui.toasts) texts << toast.message;
    return texts;
  }

  ThemedWindow window;
  // Null until open() has run.
  ProductsView* view = nullptr;
  // Product codes in the order their histories were asked for.
  QStringList history;
};

// The 120 products split into 50, 50 and 20. Requests count pages from zero and the screen counts
// from one, so the second click asks for page=2 and then reads "Pagina 3 de 3", with items 101 to
// 120 in 20 rows.
TEST_F(ProductsViewTest, TheNextPageButtonWalksToTheLastOfThreePages) {
  open();
  // All 120 of the catalogue, the inactive ones included.
  model().setIncludeInactiveProducts(true);
  settle();
  ListPager& pages = panel().pagination();
  EXPECT_EQ(pages.rangeText(), u"1-50 de 120 produtos"_s);
  EXPECT_FALSE(pages.previous().actionable());
  for (const char* target : {"/api/monitor/products?page=1&pageSize=50&includeInactive=true",
                             "/api/monitor/products?page=2&pageSize=50&includeInactive=true"}) {
    ASSERT_TRUE(pages.next().actionable());
    QTest::mouseClick(&pages.next(), Qt::LeftButton);
    ASSERT_TRUE(pageRequested(target));
    // The page must be in before the next round, otherwise the following click could land while
    // the previous page is still loading.
    settle();
  }
  EXPECT_EQ(pages.rangeText(), u"101-120 de 120 produtos"_s);
  EXPECT_EQ(pages.pageText(), u"Pagina 3 de 3"_s);
  EXPECT_FALSE(pages.next().actionable());
  EXPECT_TRUE(pages.previous().actionable());
  EXPECT_EQ(table().rowCount(), 20);
}

TEST_F(ProductsViewTest, APageOfOnlyInactiveProductsLeavesNothingToTickOrSend) {
  open();
  // The route is replaced after the first load, and the tab click below serves to make the screen
  // ask for a page again and receive the inactive rows.
  app.monitor.route("GET", kPage, FakeHttpService::json(200, inactivePage()));
  QTest::mouseClick(&panel().tabs().tab(1), Qt::LeftButton);
  settle();
  // Shows that the rows did arrive, so the disabled controls checked below come from inactive
  // products and not from an empty table.
  ASSERT_EQ(table().rowCount(), 3);
  ProductBulkActions& bulk = panel().bulkActions();
  EXPECT_EQ(bulk.pageTick().toolTip(), u"Marcar pagina"_s);
  EXPECT_FALSE(bulk.pageTick().actionable());
  EXPECT_FALSE(table().header().tickEnabled());
  EXPECT_FALSE(bulk.blockSelected().actionable());
  EXPECT_FALSE(bulk.sendSelected().actionable());
  EXPECT_EQ(bulk.countText(), u"0 selecionados"_s);
}

TEST_F(ProductsViewTest, AGroupTheOptionsDoNotHoldShowsTodosWhileThePageRequestSendsIt) {
  open();
  openFilters();
  // Set on the model directly, since the drop-down has no item 99 that could be picked.
  model().setMercadologicalFilter(u"group"_s, u"99"_s);
  ASSERT_TRUE(pageRequested("/api/monitor/products?page=0&pageSize=50&groupId=99"));
  settle();
  ProductFilterDropdown& group = filters().mercadological(0);
  // The fallback is for display only. The drop-down shows "all" while the filter keeps "99";
  // writing the shown value back to the model would silently drop the filter from later requests.
  EXPECT_EQ(group.shownValue(), u"all"_s);
  EXPECT_EQ(group.dropdown()->current()->label, u"Todos"_s);
  EXPECT_EQ(model().filters().groupId, u"99"_s);
}

// The table area is made exactly as wide as each case by widening the window step by step.
TEST_F(ProductsViewTest, OnAFullHdScreenTheTableIsWideFromAnAreaOf1584) {
  open({1700, 1000}, QSize(1920, 1080));
  // The two widths sit on either side of the limit: 1583 is still the narrow layout with a branch
  // column, and 1584 is the first wide one, which has no "Filial" heading.
  for (const auto& [area, wide] : {std::pair{1583, false}, std::pair{1584, true}}) {
    SCOPED_TRACE(area);
    // Each step adds the remaining difference to the window. If the table were 1640 wide in a
    // window of 1700, reaching 1583 would set the window to 1700 + 1583 - 1640 = 1643. Up to four
    // steps are allowed in case the table does not follow the window pixel for pixel.
    for (int step = 0; step < 4 && table().width() != area; ++step) {
      window.resize(window.width() + area - table().width(), window.height());
      QCoreApplication::processEvents();
    }
    ASSERT_EQ(table().width(), area);
    EXPECT_EQ(table().wide(), wide);
    EXPECT_EQ(table().headerTexts().contains(u"Filial"_s), !wide);
    if (!wide) {
      EXPECT_EQ(table().rows().index(0, int(ProductColumn::Branch)).data().toString(),
                u"Matriz Centro"_s);
    }
  }
}

// The steps build on one another without resetting the screen, so each expected target also
// carries the filters left over from the steps before it.
TEST_F(ProductsViewTest, TabsSearchSwitchesAndDropdownsReachTheModelAndThePageRequest) {
  open();
  openFilters();

  QTest::mouseClick(&panel().tabs().tab(4), Qt::LeftButton);
  ASSERT_TRUE(pageRequested("/api/monitor/products?page=0&pageSize=50&condition=needs_user"));
  settle();
  EXPECT_EQ(panel().tabs().selectedTab(), 4);

  QLineEdit* field = filters().search().lineEdit();
  field->setFocus();
  // The spaces around the number are typed on purpose: the request below must carry search=789,
  // with the text trimmed.
  QTest::keyClicks(field, u" 789 "_s);
  QCoreApplication::processEvents();
  // The clear button answers to the text in the field, before the search has been sent.
  EXPECT_TRUE(filters().clearSearch().isVisible());
  ASSERT_TRUE(
      pageRequested("/api/monitor/products?page=0&pageSize=50&condition=needs_user&search=789"));
  settle();
  QTest::mouseClick(&filters().clearSearch(), Qt::LeftButton);
  EXPECT_EQ(field->text(), QString());
  settle();
  EXPECT_FALSE(filters().clearSearch().isVisible());

  // "Mostrar inativos" also returns to "Todos".
  QTest::mouseClick(&filters().includeInactive(), Qt::LeftButton);
  ASSERT_TRUE(pageRequested("/api/monitor/products?page=0&pageSize=50&includeInactive=true"));
  settle();
  EXPECT_TRUE(filters().includeInactive().value());
  EXPECT_EQ(filters().includeInactive().subtitle(), u"Incluidos"_s);
  EXPECT_EQ(panel().tabs().selectedTab(), 0);

  QTest::mouseClick(&filters().hideDoNotSend(), Qt::LeftButton);
  settle();
  EXPECT_EQ(filters().hideDoNotSend().subtitle(), u"Ocultando"_s);

  // The four choices are made without settling in between. Only the request that combines them all
  // is awaited.
  pick(filters().lc224(), 1);
  pick(filters().taxChanged(), 3);
  pick(filters().activityPeriod(), 2);
  pick(filters().mercadological(0), 1);
  // Reads the id of the row just picked instead of fixing it here. An empty id would make the
  // expected target meaningless, hence the ASSERT.
  const QString group = filters().mercadological(0).values().value(1);
  ASSERT_FALSE(group.isEmpty());
  // The parameters have a fixed order that does not depend on the clicks: the group was picked
  // last and still comes right after the page size.
  ASSERT_TRUE(
      pageRequested("/api/monitor/products?page=0&pageSize=50&groupId=" + group.toUtf8() +
                    "&includeInactive=true&hideDoNotSend=true&lc224=active&taxChanged=pis_cofins"
                    "&activityPeriod=7d"));
  settle();
  EXPECT_EQ(filters().lc224().dropdown()->value(), u"active"_s);
  EXPECT_EQ(filters().taxChanged().dropdown()->value(), u"pis_cofins"_s);
  EXPECT_EQ(filters().activityPeriod().dropdown()->value(), u"7d"_s);
  EXPECT_EQ(filters().mercadological(0).shownValue(), group);
}

TEST_F(ProductsViewTest, TheBulkBarTicksThePageAndMarksTheTickedOnesOneWriteEach) {
  open();
  ProductBulkActions& bulk = panel().bulkActions();
  QTest::mouseClick(&bulk.pageTick(), Qt::LeftButton);
  QCoreApplication::processEvents();
  int active = 0;
  // Adds one for each active product, since inactive ones cannot be ticked. The check that follows
  // keeps the test from passing with nothing selected.
  for (const ProductIntegration& product : model().products()) active += product.activeInTrelmo;
  ASSERT_GT(active, 0);
  EXPECT_EQ(model().selectedProductKeys().size(), active);
  EXPECT_EQ(bulk.countText(), u"%1 selecionados"_s.arg(active));
  EXPECT_EQ(bulk.pageTick().toolTip(), u"Desmarcar pagina"_s);
  EXPECT_TRUE(table().header().ticked());

  // Writes are counted as a difference from this point, so preference writes made earlier do not
  // matter. With N products ticked, exactly N PUT requests must follow.
  const qsizetype writes = app.monitor.requests("PUT", kPreferences).size();
  QTest::mouseClick(&bulk.blockSelected(), Qt::LeftButton);
  // The selection empties when the marking is over, which makes it the signal that the writes can
  // be counted.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model().selectedProductKeys().isEmpty(); }, 10000));
  QCoreApplication::processEvents();
  EXPECT_EQ(app.monitor.requests("PUT", kPreferences).size() - writes, active);
  EXPECT_EQ(bulk.countText(), u"0 selecionados"_s);
  // Goes through all the rows shown, and the index in the message names the one that is not
  // blocked.
  for (int i = 0; i < table().rowCount(); ++i)
    EXPECT_TRUE(model().isBlocked(table().rows().product(i))) << i;
}

TEST_F(ProductsViewTest, AtualizarRunsTheCentralRefreshAndReadsAtualizandoWhileItRuns) {
  open();
  // A validation request stands for one run of the central refresh, so counting them shows whether
  // the click started it exactly once.
  const auto validations = [this] {
    return app.monitor.requests("POST", "/api/monitor/bootstrap/validate").size();
  };
  const qsizetype before = validations();
  const qsizetype optionLoads = app.monitor.requests("GET", kFilters).size();
  // Only the next options request is held. The count taken just before tells that request apart
  // from the one made while the screen opened.
  app.monitor.routeOnce("GET", kFilters, Reply::held(FakeHttpService::json(200, Json::object())));
  delmora::DButton& refresh = view->refreshButton();
  QTest::mouseClick(&refresh, Qt::LeftButton);
  // The chain waits at the options, the step after the central refresh.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return app.monitor.requests("GET", kFilters).size() > optionLoads; }, 10000));
  QCoreApplication::processEvents();
  EXPECT_EQ(refresh.label(), u"Atualizando"_s);
  EXPECT_TRUE(refresh.loading());
  EXPECT_FALSE(refresh.actionable());
  EXPECT_EQ(validations(), before + 1);

  app.monitor.releaseHolds();
  // The toast marks the end of the whole chain; reading the button earlier could still find it
  // busy.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return toastTexts().contains(u"Dados atualizados."_s); }, 10000));
  QCoreApplication::processEvents();
  EXPECT_EQ(refresh.label(), u"Atualizar"_s);
  EXPECT_FALSE(refresh.loading());

  // The report and the Brivex panel stay at hand once the refresh is over.
  EXPECT_TRUE(view->reportButton().actionable());
  QTest::mouseClick(&view->brivexPanelButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.platform.openedUrls.isEmpty(); }, 5000));
  EXPECT_EQ(app.platform.openedUrls.last(), QUrl(QStringLiteral(TOLVARA_BRIVEX_PANEL_URL)));
}

TEST(ProductListBox, TakesWhatThePartsAboveLeaveAndNeverLessThan420) {
  // The expected heights follow from a fixed deduction and a floor: 245 is taken off without
  // indicators and 520 with them. So 900 gives 655 and 1080 gives 560, while 900 with indicators
  // would leave 380 and is raised to 420. The pairs 665/666 and 940/941 sit right where the floor
  // stops applying.
  const struct {
    int available;
    bool indicators;
    int height;
  } cases[] = {
      {900, false, 655}, {900, true, 420}, {1080, true, 560}, {665, false, 420},
      {666, false, 421}, {940, true, 420}, {941, true, 421},  {720, false, 475},
  };
  for (const auto& c : cases)
    EXPECT_EQ(productListBoxHeight(c.available, c.indicators), c.height)
        << c.available << (c.indicators ? " with indicators" : "");
}

TEST_F(ProductsViewTest, TheListBoxFollowsTheRoomShownAndTheIndicatorsToggle) {
  open({1600, 1100});
  // Measured once and used for both states, which also requires that showing the indicators leaves
  // the viewport height unchanged.
  const int room = view->scrollArea().viewport()->height();
  EXPECT_EQ(panel().height(), productListBoxHeight(room, false));
  EXPECT_FALSE(view->indicators().isVisible());
  QTest::mouseClick(&view->indicatorsToggle().button(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(model().showIndicators());
  EXPECT_TRUE(view->indicators().isVisible());
  EXPECT_EQ(panel().height(), productListBoxHeight(room, true));
  window.resize(1600, 800);
  QCoreApplication::processEvents();
  // The viewport is measured again because the resize made the earlier value stale. With at most
  // 800 available and 520 deducted, the box is at its floor of 420.
  EXPECT_EQ(panel().height(), productListBoxHeight(view->scrollArea().viewport()->height(), true));
  // The content never ends above the bottom of the viewport; where the floor makes it taller, the
  // screen scrolls.
  EXPECT_GE(view->scrollArea().widget()->height(), view->scrollArea().viewport()->height());
}

// On a small window the open filters wrap to three lines, more than the rule leaves room for:
// the box grows (the screen scrolls) rather than laying the filters over the tabs.
TEST_F(ProductsViewTest, OpenFiltersThatWrapGrowTheListBoxInsteadOfOverlappingTheTabs) {
  open({960, 720});
  const int rule = productListBoxHeight(view->scrollArea().viewport()->height(), false);
  // With the filters closed the box obeys the rule exactly, so the growth checked later can only
  // come from opening them.
  EXPECT_EQ(panel().height(), rule);
  openFilters();
  QCoreApplication::processEvents();
  ProductFilterRow& row = filters();
  EXPECT_GE(row.height(), row.heightForWidth(row.width()));
  // Both rectangles are compared in the panel's layout. QRect's bottom() is the last pixel inside,
  // so a row that touches the tabs ends one below their top value and still passes.
  EXPECT_LE(row.geometry().bottom(), panel().tabs().geometry().top());
  EXPECT_GT(panel().height(), rule);
  // The growth has to benefit the table too: it keeps at least 120 pixels instead of being
  // squeezed by the filters.
  EXPECT_GE(table().height(), 120);
}

TEST_F(ProductsViewTest, ABranchRefreshRendersInPlaceKeepingFocusAndBothScrolls) {
  open({1280, 720});
  openFilters();
  QSignalSpy resets(&table().rows(), &QAbstractItemModel::modelReset);
  QLineEdit* field = filters().search().lineEdit();
  // A widget holds the keyboard focus only in an active window, so without this the focus checks
  // would fail for reasons unrelated to the refresh.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  field->setFocus();
  ASSERT_TRUE(field->hasFocus());
  QScrollBar* screenBar = view->scrollArea().verticalScrollBar();
  // Without room to scroll the value would stay at zero, and the later comparison would prove
  // nothing.
  ASSERT_GT(screenBar->maximum(), 0);
  // At the very end of its range the bar reacts to the smallest loss of content height, because
  // its value would be clamped.
  screenBar->setValue(screenBar->maximum());
  table().verticalBar().setValue(200);
  table().horizontalBar().setValue(60);
  const int screenAt = screenBar->value();

  // Branch 4 is new and others are gone, so the selector really has to change while the rest of
  // the screen stays put.
  app.monitor.setBranches(Json::parse(R"([
      {"id": "1", "name": "Matriz Centro", "tokenAlias": "k1", "enabled": true},
      {"id": "4", "name": "Filial Nova", "tokenAlias": "k4", "enabled": true}])"));
  ASSERT_TRUE(QCoro::waitFor(state->refreshMonitorData()).ok());
  // The refresh being complete does not mean the selector has been rendered, so its labels are
  // awaited: the fixed "all companies" item first, then the branches in the order of the reply.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QStringList labels;
        for (const auto& item : view->companySelector().dropdown().dropdown()->items())
          labels << item.label;
        return labels == QStringList{u"Todas as empresas"_s, u"Matriz Centro"_s, u"Filial Nova"_s};
      },
      5000));
  EXPECT_EQ(resets.count(), 0);  // the same rows: nothing of the table was made again
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(screenBar->value(), screenAt);
  EXPECT_EQ(table().verticalBar().value(), 200);
  EXPECT_EQ(table().horizontalBar().value(), 60);
}

TEST_F(ProductsViewTest, ARowClickOpensTheHistoryAndTheThinBarShowsWhileAPageLoads) {
  open();
  // An item view receives its mouse events on the viewport, so the click goes there, in the
  // coordinates of the cell rectangle.
  QTest::mouseClick(table().view().viewport(), Qt::LeftButton, {},
                    table().cellRect(0, ProductColumn::Changes).center());
  EXPECT_EQ(history, QStringList{table().rows().product(0).code});

  app.monitor.route("GET", kPage, Reply::held(FakeHttpService::json(200, inactivePage())));
  QTest::mouseClick(&panel().tabs().tab(2), Qt::LeftButton);
  // Once the request is known to be held, the page is certainly still loading and the bar can be
  // checked without racing the reply.
  ASSERT_TRUE(app.monitor.waitForHeld("GET", kPage));
  QCoreApplication::processEvents();
  EXPECT_TRUE(view->loadingBar().isVisible());
  app.monitor.releaseHolds();
  settle();
  EXPECT_FALSE(view->loadingBar().isVisible());
}

// Leaving marks the screen's model left at once: whatever comes back afterwards, refused or
// not, finds nothing to change and nobody to tell.
TEST_F(ProductsViewTest, ALeftScreenIgnoresTheReplyToItsHeldPageAndPreferenceWrite) {
  open();
  const QStringList rows = [this] {
    QStringList codes;
    for (int i = 0; i < table().rowCount(); ++i) codes << table().rows().product(i).code;
    return codes;
  }();
  // A copy, so the comparison after the late replies does not depend on what the table holds by
  // then.
  const ProductIntegration product = table().rows().product(0);
  ASSERT_TRUE(product.activeInTrelmo);
  const bool marked = model().isBlocked(product);
  app.monitor.route("PUT", kPreferences, Reply::held(FakeHttpService::text(500, "recusado")));
  app.monitor.route("GET", kPage, Reply::held(FakeHttpService::json(200, inactivePage())));
  QTest::mouseClick(table().view().viewport(), Qt::LeftButton, {},
                    table().controlRect(0, ProductColumn::Blocked).center());
  QTest::mouseClick(&panel().tabs().tab(3), Qt::LeftButton);
  ASSERT_TRUE(app.monitor.waitForHeld("PUT", kPreferences));
  ASSERT_TRUE(app.monitor.waitForHeld("GET", kPage));
  QCoreApplication::processEvents();
  // The mark flips at the click, while the write is still held. This is the state that must
  // survive the refusal.
  ASSERT_NE(model().isBlocked(product), marked);
  // Any toast found from here on was caused by a late reply.
  app.ui.toasts.clear();

  // The order matters: the model is marked as left before the holds are released, otherwise the
  // replies would reach a screen still in use.
  model().markLeft();
  app.monitor.releaseHolds();
  // Checks that nothing happened would also pass if made too early, so the test first waits for
  // the replies to be delivered and then for the view to paint once more.
  ASSERT_TRUE(repliesDelivered(*app.http));
  ASSERT_TRUE(paintedAfter(*view));
  EXPECT_TRUE(app.ui.toasts.isEmpty()) << toastTexts().join(u'\n').toStdString();
  // The write was answered with 500, yet the mark is not turned back, because a left model no
  // longer reacts to the refusal.
  EXPECT_NE(model().isBlocked(product), marked);
  QStringList shown;
  for (int i = 0; i < table().rowCount(); ++i) shown << table().rows().product(i).code;
  EXPECT_EQ(shown, rows);
}

// The same through the routing: the operator goes to another screen while both are held.
TEST_F(ShellTest, LeavingTheProductsScreenWhileAPageAndAWriteAreHeldShowsNothingAfter) {
  app.monitor.loadScenario(u"products_120"_s);
  app.preferences.values.insert(u"settings_dismissed"_s, true);
  storeLogin();
  open({1600, 900});
  state->navigation().selectView(MonitorView::Products);
  // The pointer becomes null when the view is destroyed, which is how the test notices that the
  // screen is really gone.
  const QPointer<ProductsView> products = bodyAs<ProductsView>();
  ASSERT_TRUE(products);
  // This reference lives only as long as the view, so it must not be used after the navigation to
  // the dashboard.
  ProductsModel& model = products->model();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !model.loadingProducts() && !model.products().isEmpty(); }, 10000));
  QCoreApplication::processEvents();

  app.monitor.route("PUT", kPreferences, Reply::held(FakeHttpService::text(500, "recusado")));
  app.monitor.route("GET", kPage, Reply::held(FakeHttpService::json(200, inactivePage())));
  ProductTable& table = products->listPanel().table();
  QTest::mouseClick(table.view().viewport(), Qt::LeftButton, {},
                    table.controlRect(0, ProductColumn::Blocked).center());
  QTest::mouseClick(&products->listPanel().pagination().next(), Qt::LeftButton);
  ASSERT_TRUE(app.monitor.waitForHeld("PUT", kPreferences));
  ASSERT_TRUE(app.monitor.waitForHeld("GET", kPage));
  app.ui.toasts.clear();

  state->navigation().selectView(MonitorView::Dashboard);
  // The replies are released only after the view has been destroyed, so they come back with no
  // products screen to receive them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return products.isNull(); }, 5000));
  app.monitor.releaseHolds();
  ASSERT_TRUE(repliesDelivered(*app.http));
  // The products view no longer exists, so the wait is for a paint of the shell itself.
  ASSERT_TRUE(paintedAfter(*home));
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(ProductsViewTest, TheIndicatorsToggleOpensTheCardsAndLoadsTheDashboardOnce) {
  open({1600, 1100});
  CollapsibleSectionToggle& toggle = view->indicatorsToggle();
  EXPECT_EQ(toggle.button().label(), u"Mostrar Indicadores"_s);
  EXPECT_EQ(toggle.button().iconName(), delmora::icon::insightsOutlined);
  ProductTaxDashboardPanel& panel = view->companySelector().dashboardPanel();
  // Before any load the panel shows the default subjects.
  EXPECT_EQ(panel.donutCards()[0]->percentText(), u"0%"_s);
  // The second round closes and reopens with the data already loaded. It must look the same as the
  // first, while the request count after the loop stays at one.
  for (int round = 0; round < 2; ++round) {
    QTest::mouseClick(&toggle.button(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model().loadingTaxDashboard(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(toggle.button().label(), u"Ocultar Indicadores"_s);
    EXPECT_EQ(toggle.button().iconName(), delmora::icon::keyboardArrowUpRounded);
    ASSERT_TRUE(view->indicators().isVisible());
    // The count is asserted first because the next line reads the first card.
    ASSERT_EQ(view->indicators().cards().size(), 5);
    EXPECT_EQ(view->indicators().cards()[0]->valueText(), QString::number(model().summary().total));
    // At this width the five cards fit side by side, whereas a 960 wide window pages them.
    EXPECT_FALSE(view->indicators().isPaged());
    QTest::mouseClick(&toggle.button(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->indicators().isVisible());
    EXPECT_EQ(toggle.button().label(), u"Mostrar Indicadores"_s);
  }
  EXPECT_EQ(app.monitor.requests("GET", "/api/monitor/products/tax-dashboard").size(), 1);
  EXPECT_NE(panel.donutCards()[0]->percentText(), u"0%"_s);
  EXPECT_DOUBLE_EQ(panel.contentOpacity(), 1);
}

TEST_F(ProductsViewTest, ChoosingACompanyReloadsThePageAndTheOpenDashboardWithItsId) {
  open({1600, 1100});
  QTest::mouseClick(&view->indicatorsToggle().button(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model().loadingTaxDashboard(); }, 10000));
  // Replaced only after the first dashboard load, so just the reload caused by the company choice
  // is held.
  app.monitor.route("GET", "/api/monitor/products/tax-dashboard",
                    Reply::held(FakeHttpService::json(200, {{"topics", Json::array()}})));
  // Row 0 stands for all companies, so row 2 is the second company, with id "2".
  pick(view->companySelector().dropdown(), 2);
  EXPECT_EQ(model().selectedBranchId(), u"2"_s);
  ASSERT_TRUE(pageRequested("/api/monitor/products?page=0&pageSize=50&branchId=2"));
  // Here hideDoNotSend is sent even when false, while the page request above leaves it out.
  ASSERT_TRUE(app.monitor.waitForRequest([](const FakeHttpService::Request& r) {
    return r.target == "/api/monitor/products/tax-dashboard?hideDoNotSend=false&branchId=2";
  }));
  QCoreApplication::processEvents();
  // Dimmed while its request is held; motion is still here, so at once.
  EXPECT_DOUBLE_EQ(view->companySelector().dashboardPanel().contentOpacity(), 0.62);
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model().loadingTaxDashboard(); }, 10000));
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(view->companySelector().dashboardPanel().contentOpacity(), 1);
  EXPECT_EQ(view->companySelector().dropdown().dropdown()->value(), u"2"_s);
}

TEST_F(ProductsViewTest, TheReportButtonIsBusyWhileTheReportRuns) {
  open();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The answers are queued before the click that asks for them: the period first, then the format,
  // with the folder supplied by the platform fake.
  app.ui.answer(DateRange(QDate(2025, 3, 1), QDate(2025, 3, 5)));
  app.ui.answer(u"pdf"_s);
  app.platform.folders.push_back(folder.path());
  app.monitor.routeOnce("GET", "/api/monitor/products/lc224-report",
                        Reply::held(FakeHttpService::text(200, "%PDF-1.4")));
  QTest::mouseClick(&view->reportButton(), Qt::LeftButton);
  ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/products/lc224-report"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(view->reportButton().loading());
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model().generatingLc224Report(); }, 10000));
  QCoreApplication::processEvents();
  EXPECT_FALSE(view->reportButton().loading());
  // The file name is built from the chosen period: 1 to 5 March 2025 becomes 20250301-20250305.
  // The toast must name the same file.
  EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(u"vendas-lc224-20250301-20250305.pdf"_s)));
  EXPECT_EQ(toastTexts(), QStringList{u"Relatorio salvo em vendas-lc224-20250301-20250305.pdf."_s});
}

// Closing the indicators drops the carousel as the operator sees it: reopened on a narrow
// screen it starts again at the first card, paged by its arrows.
TEST_F(ProductsViewTest, ReopenedIndicatorsStartAgainAtTheFirstCard) {
  open({960, 720});
  CollapsibleSectionToggle& toggle = view->indicatorsToggle();
  QTest::mouseClick(&toggle.button(), Qt::LeftButton);
  QCoreApplication::processEvents();
  ProductChartsCarousel& carousel = view->indicators();
  // The arrows matter only while the cards are paged, so the narrow window has to have produced
  // that mode before they are clicked.
  ASSERT_TRUE(carousel.isPaged());
  QTest::mouseClick(&carousel.nextArrow(), Qt::LeftButton);
  QTest::mouseClick(&carousel.nextArrow(), Qt::LeftButton);
  EXPECT_EQ(carousel.page(), 2);
  QTest::mouseClick(&toggle.button(), Qt::LeftButton);
  QCoreApplication::processEvents();
  QTest::mouseClick(&toggle.button(), Qt::LeftButton);
  QCoreApplication::processEvents();
  // Two clicks had led to page 2. Had the carousel kept its position while hidden, it would still
  // be there.
  EXPECT_EQ(carousel.page(), 0);
  EXPECT_FALSE(carousel.previousArrow().actionable());
  // The page is centred and the card sits 6 pixels inside it. With a width of 900 and a page of
  // 399, half the rest is 250.5, which rounds to 251, so the card starts at 257. Dividing by 2.0
  // keeps that half pixel until the rounding.
  EXPECT_EQ(carousel.cards()[0]->x(), qRound((carousel.width() - carousel.pageWidth()) / 2.0) + 6);
}
