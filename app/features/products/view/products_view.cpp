/*
 * Builds the monitored-products screen once and then keeps it in step with its model. Input goes
 * one way and state the other: buttons, selector and list callbacks call the model, and a change
 * in the model or the branch list brings render(), which pushes the current state into the
 * existing widgets. Heights are settled separately in fitHeights(), after a render and when the
 * viewport is resized. Requests to show a product's history come back from the model through a
 * callback given at its construction, where a function set on the view can take the dialog's
 * place.
 */
#include "app/features/products/view/products_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "app/features/common/view/screen_page.h"
#include "app/features/products/model/products_model.h"
#include "app/features/products/view/collapsible_section_toggle.h"
#include "app/features/products/view/product_charts.h"
#include "app/features/products/view/product_charts_carousel.h"
#include "app/features/products/view/product_company_selector.h"
#include "app/features/products/view/product_history_dialog.h"
#include "app/features/products/view/product_list_panel.h"
#include "app/features/products/view/products_screen_parts.h"
#include "app/state/branches/branch_directory.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/section_title.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;
using delmora::DButton;
using delmora::DButtonVariant;

namespace {

// A task that is finished as soon as it is called, for showHistory() to return when a replacement
// has already done the work.
QCoro::Task<> noDialog() {
  co_return;
}

// The list card's controls on the screen's model.
ProductListPanelActions listActions(ProductsModel& m) {
  // The callbacks hold the model by reference, so they may run only while it is alive.
  ProductListPanelActions actions;
  // Filled by position, so the order must follow the struct's fields. The three string filters
  // have the same signature: swapping two of them would still compile and would set the wrong
  // filter.
  actions.filters = {[&m] { m.clearSearch(); },
                     [&m](bool include) { m.setIncludeInactiveProducts(include); },
                     [&m](bool hide) { m.setHideDoNotSendProducts(hide); },
                     [&m](const QString& v) { m.setLc224Filter(v); },
                     [&m](const QString& v) { m.setTaxChangedFilter(v); },
                     [&m](const QString& v) { m.setActivityPeriodFilter(v); },
                     [&m](const QString& level, const QString& optionId) {
                       m.setMercadologicalFilter(level, optionId);
                     }};
  // By position as well: the tick and the do-not-send callbacks take the same arguments and must
  // not change places.
  actions.table.row = {[&m](const ProductIntegration& product, bool ticked) {
                         m.toggleProductSelection(product, ticked);
                       },
                       [&m](const ProductIntegration& product, bool doNotSend) {
                         m.setProductBlocked(product, doNotSend);
                       },
                       [&m](const ProductIntegration& product) { m.showProductHistory(product); }};
  actions.table.selectAllVisible = [&m](bool ticked) { m.selectAllVisibleProducts(ticked); };
  actions.toggleFilters = [&m] { m.toggleProductFilters(); };
  actions.selectTab = [&m](int tab) { m.selectTab(tab); };
  // Passes the model's result back to the panel, unlike the callbacks around it, which drop
  // theirs.
  actions.setSelectedBlocked = [&m](bool doNotSend) {
    return m.setSelectedProductsBlocked(doNotSend);
  };
  actions.goToPage = [&m](qint64 page) { m.goToPage(page); };
  return actions;
}

}  // namespace

// The model comes first because the list's callbacks and search controller are taken from it. The
// history callback captures the context by reference, so the context must outlive the model's use
// of it. Since it goes through showHistory(), a replacement set after construction still counts.
ProductsView::ProductsView(AppContext& context, const BranchDirectory& branches,
                           RefreshMonitorData refreshMonitorData, QWidget* parent)
    : ScreenView(parent),
      m_branches(branches),
      m_model(new ProductsModel(context, branches, std::move(refreshMonitorData),
                                {[this, &context](ProductIntegration product, QString period) {
                                  return showHistory(context, std::move(product),
                                                     std::move(period));
                                }},
                                this)),
      m_scroll(nullptr),
      m_content(nullptr) {
  setObjectName(u"ProductsView"_s);
  const ScreenPage page(this, {24, 24, 14, 14, 20});
  m_scroll = page.scroll;
  m_content = m_scroll->widget();
  // The viewport is watched, not the view, because fitHeights() measures the viewport, which is
  // the room left inside the scroll area.
  m_scroll->viewport()->installEventFilter(this);
  QVBoxLayout* column = page.column;

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  header->addWidget(new SectionHeader(u"Produtos monitorados"_s,
                                      u"Lista do que foi enviado, do que voltou da Brivex, do que "
                                      u"foi tratado e do que falhou."_s),
                    1);
  m_report = new DButton(u"Relatorio LC 224"_s, DButtonVariant::Text);
  m_report->setIconName(icon::downloadRounded);
  m_report->setAction([this] { return m_model->generateLc224Report(); });
  m_refresh = new DButton(u"Atualizar"_s, DButtonVariant::Filled);
  m_refresh->setIconName(icon::refreshRounded);
  m_refresh->setAction([this] { return m_model->refreshData(); });
  m_brivexPanel = new DButton(u"Painel Brivex"_s, DButtonVariant::Text);
  m_brivexPanel->setIconName(icon::openInNewRounded);
  // Plain: the browser opening is not worth a busy button.
  m_brivexPanel->setAction([this] { m_model->openBrivexPanel(); });
  for (DButton* button : {m_report, m_refresh, m_brivexPanel})
    header->addWidget(button, 0, Qt::AlignTop);
  column->addLayout(header);

  m_company = new ProductCompanySelector([this](QString id) { m_model->selectBranch(id); });
  column->addWidget(m_company);
  m_indicatorsToggle =
      new CollapsibleSectionToggle(false, icon::insightsOutlined.toString(), u"Indicadores"_s,
                                   [this] { m_model->toggleProductIndicators(); });
  column->addWidget(m_indicatorsToggle, 0, Qt::AlignLeft);
  m_indicators = new ProductChartsCarousel;
  column->addWidget(m_indicators);

  m_loading =
      new InlineLoadingState(u"Carregando produtos monitorados"_s, InlineLoadingLook::styleBar(3));
  // Its line keeps its place while hidden, so the list does not jump at every load.
  QSizePolicy keep = m_loading->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  m_loading->setSizePolicy(keep);
  column->addWidget(m_loading);

  m_panel = new ProductListPanel(listActions(*m_model), m_model->searchController());
  column->addWidget(m_panel);
  // Takes up spare height below the fixed-height list, so the sections above are not pulled apart
  // when the content is stretched to the viewport.
  column->addStretch(1);

  // Connected before start(), so a change made while starting is rendered too; the render() at the
  // end draws the first state even if nothing changed.
  renderOn(m_model, &StatePart::changed);
  // The company selector reads the branches straight from the directory, so their changes need a
  // render of their own.
  renderOn(&branches, &StatePart::changed);
  m_model->start();
  render();
}

