/*
 * Builds a card with a fixed title over either a grid of painted branch cards or a message.
 * Rendering replaces the whole row model with a row per branch, without a limit, and switches
 * between grid and message. The card delegate reads the same model to paint the cards and to
 * report what they show.
 */
#include "app/features/dashboard/view/branch_health_panel.h"

#include <QVBoxLayout>

#include "app/features/common/health_rows.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/page_list.h"
#include "app/widgets/section_title.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

BranchHealthPanel::BranchHealthPanel(QWidget* parent)
    : QWidget(parent), m_rows(new HealthRows(this)) {
  setObjectName(u"BranchHealthPanel"_s);
  QVBoxLayout& column = SurfaceCard::fill(this);
  const QString title = u"Situacao das filiais"_s;
  column.addWidget(
      new SectionTitle(icon::storefrontOutlined.toString(), title,
                       u"Resumo para acompanhar cada CNPJ sem abrir telas tecnicas."_s));
  m_empty = new InlineEmptyState(
      icon::storefrontOutlined.toString(),
      u"Nenhuma filial real carregada. Valide o Trelmo para iniciar a leitura das empresas."_s);
  column.addWidget(m_empty);
  m_list = new PageList(PageList::Flow::Wrapping);
  m_list->setObjectName(u"BranchStatusCards"_s);
  setUpCardGrid(*m_list, *m_rows, title);
  // The delegate reads texts from m_rows by row number but takes its indexes from the list's
  // model, so the two must agree on the order of rows.
  m_cards = new BranchStatusCardDelegate(*m_rows, m_list);
  m_list->setItemDelegate(m_cards);
  column.addWidget(m_list);
}

void BranchHealthPanel::render(const QList<BranchConfig>& branches, const QDateTime& now) {
  QList<HealthRow> rows;
  rows.reserve(branches.size());
  // The time since the last contact is worded here against `now`, so it stands still until the
  // next render.
  for (const BranchConfig& branch : branches)
    rows.append({branchStatusCardTexts(branch, now), branch.health});
  m_rows->setRows(std::move(rows));
  m_empty->setVisible(branches.isEmpty());
  m_list->setVisible(!branches.isEmpty());
}

bool BranchHealthPanel::showsEmptyState() const {
  // isHidden tells what render chose even while the panel or its window is not on screen;
  // isVisible would then be false in both cases.
  return !m_empty->isHidden();
}

QList<BranchStatusCardShown> BranchHealthPanel::cards() const {
  QList<BranchStatusCardShown> shown;
  for (int row = 0; row < m_rows->rowCount(); ++row) shown << m_cards->shown(row);
  return shown;
}

const QListView& BranchHealthPanel::list() const {
  return *m_list;
}

QRect BranchHealthPanel::cardRect(int row) const {
  return m_cards->cardRect(m_rows->index(row));
}
