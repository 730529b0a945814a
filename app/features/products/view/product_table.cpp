/*
 * Shows a page of products in an item view, or a message in its place when the page is empty. Data
 * comes in through render, which stores the input, picks the wide or compact layout and hands the
 * rows to the model; the delegates set per column then paint from that model. Ticks, blocks and
 * openings travel the other way, through the callbacks given at construction, and m_input changes
 * only with the next render. A resize can switch the layout too, and then the rows are handed over
 * again.
 */
#include "app/features/products/view/product_table.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "app/features/products/view/product_table_delegates.h"
#include "app/widgets/app_style.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_view_setup.h"
#include "app/widgets/lists/tick_all_header.h"
#include "app/widgets/lists/toggle_delegates.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

// The identity and condition tooltips, the longer reads of a row, wake up sooner than others.
constexpr std::chrono::milliseconds kTableSoonToolTip{350};

// A total above 0 with no rows means that other pages hold products; a total of 0 means that the
// filters matched none.
QString emptyMessage(int totalItems) {
  return totalItems > 0 ? u"Nenhum produto nesta pagina."_s
                        : u"Nenhum produto encontrado para os filtros selecionados."_s;
}

TextLook plainCellLook(const QModelIndex&, const QWidget* w) {
  return {Theme::of(w).text.bodySmall.font(400), paletteAt(w).textPrimary};
}

}  // namespace

// Starts in the compact layout. The model is set on the view before applyLayout runs, because
// hiding and sizing columns needs the header to have its sections.
ProductTable::ProductTable(ProductTableActions actions, QWidget* parent)
    : QWidget(parent),
      m_actions(std::move(actions)),
      m_layout(&ProductTableLayout::of(false)),
      m_rows(new ProductRows(this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);

  m_view = new QTableView;
  m_view->setObjectName(u"productsTable"_s);
  m_view->setAccessibleName(u"Lista de produtos"_s);
  m_header = new TickAllHeader(
      [](const QWidget* w) {
        const AppDelmoraColors p = paletteAt(w);
        return TickAllHeader::Look{
            {Theme::of(w).text.labelMedium.font(700), p.textSecondary}, p.surfaceRaised, p.border};
      },
      int(ProductColumn::Check));
  m_header->setAccessibleName(u"Marcar pagina"_s);
  m_view->setHorizontalHeader(m_header);
  m_view->setModel(m_rows);
  setUpList(*m_view);
  setToolTipWakeUp(*m_view->viewport(), kTableSoonToolTip);
  // The callbacks here and below are optional: calling an empty std::function throws, so each is
  // tested first.
  connect(m_header, &TickAllHeader::toggled, this, [this](bool ticked) {
    if (m_actions.selectAllVisible) m_actions.selectAllVisible(ticked);
  });
  connect(m_rows, &ProductRows::tickRequested, this,
          [this](const ProductIntegration& product, bool ticked) {
            if (m_actions.row.toggleSelection) m_actions.row.toggleSelection(product, ticked);
          });
  connect(m_rows, &ProductRows::blockRequested, this,
          [this](const ProductIntegration& product, bool blocked) {
            if (m_actions.row.setBlocked) m_actions.row.setBlocked(product, blocked);
          });
  // The key handler may ask to open with no current row, hence the check for a valid index.
  const auto open = [this](const QModelIndex& index) {
    if (m_actions.row.showHistory && index.isValid())
      m_actions.row.showHistory(m_rows->product(index.row()));
  };
  new ListKeys(*m_view, int(ProductColumn::Check), open);
  column->addWidget(m_view, 1);

  m_empty = new InlineEmptyState(delmora::icon::inventory2Outlined.toString(), emptyMessage(0));
  m_empty->hide();
  column->addWidget(m_empty);
  // While the view shows, its stretch of 1 leaves this spacer nothing; once it is hidden, the
  // spacer can take the free height below the message.
  column->addStretch(0);
  // Called directly, since chooseLayout skips applyLayout when the choice equals the compact
  // layout already set.
  applyLayout();
  showRows();
}

