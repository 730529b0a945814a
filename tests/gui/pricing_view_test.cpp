/*
 * Runs the pricing screen against a fake HTTP service and checks what a user would see and what
 * reaches the backend. A test first loads a scenario or sets a list of prices, then opens the
 * screen, waits in settle() for the first load to end, and sends real mouse and key events to the
 * grid, its header and the toolbar. Replies that must stay pending are routed as held before the
 * action that asks for them, so the in-between state can be read, and are let go with
 * releaseHolds(). Model changes reach the widgets in a later render, which is why drawn() stands
 * between an action and the checks on what is displayed.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/features/common/view/product_filter_dropdown.h"
#include "app/features/pricing/model/pricing_model.h"
#include "app/features/pricing/model/pricing_texts.h"
#include "app/features/pricing/view/pricing_countdown_pill.h"
#include "app/features/pricing/view/pricing_grid_delegates.h"
#include "app/features/pricing/view/pricing_returns_grid.h"
#include "app/features/pricing/view/pricing_status_strip.h"
#include "app/features/pricing/view/pricing_toolbar.h"
#include "app/features/pricing/view/pricing_view.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/tick_all_header.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "tests/gui/column_window.h"
#include "tests/gui/render_wait.h"
#include "tests/support/app/test_app.h"

// The pricing screen drawn offscreen over the fake backend: the cards, the grid's cells and
// widths, the toolbar's counter and button, a running approval.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

// The path the screen reads its prices from. A test that must catch the screen mid-load holds the
// GET on this path.
constexpr char kList[] = "/api/monitor/pricing/price-returns";

// Builds one price as the backend sends it, with defaults derived from the id: price(3, ...) gets
// the code "P3", the barcode "7893" and the description "Produto de teste 3".
Json price(qint64 id, const char* status, Json extra = Json::object()) {
  Json p{{"id", id},
         {"branchName", "Filial Centro"},
         {"productCode", QString(u"P"_s + QString::number(id)).toStdString()},
         {"productDescription", "Produto de teste " + std::to_string(id)},
         {"barcode", "789" + std::to_string(id)},
         {"groupId", "10"},
         {"groupDescription", "Bebidas"},
         {"subgroupId", "101"},
         {"subgroupDescription", "Refrigerantes"},
         {"previousPrice", 10},
         {"releasedPrice", 11},
         {"status", status}};
  // Assigning by key replaces a default or adds a new field. A null in `extra` is stored as null
  // and does not remove the key, so a test can send a field that is present but null.
  for (const auto& [key, value] : extra.items()) p[key] = value;
  return p;
}

// Holds the fake application, the window and the screen under test. The helpers take model rows,
// turn them into cells or rectangles through the grid, and go through `view`, so they act on
// whichever screen it points at.
class PricingViewTest : public testing::Test {
  // Open to the cases of a table, which act through the fixture.
 public:
  // The screen in a themed window of `width`, on the fake's current prices.
  PricingView& open(int width = 1700) {
    // The window gets the new screen and `view` keeps a plain pointer for the helpers. Routes for
    // the first load must be in place before this call, since opening the screen starts it.
    view = window.showWith(new PricingView(app.context), {width, 900});
    return *view;
  }

  // Waits until the load sequence is over and the screen has drawn it.
  void settle() {
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
          // The pill reads 05:00 while the first load is pending, so any other text shows that the
          // countdown has started and been drawn. The model's state alone would be true before the
          // widgets had caught up.
          return view->model().nextCheckAt() && !view->model().loading() &&
                 view->countdownPill().text() != u"Nova busca em 05:00"_s;
        },
        10000));
    // An ASSERT that fails in a helper returns from the helper, not from the test. The failure is
    // recorded, but the test body goes on with its next line.
    drawn();
  }

  // Renders queued by the last change have run and are drawn.
  void drawn() const { ASSERT_TRUE(paintedAfter(*view)); }

  PricingReturnsGrid& grid() const { return view->grid(); }
  QModelIndex cell(int row, PricingColumn column) const {
    // The enumerator's number serves as the model's column, so the order of PricingColumn has to
    // match the columns of the row model.
    return grid().rows().index(row, int(column));
  }
  QString text(int row, PricingColumn column, int role = Qt::DisplayRole) const {
    return cell(row, column).data(role).toString();
  }
  bool ticked(int row) const {
    // A cell without a check state gives an invalid QVariant, whose toInt() is 0, the value of
    // Qt::Unchecked. Rows without a tick box therefore read as not ticked.
    return cell(row, PricingColumn::Select).data(Qt::CheckStateRole).toInt() == Qt::Checked;
  }
  // An item view receives its mouse events on its viewport, and the rectangles the grid hands out
  // are used in the viewport's coordinates. Clicks are sent here, not to the view itself.
  QWidget& rows() const { return *grid().view().viewport(); }
  void clickTick(int row) {
    QTest::mouseClick(&rows(), Qt::LeftButton, {}, grid().tickRect(row).center());
  }
  // Clicks where the approval button is expected, without asking whether the price can be approved
  // or is already being approved. The tests use that to press a button that must not react.
  void clickApprove(int row) {
    QTest::mouseClick(&rows(), Qt::LeftButton, {}, grid().approveButtonRect(row).center());
  }

  // Members are destroyed in reverse order, so the window goes before the application whose
  // context the screen was built with. Swapping the two declarations would turn that round.
  TestApp app;
  ThemedWindow window;
  PricingView* view = nullptr;
};

}  // namespace

TEST_F(PricingViewTest, TheLoadingCardGivesWayToTheGridWhichStaysDuringAReload) {
  app.monitor.loadScenario(u"pricing_three_statuses"_s);
  // Takes the place of the scenario's list for one request. The first load stays pending and then
  // comes back empty, and the next GET gets the scenario's six prices.
  app.monitor.routeOnce("GET", kList, Reply::held(FakeHttpService::json(200, Json::array())));
  PricingView& v = open();
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kList));
  drawn();
  // isHidden() tells whether the widget itself was hidden, whatever its parents' state, so the
  // pair shows which of the card and the grid the screen has chosen.
  EXPECT_FALSE(v.emptyState().isHidden());
  EXPECT_TRUE(v.grid().isHidden());
  EXPECT_EQ(v.emptyState().title(), u"Carregando Pricing"_s);
  EXPECT_EQ(v.emptyState().message(), u"Buscando precos retornados pela Brivex."_s);
  EXPECT_EQ(v.emptyState().iconName(), delmora::icon::syncOutlined);
  // With no load finished there is no next check to count down to, and the pill shows the full
  // five minutes. settle() relies on this text.
  EXPECT_EQ(v.countdownPill().text(), u"Nova busca em 05:00"_s);
  EXPECT_TRUE(v.refreshButton().loading());
  app.monitor.releaseHolds();

  // The held reply was empty: the card says so.
  ASSERT_TRUE(QTest::qWaitFor([&] { return v.emptyState().title() == u"Nenhum preco retornado"_s; },
                              10000));
  EXPECT_EQ(v.emptyState().message(),
            u"Quando /precos/listar trouxer itens, eles aparecem aqui "
            u"com o status da aplicacao."_s);
  EXPECT_EQ(v.emptyState().iconName(), delmora::icon::inbox);
  EXPECT_FALSE(v.refreshButton().loading());

  // The one-off empty reply is used up, so this refresh receives the scenario's prices: three
  // awaiting, two applied and one approved, which make the six rows waited for below.
  QTest::mouseClick(&v.refreshButton(), Qt::LeftButton);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return v.grid().rowCount() == 6 && !v.grid().isHidden(); }, 10000));
  EXPECT_TRUE(v.emptyState().isHidden());
  EXPECT_EQ(v.statusStrip().awaiting().countText(), u"3"_s);
  EXPECT_EQ(v.statusStrip().applied().countText(), u"2"_s);
  EXPECT_EQ(v.statusStrip().approved().countText(), u"1"_s);
  EXPECT_EQ(v.statusStrip().awaiting().label(), u"Aguardando revisao"_s);

  // A second pending load, this time with rows on the screen. The grid has to stay while it runs,
  // and the loading card must not come back.
  app.monitor.routeOnce("GET", kList, Reply::held(FakeHttpService::json(200, Json::array())));
  QTest::mouseClick(&v.refreshButton(), Qt::LeftButton);
  // Waits for the model to be loading before drawing. Checked earlier, the grid would be visible
  // simply because the reload had not begun.
  ASSERT_TRUE(QTest::qWaitFor([&] { return v.model().loading(); }, 5000));
  drawn();
  EXPECT_FALSE(v.grid().isHidden());
  EXPECT_TRUE(v.emptyState().isHidden());
  EXPECT_TRUE(v.refreshButton().loading());
  app.monitor.releaseHolds();
}

TEST_F(PricingViewTest, TheCellsShowThePriceAsTheOperatorReadsIt) {
  // The filters know the group 10 by its name and know no subgroup. That gives the second price
  // one id that can be turned into a name and one that cannot.
  app.monitor.route(
      "GET", "/api/monitor/products/filters",
      FakeHttpService::json(
          200, Json{{"groups", Json::array({Json{{"id", "10"}, {"description", "Bebidas"}}})},
                    {"subgroups", Json::array()}}));
  // Three prices, one for each way a value can be missing or change: an empty description with a
  // code, both of them null, and a previous price sent as text with a decimal comma. Their
  // differences are 12.5 - 10 = 2.5, 5 - 5 = 0 and 8.4 - 9.9 = -1.5.
  app.monitor.setPriceReturns(Json::array({
      price(1, "awaiting_review",
            {{"productDescription", ""},
             {"productCode", "123"},
             {"previousPrice", 10},
             {"releasedPrice", 12.5},
             {"returnedAt", "2025-03-05T08:02:00Z"}}),
      price(2, "approved_manual",
            {{"productDescription", nullptr},
             {"productCode", nullptr},
             {"groupDescription", "10"},
             {"subgroupId", "909"},
             {"subgroupDescription", "909"},
             {"previousPrice", 5},
             {"releasedPrice", 5}}),
      price(3, "applied_automatic",
            {{"groupId", ""},
             {"groupDescription", ""},
             {"barcode", ""},
             {"previousPrice", "9,90"},
             {"releasedPrice", 8.4}}),
  }));
  PricingView& v = open();
  settle();
  // An ASSERT, because the checks below read rows 0 to 2 and mean nothing with fewer.
  ASSERT_EQ(v.grid().rowCount(), 3);
  drawn();
  // The grid fills the page and shows every row it has room for.
  EXPECT_TRUE(
      v.grid().view().viewport()->rect().contains(v.grid().cellRect(2, PricingColumn::Product)));
  const AppDelmoraColors palette = DelmoraThemeContext::delmora(view);
  // Expected texts by row and column. An empty description falls back to "Produto " and the code,
  // and with the code null as well just that prefix and its space remain. A difference of zero
  // shows "-", as a missing date does.
  struct Cell {
    int row;
    PricingColumn column;
    QString text;
  } const cells[] = {
      {0, PricingColumn::Product, u"Produto 123"_s},
      {0, PricingColumn::Previous, u"R$ 10,00"_s},
      {0, PricingColumn::Released, u"R$ 12,50"_s},
      {0, PricingColumn::Delta, u"R$ 2,50"_s},
      {0, PricingColumn::Returned, u"05/03/2025 05:02"_s},  // local time, three hours behind
      {0, PricingColumn::Group, u"Bebidas"_s},
      {1, PricingColumn::Product, u"Produto "_s},
      {1, PricingColumn::Group, u"Bebidas"_s},  // the description repeats the id
      {1, PricingColumn::Subgroup, u"909"_s},   // unknown to the filters: the id
      {1, PricingColumn::Delta, u"-"_s},
      {1, PricingColumn::Returned, u"-"_s},
      {2, PricingColumn::Group, u"-"_s},
      {2, PricingColumn::Ean, u"-"_s},
      {2, PricingColumn::Previous, u"R$ 9,90"_s},
      {2, PricingColumn::Delta, u"R$ -1,50"_s},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(text(c.row, c.column), c.text)
        << c.row << " " << int(c.column) << " " << c.text.toStdString();
  // Asks the delegates' own function for a cell's colour and font, so the checks do not depend on
  // pixels or on how text is smoothed.
  const auto look = [&](int row, PricingColumn column) {
    return pricingCellLook(cell(row, column), &v.grid().view());
  };
  // The colour follows the sign of the difference: the first price rose by 2.50 and warns, the
  // second did not change and is muted, the third fell by 1.50 and takes the success colour.
  EXPECT_EQ(look(0, PricingColumn::Delta).color, palette.warning);
  EXPECT_EQ(look(1, PricingColumn::Delta).color, palette.textMuted);
  EXPECT_EQ(look(2, PricingColumn::Delta).color, palette.success);
  EXPECT_EQ(look(0, PricingColumn::Product).color, palette.textPrimary);
  EXPECT_EQ(look(0, PricingColumn::Ean).color, palette.textSecondary);
  EXPECT_GT(look(0, PricingColumn::Product).font.weight(),
            look(0, PricingColumn::Ean).font.weight());

  // Awaiting review: a usable tick and a button; applied: neither, and its dot says so.
  EXPECT_TRUE(cell(0, PricingColumn::Select).flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(text(0, PricingColumn::Action), u"Aprovar"_s);
  EXPECT_EQ(text(0, PricingColumn::Action, Qt::ToolTipRole), u"Aprovar preco"_s);
  EXPECT_EQ(text(0, PricingColumn::Status, Qt::ToolTipRole), u"Pendente"_s);
  EXPECT_FALSE(cell(1, PricingColumn::Select).flags() & Qt::ItemIsUserCheckable);
  // Qt compares a null and an empty string as equal, so this holds whether the model returns no
  // value or an empty text.
  EXPECT_EQ(text(1, PricingColumn::Action), QString());
  EXPECT_EQ(text(1, PricingColumn::Status, Qt::ToolTipRole), u"Aplicado no ERP"_s);
  // Reaches the cells the way a screen reader does. Both pointers are asserted before use, as a
  // view without a table interface would otherwise crash the test.
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&v.grid().view());
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->tableInterface(), nullptr);
  // A cell is named by its column and reads as its value what it shows.
  QAccessibleInterface* status = table->tableInterface()->cellAt(1, int(PricingColumn::Status));
  EXPECT_EQ(status->text(QAccessible::Name), u"Status"_s);
  EXPECT_EQ(status->text(QAccessible::Value), u"Aplicado no ERP"_s);
  EXPECT_EQ(table->tableInterface()->cellAt(0, int(PricingColumn::Select))->text(QAccessible::Name),
            u"Selecionar Produto 123"_s);
  EXPECT_EQ(toneColor(pricingStatusTone(u"approved_manual"_s), view), palette.success);
  EXPECT_EQ(toneColor(pricingStatusTone(u"applied_automatic"_s), view), palette.success);
  EXPECT_EQ(toneColor(pricingStatusTone(u"awaiting_review"_s), view), QColor(0xFF, 0x8A, 0x00));
  // A status that is none of the known ones gets the secondary text colour, so an unexpected value
  // from the backend still has a tone.
  EXPECT_EQ(toneColor(pricingStatusTone(u"outro"_s), view), palette.textSecondary);
  // Odd rows are shaded, even ones not.
  EXPECT_EQ(pricingRowLook(cell(0, PricingColumn::Product), {}, &v.grid().view()).fill.alpha(), 0);
  EXPECT_GT(pricingRowLook(cell(1, PricingColumn::Product), {}, &v.grid().view()).fill.alpha(), 0);
  // Eleven titles, none of them for the tick column. The copied rows below have the same eleven
  // fields in the same order.
  EXPECT_EQ(v.grid().titles(), (QStringList{u"Produto"_s, u"EAN"_s, u"Filial"_s, u"Grupo"_s,
                                            u"Subgrupo"_s, u"Anterior"_s, u"Liberado"_s, u"Dif."_s,
                                            u"Retornado"_s, u"Status"_s, u"Acao"_s}));

  // Two rows selected copy as typed, tab-separated.
  v.grid().view().setFocus();
  // The EAN cell has neither a tick box nor a button, so these clicks just select. The second is
  // made with Ctrl to add row 2 to row 0 and leave row 1 out.
  QTest::mouseClick(&rows(), Qt::LeftButton, {}, v.grid().cellRect(0, PricingColumn::Ean).center());
  QTest::mouseClick(&rows(), Qt::LeftButton, Qt::ControlModifier,
                    v.grid().cellRect(2, PricingColumn::Ean).center());
  QTest::keyClick(&v.grid().view(), Qt::Key_C, Qt::ControlModifier);
  // Copied text is what the cells show: formatted prices, "-" for missing values, and the status
  // in words. The applied price has no action text, so its line ends in a tab, and no line break
  // follows the last row.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            u"Produto 123\t7891\tFilial Centro\tBebidas\tRefrigerantes\tR$ 10,00\tR$ 12,50\t"_s
            u"R$ 2,50\t05/03/2025 05:02\tPendente\tAprovar\n"_s
            u"Produto de teste 3\t-\tFilial Centro\t-\tRefrigerantes\tR$ 9,90\tR$ 8,40\t"_s
            u"R$ -1,50\t-\tAplicado no ERP\t"_s);
}

TEST_F(PricingViewTest, TheGridKeepsItsWidthAndScrollsSidewaysOnlyWhenNarrower) {
  app.monitor.loadScenario(u"pricing_three_statuses"_s);
  PricingView& v = open();
  settle();
  // The page's margins of 24 on either side come off the window's width.
  // The rows' own bar, always shown, takes its width off the room for the columns.
  const int bar = v.grid().verticalBar().width();
  // Each width is the room wanted for the columns plus the margins and the bar. 1598 fits and 1597
  // does not, which pins the grid's least width to the pixel. The repeated 1700 checks that the
  // sideways bar leaves again after a narrow window.
  const std::pair<int, bool> cases[] = {{1200 + 48 + bar, true},
                                        {1700 + 48 + bar, false},
                                        {1598 + 48 + bar, false},
                                        {1597 + 48 + bar, true},
                                        {1700 + 48 + bar, false}};
  for (const auto& [window, scrolls] : cases) {
    // The loop's `window` is a width and hides the fixture's member, hence `this->`.
    this->window.resize(window, 900);
    drawn();
    // For the first case this gives 1200. The columns then keep their least width of 1598, so 398
    // pixels have to be scrolled.
    const int room = window - 48 - bar;
    EXPECT_EQ(v.grid().width(), room + bar) << window;
    EXPECT_EQ(v.grid().contentWidth(), std::max(room, kPricingGridMinWidth)) << window;
    EXPECT_EQ(v.grid().showsHorizontalBar(), scrolls) << window;
    EXPECT_EQ(v.grid().horizontalBar().isVisible(), scrolls) << window;
    // The bar's range is checked besides its visibility: a bar on show with nothing to scroll, or
    // a range left behind under a hidden bar, would fail here.
    EXPECT_EQ(v.grid().horizontalBar().maximum() > 0, scrolls) << window;
  }
}

TEST_F(PricingViewTest, TheCounterAndTheBulkButtonFollowTheTicks) {
  app.monitor.loadScenario(u"pricing_three_statuses"_s);
  PricingView& v = open();
  settle();
  EXPECT_EQ(v.toolbar().selectedText(), u"0 selecionado(s)"_s);
  EXPECT_FALSE(v.toolbar().approveButton().actionable());
  EXPECT_FALSE(v.grid().header().ticked());
  // "all" comes first as the choice that filters nothing, followed by the ids of the groups.
  EXPECT_EQ(v.toolbar().groupFilter().values(), (QStringList{u"all"_s, u"10"_s, u"20"_s}));

  // Row 0 is one of three prices awaiting review, in rows 0, 1 and 4. One tick is enough for the
  // bulk button, but not for the header box.
  clickTick(0);
  drawn();
  EXPECT_EQ(v.toolbar().selectedText(), u"1 selecionado(s)"_s);
  EXPECT_TRUE(v.toolbar().approveButton().actionable());
  EXPECT_FALSE(v.grid().header().ticked());
  EXPECT_TRUE(ticked(0));
  // All three awaiting ticked: the header box shows ticked.
  clickTick(1);
  clickTick(4);
  drawn();
  EXPECT_TRUE(v.grid().header().ticked());
  EXPECT_EQ(v.toolbar().selectedText(), u"3 selecionado(s)"_s);
  // The header box is ticked at this point, so clicking it clears all the ticks. A header is an
  // item view too, and its clicks go to its viewport.
  QTest::mouseClick(v.grid().header().viewport(), Qt::LeftButton, {},
                    v.grid().header().tickRect().center());
  drawn();
  EXPECT_TRUE(v.model().selectedIds().isEmpty());
  EXPECT_FALSE(ticked(0));
}

TEST_F(PricingViewTest, TheSearchButtonSaysBuscandoWhileTheBackendSearches) {
  app.monitor.loadScenario(u"pricing_three_statuses"_s);
  PricingView& v = open();
  settle();
  delmora::DButton& search = v.searchButton();
  EXPECT_EQ(search.label(), u"Buscar agora"_s);
  // Held, so that the search lasts until the test lets it go. With an immediate reply the button
  // could be back to its first label before it was read.
  app.monitor.routeOnce("POST", "/api/monitor/pricing/price-returns/check-now",
                        Reply::held(FakeHttpService::json(200, Json::object())));
  QTest::mouseClick(&search, Qt::LeftButton);
  ASSERT_TRUE(app.monitor.waitForRequest("POST", "/api/monitor/pricing/price-returns/check-now"));
  // The request can reach the fake before the button is drawn again, so the label is waited for
  // and not read at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return search.label() == u"Buscando"_s; }, 5000));
  EXPECT_TRUE(search.loading());
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return search.label() == u"Buscar agora"_s; }, 10000));
  EXPECT_FALSE(search.loading());
}

TEST_F(PricingViewTest, ARunningApprovalShowsOnItsRowAndTheBulkButton) {
  app.monitor.loadScenario(u"pricing_three_statuses"_s);
  PricingView& v = open();
  settle();
  // Price 101 is in row 0. Holding its approval keeps the row in its running state for the checks
  // that follow.
  app.monitor.routeOnce("POST", "/api/monitor/pricing/price-returns/101/approve",
                        Reply::held(FakeHttpService::json(200, Json::object())));
  EXPECT_EQ(text(0, PricingColumn::Action), u"Aprovar"_s);
  clickApprove(0);
  drawn();
  EXPECT_EQ(text(0, PricingColumn::Action), u"..."_s);
  // The role gives the running state as a value of its own, so that code drawing the cell need not
  // compare its text with "...".
  EXPECT_TRUE(cell(0, PricingColumn::Action).data(PriceReturnRows::ApprovingRole).toBool());
  EXPECT_EQ(text(0, PricingColumn::Action, Qt::ToolTipRole), u"Aprovando preco"_s);
  ASSERT_TRUE(app.monitor.waitForRequest("POST", "/api/monitor/pricing/price-returns/101/approve"));
  // A running approval takes no second press: none has come by the time the bulk approval, sent
  // after it, has.
  clickApprove(0);
  drawn();

  // The bulk approval has a path of its own, without an id. It can therefore be held and counted
  // apart from the approval of price 101.
  app.monitor.routeOnce("POST", "/api/monitor/pricing/price-returns/approve",
                        Reply::held(FakeHttpService::json(200, Json::object())));
  // Ticks one price, 102, so the bulk approval covers row 1 while row 0 is still being approved on
  // its own.
  clickTick(1);
  drawn();
  QTest::mouseClick(&v.toolbar().approveButton(), Qt::LeftButton);
  drawn();
  EXPECT_EQ(v.toolbar().approveButton().label(), u"Aprovando"_s);
  EXPECT_TRUE(v.toolbar().approveButton().loading());
  EXPECT_EQ(text(1, PricingColumn::Action), u"..."_s);
  ASSERT_TRUE(app.monitor.waitForRequest("POST", "/api/monitor/pricing/price-returns/approve"));
  // The bulk request was sent after the second press on row 0 and has arrived. A repeated approval
  // of 101 would be in the list by now.
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/pricing/price-returns/101/approve").size(),
            1);
  app.monitor.releaseHolds();
  // One release answers both approvals. The button gets its usual label back once no id is left
  // under approval.
  ASSERT_TRUE(QTest::qWaitFor([&] { return v.model().approvingIds().isEmpty(); }, 10000));
  drawn();
  EXPECT_EQ(v.toolbar().approveButton().label(), u"Aprovar selecionados"_s);
}

// What each key and click does on the six prices, the first current: what reaches the screen
// state (ticks, approvals asked of the backend) and which row ends current. Prices 101, 102 and
// 105 await review; 103 was applied.
TEST_F(PricingViewTest, KeysAndClicksReachTheirPriceAndOnlyTheirOwnAction) {
  // Each case starts with row 0 current and names the ticks, the approvals and the current row
  // expected after `act`. The functions receive the fixture as an argument, which is why its
  // helpers are public.
  const struct {
    const char* name;
    std::function<void(PricingViewTest&)> act;
    QSet<qint64> ticked;
    QStringList approved;
    int current;
  } cases[] = {
      {"Space ticks the current price",
       [](PricingViewTest& t) { QTest::keyClick(&t.grid().view(), Qt::Key_Space); },
       {101},
       {},
       0},
      {"the arrows move the current row; Space on an applied price ticks nothing",
       [](PricingViewTest& t) {
         // Two steps down from row 0 lead to row 2, price 103, which was already applied. Space
         // must neither tick nor approve it, and the row stays current.
         QTest::keyClick(&t.grid().view(), Qt::Key_Down);
         QTest::keyClick(&t.grid().view(), Qt::Key_Down);
         QTest::keyClick(&t.grid().view(), Qt::Key_Space);
       },
       {},
       {},
       2},
      {"Enter approves the current price",
       [](PricingViewTest& t) {
         QTest::keyClick(&t.grid().view(), Qt::Key_Down);
         // Key_Return is the main Enter key and Key_Enter the one on the keypad. This case uses
         // the first and the applied price below the second.
         QTest::keyClick(&t.grid().view(), Qt::Key_Return);
       },
       {},
       {u"102"_s},
       1},
      {"Space on the approval cell approves its price, ticking nothing",
       [](PricingViewTest& t) {
         // Space depends on the current column: on the approval cell it approves, elsewhere on the
         // row it ticks. The current index is set directly to reach that cell.
         t.grid().view().setCurrentIndex(t.cell(1, PricingColumn::Action));
         QTest::keyClick(&t.grid().view(), Qt::Key_Space);
       },
       {},
       {u"102"_s},
       1},
      {"Enter on an applied price approves nothing",
       [](PricingViewTest& t) {
         t.grid().view().setCurrentIndex(t.cell(2, PricingColumn::Product));
         QTest::keyClick(&t.grid().view(), Qt::Key_Enter);
       },
       {},
       {},
       2},
      {"a click on a tick box ticks its price",
       [](PricingViewTest& t) { t.clickTick(4); },
       {105},
       {},
       0},
      {"a click on the button approves its price",
       [](PricingViewTest& t) { t.clickApprove(1); },
       {},
       {u"102"_s},
       0},
      {"a click on the row makes it current and does nothing else",
       [](PricingViewTest& t) {
         // The branch column has no tick box or button, so the click can do no more than move the
         // current row to 3.
         QTest::mouseClick(&t.rows(), Qt::LeftButton, {},
                           t.grid().cellRect(3, PricingColumn::Branch).center());
       },
       {},
       {},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app.monitor.loadScenario(u"pricing_three_statuses"_s);
    // A screen of its own for each case, over the prices as they were.
    ThemedWindow screen;
    // Points the fixture's `view` at this case's screen, so that settle(), cell() and the click
    // helpers work on it and not on the fixture's own window.
    view = screen.showWith(new PricingView(app.context), {1700, 900});
    settle();
    // Price 102 is the one that the cases approve. Its reply is held so the approval is still
    // listed as running when the ids are read below.
    app.monitor.route("POST", "/api/monitor/pricing/price-returns/102/approve",
                      Reply::held(FakeHttpService::json(200, Json::object())));
    // The approvals asked of the backend for each price awaiting review, from the start.
    const auto approvals = [this] {
      // Counts in the fixed order 101, 102, 105. The comparison further down matches the positions
      // to the ids by that order, so both lists must change together.
      QList<qsizetype> counts;
      for (const char* id : {"101", "102", "105"})
        counts << app.monitor
                      .requests("POST",
                                "/api/monitor/pricing/price-returns/" + QByteArray(id) + "/approve")
                      .size();
      return counts;
    };
    // All cases share one fake backend, so earlier approvals may already be in its record.
    // Comparing with the count from before the action leaves just this case's own.
    const QList<qsizetype> before = approvals();
    grid().view().setFocus();
    grid().view().setCurrentIndex(cell(0, PricingColumn::Product));
    c.act(*this);
    drawn();
    EXPECT_EQ(view->model().selectedIds(), c.ticked);
    // Each approval under way is held at the backend before they are counted.
    for (const qint64 id : view->model().approvingIds())
      ASSERT_TRUE(app.monitor.waitForHeld(
          "POST", "/api/monitor/pricing/price-returns/" + QByteArray::number(id) + "/approve"));
    const QList<qsizetype> after = approvals();
    QStringList asked;
    // With counts going from 0, 0, 0 to 0, 1, 0, position 1 has grown and the result is "102". A
    // price approved that the case does not list shows up here too.
    for (int n = 0; n < 3; ++n)
      if (after[n] > before[n]) asked << QStringList{u"101"_s, u"102"_s, u"105"_s}[n];
    EXPECT_EQ(asked, c.approved);
    EXPECT_EQ(grid().view().currentIndex().row(), c.current);
    // Lets the approval finish while its screen still exists, and leaves nothing held for the next
    // case.
    app.monitor.releaseHolds();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model().approvingIds().isEmpty(); }, 10000));
    // Deleted before its window goes out of scope. A QWidget takes itself off its parent when
    // destroyed, so the window does not delete it again.
    delete view;
    view = nullptr;
  }
}

// The prices scroll inside the grid; a reply with the same prices and a narrower window keep
// both positions, and the grid gives way to the empty card and comes back at the top.
TEST_F(PricingViewTest, TheGridKeepsItsScrollAcrossRepliesAndANarrowerWindow) {
  Json prices = Json::array();
  // Eighty rows are more than the window can show, and the statuses alternate: even positions are
  // applied, odd ones await review.
  for (int i = 0; i < 80; ++i)
    prices.push_back(price(500 + i, i % 2 ? "awaiting_review" : "applied_automatic"));
  app.monitor.setPriceReturns(prices);
  // 1400 is below the 1598 the columns need, so the grid scrolls both ways.
  PricingView& v = open(1400);
  settle();
  drawn();
  QScrollBar& down = grid().verticalBar();
  QScrollBar& side = grid().horizontalBar();
  // Both ranges must reach the positions set below. QScrollBar clamps a larger value to its
  // maximum, and the later checks would then compare with a position that was never taken.
  ASSERT_GT(down.maximum(), 400);
  ASSERT_GT(side.maximum(), 100);
  EXPECT_TRUE(down.isVisible());
  down.setValue(400);
  side.setValue(100);

  // Attached after the first load, so the spies count what the reload does and nothing before it.
  QSignalSpy resets(&grid().rows(), &QAbstractItemModel::modelReset);
  QSignalSpy changes(&grid().rows(), &QAbstractItemModel::dataChanged);
  // Runs the event loop until the coroutine is done, so the reply has been applied to the model
  // when the line returns.
  ASSERT_TRUE(QCoro::waitFor(v.model().loadItems()));
  drawn();
  // The same prices must lead to neither a reset nor a changed cell. A reset makes a Qt item view
  // forget its current index and selection, besides putting the scroll position at risk.
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(down.value(), 400);
  EXPECT_EQ(side.value(), 100);

  // A narrower window widens the sideways range, so position 100 remains valid and has no reason
  // to move.
  window.resize(1300, 900);
  drawn();
  EXPECT_EQ(down.value(), 400);
  EXPECT_EQ(side.value(), 100);

  app.monitor.setPriceReturns(Json::array());
  ASSERT_TRUE(QCoro::waitFor(v.model().loadItems()));
  drawn();
  EXPECT_TRUE(v.grid().isHidden());
  EXPECT_FALSE(v.emptyState().isHidden());
  // The same eighty prices again, but after an empty list. They count as a new list, and the old
  // position of 400 must not come back.
  app.monitor.setPriceReturns(prices);
  ASSERT_TRUE(QCoro::waitFor(v.model().loadItems()));
  drawn();
  EXPECT_FALSE(v.grid().isHidden());
  EXPECT_EQ(down.value(), 0);
}
