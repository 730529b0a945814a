/*
 * Shows one group of records as a table and passes what is done in its cells to the caller's
 * actions. The constructor joins the view, its model and three delegates; an edit or restore comes
 * back from a delegate as an index, which the model turns into a record and field for the action.
 * Nothing is saved here: new values arrive through render, which refills the model, fits columns
 * and height, and refreshes an open editor. restoreOffset belongs after render, since the scroll
 * range depends on the columns.
 */
#include "app/features/sped/view/sped_record_grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/features/sped/model/sped_grid_texts.h"
#include "app/features/sped/view/sped_record_grid_delegates.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/lists/busy_cells_spinner.h"
#include "app/widgets/lists/fixed_height_header.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/lists/list_view_setup.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;

namespace {

// The heading row: each title in small bold text on the input fill at 85 %, every section
// framed like the cells under it.
class SpedGridHeader final : public FixedHeightHeader {
 public:
  explicit SpedGridHeader(QWidget* parent = nullptr) : FixedHeightHeader(parent) {
    // The headings are plain titles: they take no presses and don't change with the current cell.
    setSectionsClickable(false);
    setHighlightSections(false);
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    const AppDelmoraColors p = paletteAt(this);
    // The header paints its sections with one painter, so the font and pen set here must not leak
    // into the next.
    painter->save();
    painter->fillRect(rect, colorOver(p.card, withOpacity(p.inputFill, 0.85)));
    const QColor line = withOpacity(p.border, 0.78);
    // QRect::right() is the last pixel inside, so the line stays within the section: one at 150
    // and 44 wide has it at 193.
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
    painter->setFont(Theme::of(this).text.labelSmall.font(800));
    painter->setPen(p.textPrimary);
    // The 8 at both sides matches the cells' padding, so a title stands over its column's text.
    paintElidedText(*painter, rect.adjusted(8, 0, -8, 0),
                    model()->headerData(logicalIndex, Qt::Horizontal).toString());
    painter->restore();
  }
};

// The table's frame: one line in the border colour at 78 % around the cells.
class FramedTable final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paintFrame(painter, rect(), withOpacity(paletteAt(this).border, 0.78));
  }
};

}  // namespace