// Read when a history is opened, so it may be set at any time; an empty function brings the dialog
// back.
void ProductsView::setShowProductHistory(std::function<void(const ProductIntegration&)> show) {
  m_showHistory = std::move(show);
}

// Not a coroutine itself: the replacement runs before this returns, and otherwise the dialog's own
// task is handed on. A replacement receives the product but not the activity period.
QCoro::Task<> ProductsView::showHistory(AppContext& context, ProductIntegration product,
                                        QString activityPeriod) {
  if (m_showHistory) {
    m_showHistory(product);
    return noDialog();
  }
  // The window's size stands in when no screen is set or known.
  return showProductHistory(this, context, std::move(product), std::move(activityPeriod),
                            screenSize().value_or(window()->size()));
}

void ProductsView::setScreenSize(std::optional<QSize> screen) {
  m_screen = screen;
  // The list is the one part drawn from the screen size; the history asks for it when it opens.
  renderList();
}

std::optional<QSize> ProductsView::screenSize() const {
  // A size that was set wins over the real screen, whose full geometry is used, not just the part
  // free of system bars.
  if (m_screen) return m_screen;
  if (const QScreen* shown = screen()) return shown->geometry().size();
  return std::nullopt;
}

// Safe to repeat, as it sets state and adds no widgets. The list is rendered before fitHeights(),
// which asks the panel for a minimum height that depends on its open filters.
void ProductsView::render() {
  const ProductsModel& m = *m_model;
  m_report->setLoading(m.generatingLc224Report());
  m_refresh->setLabel(m.refreshing() ? u"Atualizando"_s : u"Atualizar"_s);
  m_refresh->setLoading(m.refreshing());
  m_company->render(m_branches.branches(), m.summary().total, m.selectedBranchId(),
                    m.taxDashboard(), m.loadingTaxDashboard());
  m_indicatorsToggle->setExpanded(m.showIndicators());
  // Closed, the carousel is gone as far as the operator can tell: opened again, it starts over.
  if (m.showIndicators() && m_indicators->isHidden()) m_indicators->reset();
  // Has to follow the check above, which relies on the old hidden state to tell a fresh opening
  // from another render while open.
  m_indicators->setVisible(m.showIndicators());
  // The charts are built from the summary only while they can be seen.
  if (m.showIndicators()) m_indicators->setCharts(buildProductChartsFromSummary(m.summary()));
  m_loading->setVisible(m.loadingProducts());
  renderList();
  fitHeights();
}

void ProductsView::renderList() {
  const ProductsModel& m = *m_model;
  // Filled by position, in the order of the panel's render data.
  m_panel->render({{m.filters(), m.filterOptions()},
                   m.showFilters(),
                   m.summary(),
                   m.products(),
                   m.selectedProductKeys(),
                   m.blockedProductKeys(),
                   m.totalItems(),
                   m.shownPage(),
                   screenSize()});
}

// Depends on both the viewport and the model's state, so a change in either must lead here. With a
// viewport 900 high and the indicators closed the rule gives 655; a panel that needs 700 at this
// width gets 700, and the page scrolls for the rest.
void ProductsView::fitHeights() {
  const int viewport = m_scroll->viewport()->height();
  // A viewport without height yet counts as 720, which gives a list of 475 with the indicators
  // closed.
  const int available = viewport > 0 ? viewport : kProductsUnboundedHeight;
  m_content->setMinimumHeight(available);
  // The rule's height, unless the open filters need more to leave the table a few rows.
  const int width = m_scroll->viewport()->width() - m_content->layout()->contentsMargins().left() -
                    m_content->layout()->contentsMargins().right();
  m_panel->setFixedHeight(std::max(productListBoxHeight(available, m_model->showIndicators()),
                                   m_panel->minimumHeightForWidth(width)));
}

// Only looks on: the event still goes to the base class, whose answer decides whether it is
// consumed.
bool ProductsView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) fitHeights();
  return ScreenView::eventFilter(watched, event);
}