int ProductTable::rowCount() const {
  return m_rows->rowCount();
}

void ProductTable::render(ProductTableInput input) {
  m_input = std::move(input);
  chooseLayout();
  showRows();
}

void ProductTable::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Rows are handed over again only when the layout changed, so an ordinary resize leaves the
  // model alone.
  if (chooseLayout()) showRows();
}

// There are just two shared layout objects, so comparing addresses is enough. On a 1920 x 1080
// screen a width of 1584 gives the wide layout and 1583 the compact one.
bool ProductTable::chooseLayout() {
  const ProductTableLayout* chosen =
      &ProductTableLayout::of(productTableIsWide(m_input.screen, width()));
  if (chosen == m_layout) return false;
  m_layout = chosen;
  applyLayout();
  return true;
}

// Replaces every column's delegate and then sets row height, header and widths from m_layout,
// which must already point to the new layout.
void ProductTable::applyLayout() {
  const int gap = m_layout->cellGap;
  // Gives each delegate the same way to open a history; the product is looked up at the time of
  // the call, so it belongs to the rows then in the model.
  const auto own = [this](ListDelegate* delegate) {
    delegate->opened = [this](const QModelIndex& index) {
      if (m_actions.row.showHistory) m_actions.row.showHistory(m_rows->product(index.row()));
    };
    return delegate;
  };
  // Delegates of the layout left are dropped with the view's next turn.
  for (int i = 0; i < kProductColumnCount; ++i)
    if (QAbstractItemDelegate* old = m_view->itemDelegateForColumn(i)) old->deleteLater();
  const auto set = [this](ProductColumn column, ListDelegate* delegate) {
    m_view->setItemDelegateForColumn(int(column), delegate);
  };
  set(ProductColumn::Check, own(new CheckDelegate(productRowLook, m_view, {false, gap})));
  set(ProductColumn::Product, own(new ProductIdentityDelegate(m_view, gap)));
  set(ProductColumn::Lc, own(new ProductMarkDelegate(m_view, ProductColumn::Lc)));
  set(ProductColumn::Condition, own(new ProductMarkDelegate(m_view, ProductColumn::Condition)));
  set(ProductColumn::Changes, own(new ProductChangesDelegate(m_view, gap)));
  for (const ProductColumn text :
       {ProductColumn::Sent, ProductColumn::Received, ProductColumn::Branch})
    set(text, own(new TextDelegate(productRowLook, plainCellLook, m_view, {0, 0, gap, 0})));
  // Wide has a switch and compact a tick box; controlRect finds either through their common
  // ToggleDelegate base.
  if (m_layout->wide)
    set(ProductColumn::Blocked, own(new SwitchDelegate(productRowLook, m_view, {false, 0})));
  else
    set(ProductColumn::Blocked, own(new CheckDelegate(productRowLook, m_view, {false, 0})));

  // Wide rows follow the font's height, while compact rows stay at the layout's 38.
  setUpFixedRowGrid(*m_view, m_layout->wide ? wideProductRowHeight(this) : m_layout->minRowHeight);
  m_header->setFixedHeight(m_layout->headerHeight);
  m_header->setTickPlacement(false, gap);
  m_header->setTitlePadding({0, 0, gap, 0});
  applyColumnWidths();
}

// A width of 0 hides the column, as for the branch in the wide layout. The last column is left out
// of the loop's sizing and handled below.
void ProductTable::applyColumnWidths() {
  const int last = int(ProductColumn::Blocked);
  for (int i = 0; i < kProductColumnCount; ++i) {
    m_view->setColumnHidden(i, m_layout->widths[i] == 0);
    if (i != last) m_view->setColumnWidth(i, m_layout->widths[i]);
  }
  // The last column takes what the columns leave of the layout's least width, and the room of
  // a wider table.
  const int least = productTableWidth(m_layout->wide, 0) - m_layout->contentWidth();
  // Wide columns add up to 1558 of the least 1584, so the last is given 90 + 26 = 116; compact
  // ones add up to 1270 of 1300, giving 58 + 30 = 88.
  fillWithColumn(*m_view, last, m_layout->widths[last] + std::max(0, least));
}

