/*
 * Puts the pricing screen together and keeps it in step with its model. `buildTree` creates the
 * widgets once and wires their actions to the model; `render` then reads the model's state afresh
 * and hands it down to the children. Control runs in a circle: an action calls the model, the
 * model reports a change, and the change leads to a new render. The grid and the empty card take
 * turns in the same column, depending on whether there are items.
 */
#include "app/features/pricing/view/pricing_view.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/common/view/screen_page.h"
#include "app/features/pricing/model/pricing_model.h"
#include "app/features/pricing/view/pricing_header_parts.h"
#include "app/features/pricing/view/pricing_returns_grid.h"
#include "app/features/pricing/view/pricing_toolbar.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/section_title.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

PricingView::PricingView(AppContext& context, QWidget* parent)
    : ScreenView(parent), m_model(new PricingModel(context, this)) {
  setObjectName(u"PricingView"_s);
  // The tree comes first because `render` uses widget pointers that only `buildTree` sets.
  // Rendering is connected before the model starts, so a change reported during the start is not
  // missed, and the closing `scheduleRender` draws the first state even if none is reported.
  buildTree();
  renderOn(m_model, &StatePart::changed);
  m_model->start();
  scheduleRender();
}

void PricingView::buildTree() {
  const ScreenPage page(this, {24, 24, 14, 14, 20});
  m_scroll = page.scroll;
  QVBoxLayout* column = page.column;

  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  // The stretch of 1 gives the title the spare width, which pushes the actions to the right edge.
  header->addWidget(
      new SectionTitle(icon::sellOutlined.toString(), u"Pricing"_s,
                       u"Precos liberados pela Brivex e aplicacao por filial destino."_s),
      1);
  m_refresh = delmora::DButton::outlined(icon::refreshRounded, u"Atualizar"_s);
  m_refresh->setObjectName(u"pricingRefresh"_s);
  // Awaiting the load keeps the button's task unfinished until the load is done.
  m_refresh->setAction([this]() -> QCoro::Task<> { co_await m_model->loadItems(); });
  m_pill = new PricingCountdownPill;
  m_search = new delmora::DButton(u"Buscar agora"_s, delmora::DButtonVariant::Filled);
  m_search->setObjectName(u"pricingSearchNow"_s);
  m_search->setIconName(icon::search);
  m_search->setAction([this] { return m_model->searchNow(); });
  // The casts give the braced list a single element type; three different pointer classes would
  // not compile in this loop.
  for (QWidget* action : {static_cast<QWidget*>(m_refresh), static_cast<QWidget*>(m_pill),
                          static_cast<QWidget*>(m_search)})
    header->addWidget(action, 0, Qt::AlignVCenter);
  column->addLayout(header);

  m_statusStrip = new PricingStatusStrip;
  column->addWidget(m_statusStrip);
  m_toolbar = new PricingToolbar({[this](PricingFilterLevel level, const QString& value) {
                                    m_model->setPricingFilter(level, value);
                                  },
                                  [this] { return m_model->approveSelected(); }});
  column->addWidget(m_toolbar);

  // Ticks go to the model by id, while an approval hands over the whole price, taken by value and
  // moved on.
  m_grid = new PricingReturnsGrid(
      {{[this](qint64 id, bool ticked) { m_model->toggleSelected(id, ticked); },
        [this](PricingPriceReturn price) { return m_model->approve(std::move(price)); }},
       [this](bool ticked) { m_model->toggleAllVisible(ticked); }});
  // The grid fills the page's height and scrolls its rows itself; a short window scrolls the
  // page down to a few of them.
  m_grid->setMinimumHeight(kPricingHeaderHeight + 6 * kPricingRowHeight);
  column->addWidget(m_grid, 1);
  // The texts start empty because `showEmpty` sets them according to why there is nothing to list.
  m_empty = new InlineEmptyState(InlineEmptyLook::Card, QString(), QString(), QString());
  m_empty->setObjectName(u"pricingEmptyState"_s);
  column->addWidget(m_empty);
  // With the grid hidden, this spacer can take the spare height below the card; with the grid
  // shown, the grid's stretch of 1 wins over the 0 here.
  column->addStretch(0);
}

void PricingView::render() {
  const PricingModel& m = *m_model;
  m_refresh->setLoading(m.loading());
  m_search->setLoading(m.searching());
  m_search->setLabel(m.searching() ? u"Buscando"_s : u"Buscar agora"_s);
  m_pill->setRemaining(m.remaining());
  m_statusStrip->setCounts(m.counts());

  PricingToolbarInput toolbar;
  toolbar.options = m.filterOptions();
  toolbar.groupId = m.groupId();
  toolbar.subgroupId = m.subgroupId();
  toolbar.selectedCount = m.selectedCount();
  toolbar.approvingSelected = m.approvingSelected();
  toolbar.canApproveSelected = toolbar.selectedCount != 0;
  m_toolbar->render(toolbar);

  // A reload over a listed grid keeps the grid; the cards only stand in for an empty one.
  const bool empty = m.items().isEmpty();
  m_grid->setVisible(!empty);
  m_empty->setVisible(empty);
  // An empty list sends the grid back to its start, so a later list does not open at the scroll
  // position of the former one. The card's words depend on the load: "Carregando Pricing" while it
  // runs, "Nenhum preco retornado" once it is over.
  if (empty) {
    m_grid->startOver();
    if (m.loading())
      showEmpty(icon::syncOutlined.toString(), u"Carregando Pricing"_s,
                u"Buscando precos retornados pela Brivex."_s);
    else
      showEmpty(
          icon::inbox.toString(), u"Nenhum preco retornado"_s,
          u"Quando /precos/listar trouxer itens, eles aparecem aqui com o status da aplicacao."_s);
    // Nothing is handed to the hidden grid; the next render that has items fills it.
    return;
  }
  PricingGridInput grid;
  grid.items = m.items();
  grid.options = m.filterOptions();
  grid.selectedIds = m.selectedIds();
  grid.approvingIds = m.approvingIds();
  grid.allVisibleSelected = m.allVisibleSelected();
  m_grid->render(grid);
}

void PricingView::showEmpty(const QString& icon, const QString& title, const QString& message) {
  m_empty->setIcon(icon);
  m_empty->setTitle(title);
  m_empty->setMessage(message);
}
