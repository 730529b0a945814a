/*
 * Shows the page's documents in a table and sends what the operator does out through
 * FiscalGridActions. render() is the way in: it loads m_rows, and the spinner, the header's tick
 * and the height are brought into line after it. followPointer() asks the delegate which part lies
 * under the pointer. Ticks go out as requests, and the selection to show comes in with render().
 */
#include "app/features/fiscal_documents/view/fiscal_documents_grid.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "app/widgets/lists/busy_cells_spinner.h"
#include "app/widgets/lists/list_accessible.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_view_setup.h"
#include "app/widgets/lists/tick_all_header.h"
#include "app/widgets/lists/toggle_delegates.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

constexpr int kGridRowHeight = 58;
constexpr int kGridHeaderHeight = 34;
constexpr int kGridPad = 8;

TextLook valueLook(const QModelIndex&, const QWidget* w) {
  return {Theme::of(w).text.bodyMedium.fontAt(13, 700), paletteAt(w).textPrimary};
}

TickAllHeader::Look headerLook(const QWidget* w) {
  return {{Theme::of(w).text.bodySmall.fontAt(12, 700), paletteAt(w).textSecondary},
          paletteAt(w).inputFill,
          {}};
}

Qt::CheckState tickState(SelectAllState state) {
  switch (state) {
    case SelectAllState::All:
      return Qt::Checked;
    case SelectAllState::Some:
      return Qt::PartiallyChecked;
    case SelectAllState::None:
      return Qt::Unchecked;
  }
  return Qt::Unchecked;
}

}  // namespace

FiscalDocumentsGrid::FiscalDocumentsGrid(FiscalGridActions actions, QWidget* parent)
    : QTableView(parent), m_actions(std::move(actions)) {
  setObjectName(u"fiscalDocumentsGrid"_s);
  setAccessibleName(u"Documentos fiscais"_s);
  m_header = new TickAllHeader(headerLook, int(DocumentColumn::Select), this);
  m_header->setAccessibleName(u"Cabecalho dos documentos"_s);
  m_header->setFixedHeight(kGridHeaderHeight);
  m_header->setTickPlacement(true, 0);
  m_header->setTitlePadding({kGridPad, 0, kGridPad, 0});
  setHorizontalHeader(m_header);
  setModel(&m_rows);
  // Cells, not rows: the operator selects texts across cells to copy them; a click on a row
  // does not tick it. Narrower than its columns, the sideways bar stays in sight; wider, it is
  // not needed.
  setUpList(*this, {.verticalBar = Qt::ScrollBarAlwaysOff,
                    .selectionBehavior = SelectItems,
                    .seeThrough = true,
                    .sidewaysBarBelow = kDocumentGridWidth});
  setUpFixedRowGrid(*this, kGridRowHeight);
  // The header holds the widths, one section for each model column, so this must come after
  // setHorizontalHeader() and setModel(); before them there are no sections to size.
  for (int c = 0; c < kDocumentColumnCount; ++c)
    setColumnWidth(c, documentColumnWidth(DocumentColumn(c)));
  fillWithColumn(*this, kDocumentFillerColumn, 0);

  m_cells = new FiscalDocumentsGridDelegate(m_rows, m_actions, this);
  setItemDelegate(m_cells);
  // The region is worked out from the model each time it is asked for. The delegate is created
  // before the spinner, so it gets the phase afterwards.
  m_spinner = new BusyCellsSpinner(*this, [this] {
    QRegion region;
    for (const QModelIndex& index : busyCells()) region += visualRect(index);
    return region;
  });
  m_cells->setSpinPhase([spinner = m_spinner] { return spinner->phase(); });
  // A column's own delegate takes precedence over the one from setItemDelegate(), so m_cells
  // serves the columns other than Select and Value.
  setItemDelegateForColumn(int(DocumentColumn::Select),
                           new CheckDelegate(documentRowLook, this, {true, 0}));
  setItemDelegateForColumn(
      int(DocumentColumn::Value),
      new TextDelegate(documentRowLook, valueLook, this, {kGridPad, 0, kGridPad, 0}));
  auto* keys = new ListKeys(*this, int(DocumentColumn::Select), [this](const QModelIndex& index) {
    // The keyboard follows the same rule as the button in cellParts(): nothing opens while details
    // are busy. The action is given a copy of the item, not a reference into m_rows, which a
    // render() may refill.
    if (index.isValid() && !index.data(FiscalDocumentRows::DetailsBusyRole).toBool() &&
        m_actions.viewDetails)
      m_actions.viewDetails(FiscalDocumentItem(m_rows.document(index.row())));
  });
  keys->setCopy([this](const QString& text) {
    if (m_actions.copy) m_actions.copy(text);
  });

  connect(&m_rows, &FiscalDocumentRows::tickRequested, this,
          [this](const QString& key, bool ticked) {
            if (m_actions.toggle) m_actions.toggle(key, ticked);
          });
  connect(m_header, &TickAllHeader::toggled, this, [this](bool ticked) {
    if (m_actions.selectAll) m_actions.selectAll(ticked);
  });
  fitHeight();
}

