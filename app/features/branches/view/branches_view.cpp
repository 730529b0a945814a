/*
 * Shows the branches as a column of cards in a scrolling page, or a notice when there are none.
 * The constructor builds the fixed parts once and ties render to the directory's change signal;
 * render then rereads the directory and matches cards and notice to it.
 */
#include "app/features/branches/view/branches_view.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/common/view/branch_cards.h"
#include "app/features/common/view/screen_page.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/section_title.h"
#include "app/widgets/widget_pool.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;

BranchesView::BranchesView(AppContext& context, const BranchDirectory& branches, QWidget* parent)
    : ScreenView(parent), m_context(context), m_branches(branches) {
  setObjectName(u"BranchesView"_s);
  ScreenPage page(this);
  m_scroll = page.scroll;
  page.column->addWidget(
      new SectionHeader(u"Filiais conectadas"_s,
                        u"Cada linha representa um CNPJ do supermercado usando a integracao."_s));
  // A layout of its own keeps cards added later between the title and the notice.
  m_cardColumn = new QVBoxLayout;
  m_cardColumn->setContentsMargins(0, 0, 0, 0);
  m_cardColumn->setSpacing(12);
  page.column->addLayout(m_cardColumn);
  m_empty = new InlineEmptyState(
      delmora::icon::storeOutlined.toString(),
      u"Nenhuma filial real carregada. As empresas serao exibidas apos a leitura do Trelmo."_s);
  page.column->addWidget(m_empty);
  page.column->addStretch(1);
  renderOn(&branches, &StatePart::changed);
  // Fills the page without waiting for a change; it needs m_cardColumn and m_empty, so it comes
  // last.
  render();
}

QList<BranchDetailCard*> BranchesView::cards() const {
  return shownWidgets(m_cards);
}

bool BranchesView::showsEmptyState() const {
  // isHidden reads the notice's own flag, whereas isVisible would be false until the whole window
  // is shown.
  return !m_empty->isHidden();
}

void BranchesView::render() {
  const QList<BranchConfig>& branches = m_branches.branches();
  // Read once so that all cards are set against the same moment.
  const QDateTime now = m_context.clock.now();
  renderPool(m_cards, branches.size(), makeInto<BranchDetailCard>(m_cardColumn),
             [&](BranchDetailCard& card, qsizetype i) { card.setBranch(branches[i], now); });
  m_empty->setVisible(branches.isEmpty());
}
