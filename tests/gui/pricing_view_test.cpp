#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/features/common/view/product_filter_dropdown.h"
#include "app/features/pricing/model/pricing_model.h"
#include "app/features/pricing/view/pricing_header_parts.h"
#include "app/features/pricing/view/pricing_returns_grid.h"
#include "app/features/pricing/view/pricing_status_color.h"
#include "app/features/pricing/view/pricing_toolbar.h"
#include "app/features/pricing/view/pricing_view.h"
#include "app/theme/delmora_theme.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/support/app/test_app.h"

// The pricing screen drawn offscreen over the fake backend: the cards, the grid's cells and
// widths, the toolbar's counter and button, a running approval.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

constexpr char kList[] = "/api/monitor/pricing/price-returns";

Json price(qint64 id, const char* status, Json extra = Json::object()) {
  Json p{{"id", id},
         {"branchName", "Filial Centro"},
         {"productCode", "P" + std::to_string(id)},
         {"productDescription", "Produto de teste " + std::to_string(id)},
         {"barcode", "789" + std::to_string(id)},
         {"groupId", "10"},
         {"groupDescription", "Bebidas"},
         {"subgroupId", "101"},
         {"subgroupDescription", "Refrigerantes"},
         {"previousPrice", 10},
         {"releasedPrice", 11},
         {"status", status}};
  for (const auto& [key, value] : extra.items()) p[key] = value;
  return p;
}

class PricingViewTest : public testing::Test {
 protected:
  // The screen in a themed window of `width`, on the fake's current prices.
  PricingView& open(int width = 1700) {
    delmora::Theme theme = AppDelmoraTheme::forBrightness(delmora::Brightness::Light);
    theme.motion = delmora::Motion::still();
    delmora::ThemeScope::install(window, theme);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    view = new PricingView(app.context);
    layout->addWidget(view);
    window.resize(width, 900);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return *view;
  }

  // Waits until the load sequence is over and the screen has drawn it.
  void settle() {
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
          return view->model().nextCheckAt() && !view->model().loading() &&
                 view->countdownPill().text() != u"Nova busca em 05:00"_s;
        },
        10000));
    QApplication::processEvents();
  }

  // Renders queued by the last change have run.
  static void drawn() {
    QApplication::processEvents();
    QApplication::processEvents();
  }

  TestApp app;
  QWidget window;
  PricingView* view = nullptr;
};

}  // namespace

TEST_F(PricingViewTest, TheLoadingCardGivesWayToTheGridWhichStaysDuringAReload) {
  app.monitor.loadScenario(u"pricing_three_statuses"_s);
  app.monitor.routeOnce("GET", kList, Reply::held(FakeHttpService::json(200, Json::array())));
  PricingView& v = open();
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kList));
  drawn();
  EXPECT_FALSE(v.emptyState().isHidden());
  EXPECT_TRUE(v.grid().isHidden());
  EXPECT_EQ(v.emptyState().title(), u"Carregando Pricing"_s);
  EXPECT_EQ(v.emptyState().text(), u"Buscando precos retornados pela Brivex."_s);
  EXPECT_EQ(v.emptyState().iconName(), delmora::icon::syncOutlined);
  EXPECT_EQ(v.countdownPill().text(), u"Nova busca em 05:00"_s);
  EXPECT_TRUE(v.refreshButton().loading());
  app.monitor.releaseHolds();

  // The held reply was empty: the card says so.
  ASSERT_TRUE(QTest::qWaitFor([&] { return v.emptyState().title() == u"Nenhum preco retornado"_s; },
                              10000));
  EXPECT_EQ(v.emptyState().text(),
            u"Quando /precos/listar trouxer itens, eles aparecem aqui "
            u"com o status da aplicacao."_s);
  EXPECT_EQ(v.emptyState().iconName(), delmora::icon::inbox);
  EXPECT_FALSE(v.refreshButton().loading());

  QTest::mouseClick(&v.refreshButton(), Qt::LeftButton);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return v.grid().rowCount() == 6 && !v.grid().isHidden(); }, 10000));
  EXPECT_TRUE(v.emptyState().isHidden());
  EXPECT_EQ(v.statusStrip().awaiting().countText(), u"3"_s);
  EXPECT_EQ(v.statusStrip().applied().countText(), u"2"_s);
  EXPECT_EQ(v.statusStrip().approved().countText(), u"1"_s);
  EXPECT_EQ(v.statusStrip().awaiting().label(), u"Aguardando revisao"_s);

  app.monitor.routeOnce("GET", kList, Reply::held(FakeHttpService::json(200, Json::array())));
  QTest::mouseClick(&v.refreshButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return v.model().loading(); }, 5000));
  drawn();
  EXPECT_FALSE(v.grid().isHidden());
  EXPECT_TRUE(v.emptyState().isHidden());
  EXPECT_TRUE(v.refreshButton().loading());
  app.monitor.releaseHolds();
}