void FiscalDocumentsGrid::render(const QList<FiscalDocumentItem>& documents, quint64 version,
                                 const QSet<QString>& selected, SelectAllState selectAll,
                                 const QSet<QString>& manifesting,
                                 const std::optional<QString>& loadingDetails) {
  // The order matters: busyCells() reads the marks from the model, so the spinner is set after
  // setDocuments() and setMarks(). The height depends on the row count and is left alone when that
  // is unchanged.
  const int before = m_rows.rowCount();
  m_rows.setDocuments(documents, version);
  m_rows.setMarks(selected, manifesting, loadingDetails);
  m_spinner->setBusy(!busyCells().isEmpty());
  m_header->setTickState(tickState(selectAll), true);
  if (m_rows.rowCount() != before) fitHeight();
}

QList<QModelIndex> FiscalDocumentsGrid::busyCells() const {
  QList<QModelIndex> cells;
  for (int row = 0; row < m_rows.rowCount(); ++row) {
    const QModelIndex details = m_rows.index(row, int(DocumentColumn::Details));
    if (details.data(FiscalDocumentRows::LoadingDetailsRole).toBool()) cells.append(details);
    const QModelIndex manifest = m_rows.index(row, int(DocumentColumn::Manifest));
    if (manifest.data(FiscalDocumentRows::ManifestingRole).toBool()) cells.append(manifest);
  }
  return cells;
}

// With no vertical bar, the grid must be as tall as its content for all rows to be reachable: 25
// rows take 34 + 25 * 58 = 1484 pixels, plus the sideways bar if there is one. isVisibleTo() also
// works before the window is shown, when isVisible() would be false.
void FiscalDocumentsGrid::fitHeight() {
  const int bar =
      horizontalScrollBar()->isVisibleTo(this) ? horizontalScrollBar()->sizeHint().height() : 0;
  setFixedHeight(kGridHeaderHeight + m_rows.rowCount() * kGridRowHeight + bar);
}

void FiscalDocumentsGrid::resizeEvent(QResizeEvent* event) {
  // The base class first updates the scroll bars, so fitHeight() sees whether the sideways bar
  // shows. The resize this may cause comes to rest, because setting the same height again changes
  // nothing.
  QTableView::resizeEvent(event);
  fitHeight();
}

QList<CellPart> FiscalDocumentsGrid::partsAt(int row, DocumentColumn column) const {
  const QModelIndex index = m_rows.index(row, int(column));
  return m_cells->parts(index, visualRect(index));
}

QString FiscalDocumentsGrid::selectedText() const {
  return selectedRowsText(*this);
}

void FiscalDocumentsGrid::contextMenuEvent(QContextMenuEvent* event) {
  // popup() returns at once, so the menu must outlive this method; it deletes itself on closing.
  // The selected text is read when the entry is chosen.
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* copy = menu->addAction(u"Copiar"_s, this, [this] {
    if (m_actions.copy) m_actions.copy(selectedText());
  });
  copy->setEnabled(selectionModel()->hasSelection());
  menu->popup(event->globalPos());
}

void FiscalDocumentsGrid::followPointer(QPoint at) {
  const QModelIndex index = indexAt(at);
  const QRect cell = index.isValid() ? visualRect(index) : QRect();
  // The old rectangle has to be taken before setHover() replaces it. Both the old and the new part
  // are then repainted, with one pixel to spare on all sides.
  const QRect before = m_cells->hoveredPart();
  if (m_cells->setHover(at, cell, index)) {
    viewport()->update(before.adjusted(-1, -1, 1, 1));
    viewport()->update(m_cells->hoveredPart().adjusted(-1, -1, 1, 1));
  }
  viewport()->setCursor(index.isValid() && m_cells->pointsAtButton(index, cell, at)
                            ? Qt::PointingHandCursor
                            : Qt::ArrowCursor);
}

// The point -1, -1 lies outside the viewport, so on leaving it the hover is cleared and the arrow
// cursor returns. The event still goes on to the base class.
bool FiscalDocumentsGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::MouseMove)
    followPointer(static_cast<QMouseEvent*>(event)->position().toPoint());
  else if (event->type() == QEvent::Leave)
    followPointer({-1, -1});
  return QTableView::viewportEvent(event);
}
