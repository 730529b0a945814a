#include "app/features/dashboard/view/branch_health_panel.h"

#include <QVBoxLayout>

#include "app/features/common/view/branch_cards.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/surface_card.h"
#include "app/widgets/widget_pool.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

BranchHealthPanel::BranchHealthPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(u"BranchHealthPanel"_s);
  QVBoxLayout& column = SurfaceCard::fill(this);
  column.addWidget(
      new SectionTitle(icon::storefrontOutlined.toString(), u"Situacao das filiais"_s,
                       u"Resumo para acompanhar cada CNPJ sem abrir telas tecnicas."_s));
  m_empty = new InlineEmptyState(
      icon::storefrontOutlined.toString(),
      u"Nenhuma filial real carregada. Valide o Trelmo para iniciar a leitura das empresas."_s);
  column.addWidget(m_empty);
  m_gridHost = new QWidget;
  m_grid = new ColumnsGrid({{900, 3}, {560, 2}}, 12, 12, m_gridHost);
  column.addWidget(m_gridHost);
}

void BranchHealthPanel::render(const QList<BranchConfig>& branches, const QDateTime& now) {
  renderPool(m_cards, branches.size(), makeInto<BranchStatusCard>(m_grid),
             [&](BranchStatusCard& card, qsizetype i) { card.setBranch(branches[i], now); });
  m_empty->setVisible(branches.isEmpty());
  m_gridHost->setVisible(!branches.isEmpty());
}

bool BranchHealthPanel::showsEmptyState() const {
  return !m_empty->isHidden();
}

QList<BranchStatusCard*> BranchHealthPanel::cards() const {
  return shownWidgets(m_cards);
}