// Shows the view or the message, then replaces the model's rows while keeping the scroll positions
// and the current product. What is to be kept must be read before setRows and put back after it.
void ProductTable::showRows() {
  const bool empty = m_input.products.isEmpty();
  if (empty) {
    // The positions start over when the table comes back.
    horizontalBar().setValue(0);
    verticalBar().setValue(0);
  }
  m_view->setVisible(!empty);
  m_empty->setVisible(empty);
  m_empty->setMessage(emptyMessage(m_input.totalItems));

  const QModelIndex current = m_view->currentIndex();
  const int down = verticalBar().value(), side = horizontalBar().value();
  // The product's key is remembered rather than its row number, as the product may stand on
  // another row of the new page.
  const QString currentKey =
      current.isValid() ? productBlockKey(m_rows->product(current.row())) : QString();
  const int currentColumn = current.isValid() ? current.column() : 0;
  // The wide flag goes along because the delegates read it from the model to choose what to paint.
  m_rows->setRows({m_input.products, m_input.selectedKeys, m_input.blockedKeys, m_layout->wide});
  // A new page keeps the current row when it still holds that product.
  if (!currentKey.isEmpty() && !m_view->currentIndex().isValid()) {
    const int row = m_rows->rowOfKey(currentKey);
    if (row >= 0) {
      // Taking the current row back is no move of the operator's: the page does not scroll to it.
      m_view->setAutoScroll(false);
      // NoUpdate moves the current index and leaves the selection as it is.
      m_view->selectionModel()->setCurrentIndex(m_rows->index(row, currentColumn),
                                                QItemSelectionModel::NoUpdate);
      m_view->setAutoScroll(true);
    }
  }
  // New rows keep the page where it was left.
  if (!empty) {
    // A scroll bar limits a value to its range, so a shorter page ends up at its own end.
    verticalBar().setValue(down);
    horizontalBar().setValue(side);
  }
  int activeRows = 0;
  // The call also fills activeRows, so it has to finish before the count is used in the next
  // statement.
  const bool allTicked = m_rows->activeRowsAllTicked(activeRows);
  m_header->setTickState(allTicked, activeRows > 0);
}

// Counting starts at 1, so the first column never adds a text.
QStringList ProductTable::headerTexts() const {
  QStringList texts;
  for (int i = 1; i < kProductColumnCount; ++i)
    if (!m_view->isColumnHidden(i)) texts.append(m_rows->headerData(i, Qt::Horizontal).toString());
  return texts;
}

QRect ProductTable::cellRect(int row, ProductColumn column) const {
  return m_view->visualRect(m_rows->index(row, int(column)));
}

// Gives an empty rectangle for a column whose delegate is not a toggle.
QRect ProductTable::controlRect(int row, ProductColumn column) const {
  const auto* toggle = qobject_cast<ToggleDelegate*>(m_view->itemDelegateForColumn(int(column)));
  return toggle ? toggle->controlIn(cellRect(row, column)) : QRect();
}

QScrollBar& ProductTable::horizontalBar() const {
  return *m_view->horizontalScrollBar();
}

QScrollBar& ProductTable::verticalBar() const {
  return *m_view->verticalScrollBar();
}

bool ProductTable::showsEmptyState() const {
  // isHidden reports the widget's own flag, so the answer holds even before the window is shown;
  // isVisible would be false until then.
  return !m_empty->isHidden();
}

QString ProductTable::emptyStateText() const {
  return m_empty->message();
}

bool ProductTable::event(QEvent* event) {
  // Another theme may bring other type: the wide rows take its height.
  if (delmora::ThemeScope::rereadsTheme(*event) && m_layout->wide)
    m_view->verticalHeader()->setDefaultSectionSize(wideProductRowHeight(this));
  return QWidget::event(event);
}
