/*
 * Shows the returned prices in a table view fed by one row model, with delegates drawing the
 * cells. State comes in through render(), which passes it to the header, the rows and the spinner.
 * Ticks and approvals go out through the given callbacks, and the caller is expected to answer
 * with another render. Approving by button and by keyboard ends in the same guarded method.
 */
#include "app/features/pricing/view/pricing_returns_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "app/features/pricing/view/pricing_grid_delegates.h"
#include "app/widgets/lists/busy_cells_spinner.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_view_setup.h"
#include "app/widgets/lists/tick_all_header.h"
#include "app/widgets/lists/toggle_delegates.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

// Used for both the titles and the cell texts, so they start at the same distance from their
// column's edge.
constexpr int kReturnsCellPadding = 6;

}  // namespace

PricingReturnsGrid::PricingReturnsGrid(PricingReturnsGridActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_rows(new PriceReturnRows(this)) {
  setObjectName(u"pricingReturnsGrid"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Has no parent yet; adding it to the layout at the end makes the grid its owner.
  m_view = new QTableView;
  m_view->setObjectName(u"pricingGrid"_s);
  m_view->setAccessibleName(u"Precos retornados"_s);
  m_header = new TickAllHeader(
      [](const QWidget* w) {
        return TickAllHeader::Look{
            {Theme::of(w).text.labelSmall.font(800), paletteAt(w).textSecondary},
            paletteAt(w).surfaceRaised,
            {}};
      },
      int(PricingColumn::Select));
  m_header->setAccessibleName(u"Selecionar todos"_s);
  m_header->setFixedHeight(kPricingHeaderHeight);
  // The same placement goes to the tick delegate below, which keeps the header's tick box in line
  // with those of the rows.
  m_header->setTickPlacement(true, kPricingGridPadding);
  m_header->setTitlePadding({kReturnsCellPadding, 0, kReturnsCellPadding, 0});
  m_view->setHorizontalHeader(m_header);
  m_view->setModel(m_rows);
  // Even rows leave the page's colour showing.
  setUpList(*m_view, {.horizontalBar = Qt::ScrollBarAsNeeded, .seeThrough = true});
  setUpFixedRowGrid(*m_view, kPricingRowHeight);

  // One handler for the action cell and the keys, so both pass the same checks.
  const auto open = [this](const QModelIndex& index) { approve(index); };
  auto* tick = new CheckDelegate(pricingRowLook, m_view, {true, kPricingGridPadding});
  auto* text = new TextDelegate(pricingRowLook, pricingCellLook, m_view,
                                {kReturnsCellPadding, 0, kReturnsCellPadding, 0});
  // The default for every column; the delegates set for single columns take precedence over it.
  m_view->setItemDelegate(text);
  m_view->setItemDelegateForColumn(int(PricingColumn::Select), tick);
  m_view->setItemDelegateForColumn(int(PricingColumn::Status), new PricingStatusDelegate(m_view));
  // The approval cells of the rows whose approval runs.
  m_spinner = new BusyCellsSpinner(*m_view, [this] {
    QRegion region;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
      const QModelIndex action = m_rows->index(row, int(PricingColumn::Action));
      if (action.data(PriceReturnRows::ApprovingRole).toBool())
        region += m_view->visualRect(action);
    }
    return region;
  });
  // Comes after the spinner is made, because the delegate's function copies that pointer to read
  // the phase.
  m_view->setItemDelegateForColumn(
      int(PricingColumn::Action),
      new PricingActionDelegate(m_view, open, [spinner = m_spinner] { return spinner->phase(); }));
  new ListKeys(*m_view, int(PricingColumn::Select), open);
  // Needs the model in place: a header without columns ignores the widths set on it.
  applyColumnWidths();
  column->addWidget(m_view);

  connect(m_header, &TickAllHeader::toggled, this, [this](bool ticked) {
    // The callbacks are optional, and calling an empty std::function would throw.
    if (m_actions.toggleAllVisible) m_actions.toggleAllVisible(ticked);
  });
  connect(m_rows, &PriceReturnRows::tickRequested, this, [this](qint64 id, bool ticked) {
    if (m_actions.row.toggleSelected) m_actions.row.toggleSelected(id, ticked);
  });
}

// The padding turns the first column into 42 + 17 = 59 and the last into 132 + 17 = 149. With 1390
// for those between, that makes 1598, the grid's minimum width.
void PricingReturnsGrid::applyColumnWidths() {
  for (int i = 0; i < kPricingColumnCount - 1; ++i) {
    int width = kPricingColumnWidths[std::size_t(i)];
    // The grid's padding on either side belongs to its first and last columns.
    if (i == 0) width += kPricingGridPadding;
    m_view->setColumnWidth(i, width);
  }
  const int last = kPricingColumnCount - 1;
  fillWithColumn(*m_view, last, kPricingColumnWidths[last] + kPricingGridPadding);
}

// The rows come before the spinner, whose region is read from their approving state.
void PricingReturnsGrid::render(const PricingReturnsGridInput& input) {
  m_header->setTickState(input.allVisibleSelected, true);
  m_rows->setRows({input.items, input.options, input.selectedIds, input.approvingIds});
  m_spinner->setBusy(!input.approvingIds.isEmpty());
}

// Moves the view back to its top left corner and leaves rows and ticks alone.
void PricingReturnsGrid::startOver() {
  verticalBar().setValue(0);
  horizontalBar().setValue(0);
}

// Checks the row's state at the moment of the call, so a second press during a running approval,
// or a key on a price that cannot be approved, does nothing.
void PricingReturnsGrid::approve(const QModelIndex& index) {
  if (!index.isValid() || !m_actions.row.approve) return;
  if (!index.data(PriceReturnRows::ApprovableRole).toBool() ||
      index.data(PriceReturnRows::ApprovingRole).toBool())
    return;
  // Started, not awaited: the screen state marks the approval running and renders again.
  m_actions.row.approve(m_rows->price(index.row()));
}

int PricingReturnsGrid::rowCount() const {
  return m_rows->rowCount();
}

// Starts at 1 to leave out the tick column.
QStringList PricingReturnsGrid::titles() const {
  QStringList texts;
  for (int i = 1; i < kPricingColumnCount; ++i)
    texts << m_rows->headerData(i, Qt::Horizontal).toString();
  return texts;
}

// In the coordinates of the view's viewport, so the result changes as the grid scrolls.
QRect PricingReturnsGrid::cellRect(int row, PricingColumn column) const {
  return m_view->visualRect(m_rows->index(row, int(column)));
}

// Asks the delegate that draws the tick box. It relies on the constructor having set a toggle
// delegate for this column, as the cast's result is used directly.
QRect PricingReturnsGrid::tickRect(int row) const {
  const auto* tick =
      qobject_cast<ToggleDelegate*>(m_view->itemDelegateForColumn(int(PricingColumn::Select)));
  return tick->controlIn(cellRect(row, PricingColumn::Select));
}

QRect PricingReturnsGrid::approveButtonRect(int row) const {
  return PricingActionDelegate::buttonRect(cellRect(row, PricingColumn::Action));
}

QScrollBar& PricingReturnsGrid::horizontalBar() const {
  return *m_view->horizontalScrollBar();
}

QScrollBar& PricingReturnsGrid::verticalBar() const {
  return *m_view->verticalScrollBar();
}

// False as well while the grid itself is not on screen, since a child of a hidden widget is not
// visible.
bool PricingReturnsGrid::showsHorizontalBar() const {
  return horizontalBar().isVisible();
}

// The sum of the column widths, which can exceed the visible width when the grid scrolls sideways.
int PricingReturnsGrid::contentWidth() const {
  return m_header->length();
}
