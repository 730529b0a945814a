/*
 * Builds a card whose body is either a grid of painted tiles or a message. Rendering turns the
 * diagnostics into rows of finished texts with a status and puts them in one row model, which the
 * tile delegate reads back to measure, paint and describe a tile. The accessors ask the widgets
 * and the delegate, so they answer for the last render and keep no copy of its input.
 */
#include "app/features/dashboard/view/branch_diagnostic_panel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/features/common/health_rows.h"
#include "app/features/dashboard/model/dashboard_figures.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/page_list.h"
#include "app/widgets/section_title.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

BranchDiagnosticPanel::BranchDiagnosticPanel(QWidget* parent)
    : QWidget(parent), m_rows(new HealthRows(this)) {
  setObjectName(u"BranchDiagnosticPanel"_s);
  QVBoxLayout& column = SurfaceCard::fill(this);
  const QString title = u"Diagnostico por filial"_s;
  m_title = new SectionTitle(icon::factCheckOutlined.toString(), title, QString());
  column.addWidget(m_title);
  m_empty = new InlineEmptyState(
      icon::factCheckOutlined.toString(),
      u"Nenhum diagnostico carregado ainda. Atualize o monitor depois de validar o Trelmo."_s);
  column.addWidget(m_empty);
  m_list = new PageList(PageList::Flow::Wrapping);
  m_list->setObjectName(u"BranchDiagnosticTiles"_s);
  setUpCardGrid(*m_list, *m_rows, title);
  m_tiles = new BranchDiagnosticTileDelegate(*m_rows, m_list);
  m_list->setItemDelegate(m_tiles);
  column.addWidget(m_list);
}

void BranchDiagnosticPanel::render(const QList<BranchDiagnostic>& diagnostics,
                                   const QDateTime& now) {
  m_title->setSubtitle(diagnosticsSubtitle(diagnostics));
  QList<HealthRow> rows;
  // mid stops at the end of a shorter list: 5 diagnostics give 5 rows, 15 give the first 12. The
  // dates are worded against `now` here, so a tile's labels do not age until the next render.
  for (const BranchDiagnostic& diagnostic : diagnostics.mid(0, kMaxTiles))
    rows.append({branchDiagnosticTileTexts(diagnostic, now), diagnostic.status});
  m_rows->setRows(std::move(rows));
  m_empty->setVisible(diagnostics.isEmpty());
  m_list->setVisible(!diagnostics.isEmpty());
}

QString BranchDiagnosticPanel::subtitle() const {
  // The label is found by its object name, so giving it another name would make this return an
  // empty string with no other sign.
  const auto* label = m_title->findChild<QLabel*>(u"sectionTitleSubtitle"_s);
  return label ? label->text() : QString();
}

bool BranchDiagnosticPanel::showsEmptyState() const {
  return !m_empty->isHidden();
}

QList<BranchDiagnosticTileShown> BranchDiagnosticPanel::tiles() const {
  QList<BranchDiagnosticTileShown> shown;
  for (int row = 0; row < m_rows->rowCount(); ++row) shown << m_tiles->shown(row);
  return shown;
}

const QListView& BranchDiagnosticPanel::list() const {
  return *m_list;
}

QRect BranchDiagnosticPanel::tileRect(int row) const {
  return m_tiles->cardRect(m_rows->index(row));
}