TEST_F(PricingViewTest, TheCellsShowThePriceAsTheOperatorReadsIt) {
  app.monitor.route(
      "GET", "/api/monitor/products/filters",
      FakeHttpService::json(
          200, Json{{"groups", Json::array({Json{{"id", "10"}, {"description", "Bebidas"}}})},
                    {"subgroups", Json::array()}}));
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
  ASSERT_EQ(v.grid().rowCount(), 3);
  drawn();
  // Every row shows: the screen scrolls, never the grid.
  EXPECT_GE(v.grid().height(), 34 + 3 * 42);
  EXPECT_FALSE(v.grid().row(2).visibleRegion().isEmpty());
  const AppDelmoraColors palette = DelmoraThemeContext::delmora(view);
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
  for (const Cell& c : cells) {
    const PricingGridRow& row = v.grid().row(c.row);
    EXPECT_EQ(row.cellText(c.column), c.text)
        << c.row << " " << int(c.column) << " " << c.text.toStdString();
  }
  EXPECT_EQ(v.grid().row(0).cellColor(PricingColumn::Delta), palette.warning);
  EXPECT_EQ(v.grid().row(1).cellColor(PricingColumn::Delta), palette.textMuted);
  EXPECT_EQ(v.grid().row(2).cellColor(PricingColumn::Delta), palette.success);
  // A pressed text becomes selectable where it stands, whole, in its own colour.
  PricingGridRow& first = v.grid().row(0);
  EXPECT_EQ(first.selectableCell(), nullptr);
  QTest::mousePress(&first, Qt::LeftButton, {}, QPoint(kPricingGridPadding + 42 + 20, 21));
  QTest::mouseRelease(&first, Qt::LeftButton, {}, QPoint(kPricingGridPadding + 42 + 20, 21));
  ASSERT_NE(first.selectableCell(), nullptr);
  EXPECT_EQ(first.selectableCell()->text(), u"Produto 123"_s);
  EXPECT_TRUE(first.selectableCell()->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_EQ(first.selectableCell()->palette().color(QPalette::WindowText),
            first.cellColor(PricingColumn::Product));
  EXPECT_TRUE(first.selectableCell()->isVisible());
  // New content puts the painted text back.
  QTest::mouseClick(&first.checkBox(), Qt::LeftButton);
  drawn();
  EXPECT_EQ(first.selectableCell(), nullptr);

  const PricingGridRow& awaiting = v.grid().row(0);
  EXPECT_TRUE(awaiting.checkBox().isEnabled());
  EXPECT_FALSE(awaiting.approveButton().isHidden());
  EXPECT_EQ(awaiting.statusBadge().toolTip(), u"Pendente"_s);
  const PricingGridRow& approved = v.grid().row(1);
  EXPECT_FALSE(approved.checkBox().isEnabled());
  EXPECT_TRUE(approved.approveButton().isHidden());
  EXPECT_EQ(approved.statusBadge().toolTip(), u"Aplicado no ERP"_s);
  EXPECT_EQ(approved.statusBadge().accessibleName(), u"Aplicado no ERP"_s);
  EXPECT_EQ(pricingStatusIndicatorColor(u"approved_manual"_s, palette), palette.success);
  EXPECT_EQ(pricingStatusIndicatorColor(u"applied_automatic"_s, palette), palette.success);
  EXPECT_EQ(pricingStatusIndicatorColor(u"awaiting_review"_s, palette), QColor(0xFF, 0x8A, 0x00));
  EXPECT_EQ(pricingStatusIndicatorColor(u"outro"_s, palette), palette.textSecondary);
  // Odd rows are shaded, even ones not.
  EXPECT_EQ(v.grid().row(0).fill().alpha(), 0);
  EXPECT_GT(v.grid().row(1).fill().alpha(), 0);
  EXPECT_EQ(
      v.grid().header().titles(),
      (QStringList{u"Produto"_s, u"EAN"_s, u"Filial"_s, u"Grupo"_s, u"Subgrupo"_s, u"Anterior"_s,
                   u"Liberado"_s, u"Dif."_s, u"Retornado"_s, u"Status"_s, u"Acao"_s}));
}

TEST_F(PricingViewTest, TheGridKeepsItsWidthAndScrollsSidewaysOnlyWhenNarrower) {
  app.monitor.loadScenario(u"pricing_three_statuses"_s);
  PricingView& v = open();
  settle();
  // The page's margins of 24 on either side come off the window's width.
  const std::pair<int, bool> cases[] = {
      {1200 + 48, true}, {1700 + 48, false}, {1598 + 48, false}, {1597 + 48, true}};
  for (const auto& [window, scrolls] : cases) {
    this->window.resize(window, 900);
    drawn();
    const int room = window - 48;
    EXPECT_EQ(v.grid().width(), room) << window;
    EXPECT_EQ(v.grid().content().width(), std::max(room, kPricingGridMinWidth)) << window;
    EXPECT_EQ(v.grid().showsHorizontalBar(), scrolls) << window;
    EXPECT_EQ(v.grid().horizontalBar().isVisible(), scrolls) << window;
    EXPECT_EQ(v.grid().horizontalBar().maximum() > 0, scrolls) << window;
  }
}

TEST_F(PricingViewTest, TheCounterAndTheBulkButtonFollowTheTicks) {
  app.monitor.loadScenario(u"pricing_three_statuses"_s);
  PricingView& v = open();
  settle();
  EXPECT_EQ(v.toolbar().selectedText(), u"0 selecionado(s)"_s);
  EXPECT_FALSE(v.toolbar().approveButton().actionable());
  EXPECT_FALSE(v.grid().header().checkBox().isChecked());
  EXPECT_EQ(v.toolbar().groupFilter().values(), (QStringList{u"all"_s, u"10"_s, u"20"_s}));

  QTest::mouseClick(&v.grid().row(0).checkBox(), Qt::LeftButton);
  drawn();
  EXPECT_EQ(v.toolbar().selectedText(), u"1 selecionado(s)"_s);
  EXPECT_TRUE(v.toolbar().approveButton().actionable());
  EXPECT_FALSE(v.grid().header().checkBox().isChecked());
  // All three awaiting ticked: the header box shows ticked.
  QTest::mouseClick(&v.grid().row(1).checkBox(), Qt::LeftButton);
  QTest::mouseClick(&v.grid().row(4).checkBox(), Qt::LeftButton);
  drawn();
  EXPECT_TRUE(v.grid().header().checkBox().isChecked());
  EXPECT_EQ(v.toolbar().selectedText(), u"3 selecionado(s)"_s);
  QTest::mouseClick(&v.grid().header().checkBox(), Qt::LeftButton);
  drawn();
  EXPECT_TRUE(v.model().selectedIds().isEmpty());
  EXPECT_FALSE(v.grid().row(0).checkBox().isChecked());
}

TEST_F(PricingViewTest, TheSearchButtonSaysBuscandoWhileTheBackendSearches) {
  app.monitor.loadScenario(u"pricing_three_statuses"_s);
  PricingView& v = open();
  settle();
  delmora::DButton& search = v.searchButton();
  EXPECT_EQ(search.label(), u"Buscar agora"_s);
  app.monitor.routeOnce("POST", "/api/monitor/pricing/price-returns/check-now",
                        Reply::held(FakeHttpService::json(200, Json::object())));
  QTest::mouseClick(&search, Qt::LeftButton);
  ASSERT_TRUE(app.monitor.waitForRequest("POST", "/api/monitor/pricing/price-returns/check-now"));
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
  app.monitor.routeOnce("POST", "/api/monitor/pricing/price-returns/101/approve",
                        Reply::held(FakeHttpService::json(200, Json::object())));
  PricingApproveButton& approve = v.grid().row(0).approveButton();
  EXPECT_EQ(approve.label(), u"Aprovar"_s);
  EXPECT_EQ(approve.toolTip(), u"Aprovar preco"_s);
  QTest::mouseClick(&approve, Qt::LeftButton);
  drawn();
  EXPECT_EQ(approve.label(), u"..."_s);
  EXPECT_TRUE(approve.loading());
  EXPECT_FALSE(approve.actionable());
  EXPECT_EQ(approve.toolTip(), u"Aprovando preco"_s);

  app.monitor.routeOnce("POST", "/api/monitor/pricing/price-returns/approve",
                        Reply::held(FakeHttpService::json(200, Json::object())));
  QTest::mouseClick(&v.grid().row(1).checkBox(), Qt::LeftButton);
  drawn();
  QTest::mouseClick(&v.toolbar().approveButton(), Qt::LeftButton);
  drawn();
  EXPECT_EQ(v.toolbar().approveButton().label(), u"Aprovando"_s);
  EXPECT_TRUE(v.toolbar().approveButton().loading());
  EXPECT_EQ(v.grid().row(1).approveButton().label(), u"..."_s);
  ASSERT_TRUE(app.monitor.waitForRequest("POST", "/api/monitor/pricing/price-returns/approve"));
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return v.model().approvingIds().isEmpty(); }, 10000));
  drawn();
  EXPECT_EQ(v.toolbar().approveButton().label(), u"Aprovar selecionados"_s);
}