SpedRecordGrid::SpedRecordGrid(SpedRecordGridActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_rows(new SpedRecordRows(this)) {
  setObjectName(u"spedRecordGroup"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  auto* top = new QHBoxLayout;
  top->setSpacing(10);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  m_title = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(800), paletteAt(w).textPrimary};
  });
  m_title->setObjectName(u"spedRecordGroupTitle"_s);
  texts->addWidget(m_title);
  m_purpose = new ClampedText(
      [](const QWidget* w) {
        return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
      },
      2);
  texts->addWidget(m_purpose);
  top->addLayout(texts, 1);
  m_count = new StatusChip(QString(), Tone::Info);
  top->addWidget(m_count, 0, Qt::AlignTop);
  column->addLayout(top);

  auto* frame = new FramedTable;
  auto* frameColumn = new QVBoxLayout(frame);
  // Leaves the frame's one pixel uncovered; without it the table would hide the line.
  frameColumn->setContentsMargins(1, 1, 1, 1);
  m_view = new QTableView;
  m_view->setObjectName(u"spedRecordTable"_s);
  m_view->setHorizontalHeader(new SpedGridHeader(m_view));
  m_view->setModel(m_rows);
  // A field cell is edited as soon as it is reached or typed into.
  setUpList(*m_view,
            {.verticalBar = Qt::ScrollBarAlwaysOff,
             .selectionBehavior = QAbstractItemView::SelectItems,
             .selectionMode = QAbstractItemView::SingleSelection,
             .editTriggers = QAbstractItemView::CurrentChanged |
                             QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed,
             .seeThrough = true});
  setUpFixedRowGrid(*m_view, kRowHeight);
  m_view->horizontalHeader()->setFixedHeight(kHeaderHeight);
  // A column's own delegate wins over the view's general one set below, so the label column never
  // gets the field editor.
  m_view->setItemDelegateForColumn(SpedRecordRows::kLabelColumn,
                                   new SpedRecordLabelDelegate(m_view));
  // The area is gathered anew at each call from the model and the view, so it follows scrolling,
  // new widths and fields that stop being busy.
  m_spinner = new BusyCellsSpinner(*m_view, [this] {
    QRegion region;
    for (int row = 0; row < m_rows->rowCount(); ++row)
      for (int column = 0; column < m_rows->columnCount(); ++column)
        if (const QModelIndex cell = m_rows->index(row, column);
            cell.data(SpedRecordRows::BusyRole).toBool())
          region += m_view->visualRect(cell);
    return region;
  });
  // The spinner is captured by value, so m_spinner must be set before this delegate is made.
  m_view->setItemDelegate(new SpedFieldCellDelegate(
      m_view,
      [this](const QModelIndex& index, const QString& text) {
        // The edit goes nowhere if the model has no field at this index or the caller gave no save
        // action.
        if (const SpedRecordField* field = m_rows->field(index); field && m_actions.save)
          m_actions.save(m_rows->record(index.row()), field->name, text);
      },
      [this](const QModelIndex& index) {
        if (const SpedRecordField* field = m_rows->field(index); field && m_actions.rollbackField)
          m_actions.rollbackField(m_rows->record(index.row()), field->name);
      },
      [spinner = m_spinner] { return spinner->phase(); }));
  // Kept aside rather than installed, as its column depends on how many fields the records have;
  // applyColumns puts it in place.
  m_actionsDelegate = new SpedRecordActionsDelegate(m_view, [this](const QModelIndex& index) {
    if (m_actions.rollbackRecord) m_actions.rollbackRecord(m_rows->record(index.row()));
  });
  // Tab and the arrows move through a record's cells and restore buttons as in every list.
  new ListKeys(*m_view, -1, {});
  frameColumn->addWidget(m_view);
  column->addWidget(frame);

  // While an offset waits to be restored, movements of the bar are not reported, or a passing 0
  // would overwrite the offset the caller keeps.
  connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (m_pendingOffset < 0 && m_actions.scrolled) m_actions.scrolled(value);
  });
  // The first range above 0 settles the waiting offset. It is cleared before setValue, so the
  // resulting move is reported again. The bar clamps the value: 300 waiting and a maximum of 180
  // gives 180, and 180 is what the caller hears.
  connect(m_view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
    if (m_pendingOffset < 0 || max <= 0) return;
    const int offset = std::exchange(m_pendingOffset, -1);
    m_view->horizontalScrollBar()->setValue(offset);
  });
}

void SpedRecordGrid::render(SpedGridRows rows) {
  // Worked out first, because rows is moved into the model further down.
  const bool busy = std::any_of(rows.cells.cbegin(), rows.cells.cend(), [](const auto& row) {
    return std::any_of(row.cbegin(), row.cend(), [](const SpedGridCell& c) { return c.busy; });
  });
  // An empty group has no first record to take texts from, so the title, purpose and count keep
  // what they last showed.
  if (!rows.records.isEmpty()) {
    const SpedRecord& first = rows.records.first();
    m_title->setText(first.code + u" - "_s + first.name);
    m_purpose->setText(first.purpose);
    m_purpose->setVisible(!first.purpose.isEmpty());
    m_count->setLabel(QString::number(rows.records.size()) + u" registro(s)"_s);
    m_view->setAccessibleName(m_title->text());
  }
  // Read before the model changes, to tell whether the columns must be fitted again. With the same
  // count, the widths and the actions delegate stay in place.
  const int before = m_rows->columnCount();
  m_rows->setRows(std::move(rows));
  if (m_rows->columnCount() != before || m_rows->rowCount() == 0 ||
      m_view->horizontalHeader()->count() != m_rows->columnCount())
    applyColumns();
  // Tall enough for all rows, as the vertical bar is off: three rows take 34 + 3 * 44 = 166, plus
  // the horizontal bar.
  m_view->setFixedHeight(kHeaderHeight + m_rows->rowCount() * kRowHeight +
                         m_view->horizontalScrollBar()->sizeHint().height());
  // An editor open on a cell shows the text its model now holds, as a bound field would.
  const QModelIndex current = m_view->currentIndex();
  // indexWidget also returns the open editor of a cell. The field delegate writes to it only when
  // the text differs, so an unchanged text keeps its cursor.
  if (QWidget* editor = current.isValid() ? m_view->indexWidget(current) : nullptr)
    m_view->itemDelegateForIndex(current)->setEditorData(editor, current);
  // Comes after setRows, because the spinner's area is read from the model.
  m_spinner->setBusy(busy);
}

void SpedRecordGrid::applyColumns() {
  const int columns = m_rows->columnCount();
  if (columns == 0) return;
  m_view->setColumnWidth(SpedRecordRows::kLabelColumn, kLabelWidth);
  // The field columns lie between the label and the actions: with the actions at 9 they are 1 to
  // 8. Each width comes from the field name in the first row.
  for (int c = 1; c < m_rows->actionsColumn(); ++c)
    m_view->setColumnWidth(
        c, qRound(fieldColumnWidth(
               m_rows->index(0, c).data(SpedRecordRows::FieldNameRole).toString())));
  m_view->setColumnWidth(m_rows->actionsColumn(), kActionsWidth);
  // The old place must be released first. If the actions move from column 6 to 9, column 6 becomes
  // a field again and needs the view's general delegate, not the restore button.
  if (m_actionsColumn >= 0) m_view->setItemDelegateForColumn(m_actionsColumn, nullptr);
  m_actionsColumn = m_rows->actionsColumn();
  m_view->setItemDelegateForColumn(m_actionsColumn, m_actionsDelegate);
  // A narrow group fills its room through its actions column.
  fillWithColumn(*m_view, m_actionsColumn, kActionsWidth);
}

// Sets the offset at once if the bar reaches that far, else leaves it for rangeChanged: with a
// maximum of 120, an offset of 300 waits. Zero or less means there is nothing to restore.
void SpedRecordGrid::restoreOffset(int offset) {
  QScrollBar& bar = horizontalBar();
  if (offset <= 0) return;
  if (bar.maximum() >= offset) {
    bar.setValue(offset);
    return;
  }
  m_pendingOffset = offset;
}

QScrollBar& SpedRecordGrid::horizontalBar() const {
  return *m_view->horizontalScrollBar();
}

QString SpedRecordGrid::title() const {
  return m_title->text();
}

QString SpedRecordGrid::countText() const {
  return m_count->label();
}

// Uses the same widths and per-column rounding as applyColumns: two fields of 90 and 120 give 150
// + 44 + 210 = 404.
int SpedRecordGrid::columnsWidth() const {
  int width = kLabelWidth + kActionsWidth;
  for (int c = 1; c < m_rows->actionsColumn(); ++c)
    width += qRound(
        fieldColumnWidth(m_rows->index(0, c).data(SpedRecordRows::FieldNameRole).toString()));
  return width;
}

// In viewport coordinates, so it moves with the horizontal offset. An index outside the model
// gives an empty rectangle.
QRect SpedRecordGrid::cellRect(int row, int column) const {
  return m_view->visualRect(m_rows->index(row, column));
}

// Takes the delegate's own geometry, so it agrees with what is painted and clicked. It gives the
// place even when the cell shows no button there.
QRect SpedRecordGrid::fieldRestoreRect(int row, int column) const {
  return SpedFieldCellDelegate::trailingRect(cellRect(row, column));
}

QRect SpedRecordGrid::recordRestoreRect(int row) const {
  return SpedRecordActionsDelegate::buttonRect(cellRect(row, m_rows->actionsColumn()));
}
