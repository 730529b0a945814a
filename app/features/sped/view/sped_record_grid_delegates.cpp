/*
 * Draws and edits the record table's cells through three delegates: the label, the fields and the
 * record's restore button. They hold no cell state: text, busy and overridden marks are read from
 * the model's roles at each call, and painting, clicks and tooltips take a button's place from one
 * shared rectangle function. Editing runs from createEditor and setEditorData to the event filter,
 * where Enter stores the text in the model, closes the editor and submits, while Tab stores and
 * closes without submitting.
 */
#include "app/features/sped/view/sped_record_grid_delegates.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include "app/features/sped/model/sped_record_rows.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/lists/list_painters.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;

namespace {

// The square for the ring or restore icon. Painting, clicks, text room and the editor's width all
// use it, so they change together.
constexpr int kTrailing = 28;
constexpr int kSpedCellPadding = 8;
constexpr int kFocusLine = 2;

QColor lineColor(const QWidget* context) {
  return withOpacity(paletteAt(context).border, 0.78);
}

void paintRightLine(QPainter& painter, const QRect& cell, const QWidget* context) {
  painter.fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), lineColor(context));
}

QFont cellFont(const QWidget* context, bool bold) {
  return Theme::of(context).text.bodySmall.font(bold ? 700 : 400);
}

}  // namespace

// Ignores the row's state, so selection and hover don't tint these rows; the three delegates share
// this look, which keeps the bottom line unbroken across a row.
RowLook spedGridRowLook(const QModelIndex&, const RowState&, const QWidget* context) {
  return {Qt::transparent, lineColor(context), Qt::BottomEdge, 1};
}

SpedRecordLabelDelegate::SpedRecordLabelDelegate(QAbstractItemView* view)
    : ListDelegate(spedGridRowLook, view) {}

void SpedRecordLabelDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  const AppDelmoraColors p = paletteAt(view());
  const QRect box = option.rect.adjusted(kSpedCellPadding, 0, -kSpedCellPadding, 0);
  const QString code = index.data().toString();
  painter.setFont(cellFont(view(), true));
  painter.setPen(p.textPrimary);
  // The code is drawn and measured while the painter still has the bold font; measuring after the
  // switch to regular would place the key wrongly. A code 32 wide starts the key 38 from the box's
  // left.
  texts().drawElided(painter, box, code);
  const QString key = index.data(SpedRecordRows::DisplayKeyRole).toString();
  if (!key.isEmpty()) {
    const int used = texts().width(painter.font(), code) + 6;
    painter.setFont(cellFont(view(), false));
    painter.setPen(p.textSecondary);
    texts().drawElided(painter, box.adjusted(used, 0, 0, 0), key);
  }
  paintRightLine(painter, option.rect, view());
}

QString SpedRecordLabelDelegate::toolTipAt(const QStyleOptionViewItem&, const QModelIndex& index,
                                           QPoint) const {
  const QString key = index.data(SpedRecordRows::DisplayKeyRole).toString();
  // Shown whenever there is a key, elided or not, with the code before it.
  return key.isEmpty() ? QString() : index.data().toString() + u' ' + key;
}

SpedCellEditor::SpedCellEditor(QWidget* parent) : QLineEdit(parent) {
  setObjectName(u"spedCellEditor"_s);
  setFrame(false);
  setAutoFillBackground(false);
  // QLineEdit adds 2 pixels of its own before the text, so 6 here puts the edited text at the same
  // 8 as the painted one.
  setTextMargins(kSpedCellPadding - 2, 0, 0, 0);
  QPalette colors = palette();
  // Lets the amber tint of an overridden cell show behind the text being edited.
  colors.setColor(QPalette::Base, Qt::transparent);
  colors.setColor(QPalette::Text, paletteAt(parent).textPrimary);
  setPalette(colors);
}

void SpedCellEditor::paintEvent(QPaintEvent* event) {
  // The field paints first, so that the focus line lies on top of it.
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  painter.fillRect(QRect(0, height() - kFocusLine, width(), kFocusLine),
                   toneColor(Tone::FixedBlue, this));
}

// The submit and restore functions may be empty and are checked before use; spinPhase is called
// unchecked for a busy cell, so it must be given.
SpedFieldCellDelegate::SpedFieldCellDelegate(
    QAbstractItemView* view, std::function<void(const QModelIndex&, QString)> submit,
    std::function<void(const QModelIndex&)> restore, std::function<qreal()> spinPhase)
    : ListDelegate(spedGridRowLook, view),
      m_submit(std::move(submit)),
      m_restore(std::move(restore)),
      m_spinPhase(std::move(spinPhase)) {}

// For a cell at 100, 90 wide and 44 high from 0, right() is 189 and the box runs from 161 to 188,
// clear of the line at 189. Its top is 21 - 14 + 1 = 8, which leaves 8 pixels above and below.
QRect SpedFieldCellDelegate::trailingRect(const QRect& cell) {
  return QRect(cell.right() - kTrailing, cell.center().y() - kTrailing / 2 + 1, kTrailing,
               kTrailing);
}

// A busy cell keeps the box's room even when it isn't overridden, because the ring is drawn there.
bool SpedFieldCellDelegate::showsTrailing(const QModelIndex& index) {
  return index.data(SpedRecordRows::BusyRole).toBool() ||
         index.data(SpedRecordRows::OverriddenRole).toBool();
}

void SpedFieldCellDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  // Without a field name the record has no field in this column, so the cell gets nothing but its
  // dividing line.
  if (!index.data(SpedRecordRows::FieldNameRole).isValid()) {
    paintRightLine(painter, option.rect, view());
    return;
  }
  const AppDelmoraColors p = paletteAt(view());
  const QColor valid = toneColor(Tone::FixedBlue, view());
  const QColor critique = toneColor(Tone::FixedAmber, view());
  const bool overridden = index.data(SpedRecordRows::OverriddenRole).toBool();
  const bool busy = index.data(SpedRecordRows::BusyRole).toBool();
  const bool enabled = index.flags() & Qt::ItemIsEditable;
  // Leaves out the last column and row of pixels, where the dividing lines run, so the tint
  // doesn't cover them.
  const QRect cell = option.rect.adjusted(0, 0, -1, -1);
  if (overridden) painter.fillRect(cell, withOpacity(critique, 0.09));
  const int right = showsTrailing(index) ? kTrailing : kSpedCellPadding;
  painter.setFont(cellFont(view(), overridden));
  painter.setPen(enabled ? p.textPrimary : p.textSecondary);
  texts().drawElided(painter, cell.adjusted(kSpedCellPadding, 0, -right, 0),
                     index.data().toString());
  const QRect trailing = trailingRect(option.rect);
  painter.setRenderHint(QPainter::Antialiasing);
  // Busy comes first: the ring takes the place of the restore icon, just as controls offers no
  // button meanwhile. Taking 7 from each side of the 28 leaves a ring of 14.
  if (busy) {
    const QRectF ring = QRectF(trailing).adjusted(7, 7, -7, -7);
    delmora::paintSpinner(painter, ring, valid, 2, m_spinPhase());
  } else if (overridden) {
    delmora::Icons::paint(painter, delmora::icon::restoreRounded, trailing, 16, critique);
  }
  // Marks the current cell only if it can be edited and the view has the focus. In a row from 0 to
  // 43 the line covers 41 and 42, the same pixels as the editor's own line, so it doesn't jump
  // when editing starts.
  if (view() && view()->hasFocus() && view()->currentIndex() == index && enabled)
    painter.fillRect(QRect(cell.left(), cell.bottom() - kFocusLine + 1, cell.width(), kFocusLine),
                     valid);
  paintRightLine(painter, option.rect, view());
}

void SpedFieldCellDelegate::activateControl(QAbstractItemModel&, const QStyleOptionViewItem&,
                                            const QModelIndex& index, QPoint) {
  // The restore button is the one control this cell offers, so the point needs no check.
  if (m_restore) m_restore(index);
}

// The button can be used only where it is painted: on an overridden cell that isn't being saved.
QList<ListControl> SpedFieldCellDelegate::controls(const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const {
  if (index.data(SpedRecordRows::BusyRole).toBool() ||
      !index.data(SpedRecordRows::OverriddenRole).toBool())
    return {};
  return {
      {trailingRect(option.rect),
       u"Restaurar valor original: "_s + index.data(SpedRecordRows::OriginalValueRole).toString()}};
}

QString SpedFieldCellDelegate::toolTipAt(const QStyleOptionViewItem& option,
                                         const QModelIndex& index, QPoint point) const {
  // The button's hint comes first; elsewhere the full text appears only if it was cut short.
  if (controlAt(option, index, point).contains(point))
    return u"Restaurar valor original: "_s +
           index.data(SpedRecordRows::OriginalValueRole).toString();
  const QString text = index.data().toString();
  const int right = showsTrailing(index) ? kTrailing : kSpedCellPadding;
  const bool overridden = index.data(SpedRecordRows::OverriddenRole).toBool();
  // Measured in the font the cell is painted with, bold if overridden. A cell 120 wide has 120 - 8
  // - 28 = 84 for its text with the trailing box, and 104 without.
  return texts().isElided(cellFont(view(), overridden), text,
                          option.rect.width() - kSpedCellPadding - right)
             ? text
             : QString();
}

QWidget* SpedFieldCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const {
  auto* editor = new SpedCellEditor(parent);
  // Bold for an overridden value, so the text keeps its weight when editing starts.
  editor->setFont(cellFont(view(), index.data(SpedRecordRows::OverriddenRole).toBool()));
  editor->setAccessibleName(index.data(Qt::AccessibleTextRole).toString());
  return editor;
}

void SpedFieldCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = static_cast<QLineEdit*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  // setText moves the cursor to the end and drops the undo history, and the grid calls this on an
  // open editor at each render, so an equal text is left alone.
  if (line->text() != text) line->setText(text);
}

void SpedFieldCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                         const QModelIndex& index) const {
  // Puts the text in the model without submitting it. Leaving a cell therefore keeps what was
  // typed, and Enter is what calls m_submit.
  model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

void SpedFieldCellDelegate::updateEditorGeometry(QWidget* editor,
                                                 const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const {
  // The trailing box stays outside the editor, so its restore button still takes a click.
  const int right = showsTrailing(index) ? kTrailing : 0;
  // The extra pixel at the right and bottom keeps the dividing lines visible. An overridden cell
  // of 120 by 44 gets an editor of 91 by 43, which ends just before the trailing box at 91.
  editor->setGeometry(option.rect.adjusted(0, 0, -right - 1, -1));
}

// Handles Enter and Tab itself and leaves other keys, such as Escape, to the base class.
bool SpedFieldCellDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QLineEdit*>(object);
  if (editor && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The editor doesn't know its cell, so the index is looked up under its centre, in viewport
      // coordinates. This and the text are taken before closing, while the editor is still in
      // place.
      const QModelIndex index =
          view() ? view()->indexAt(editor->geometry().center()) : QModelIndex();
      const QString text = editor->text();
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      // Comes last, so a render caused by the save finds the text in the model and the editor
      // closed.
      if (index.isValid() && m_submit) m_submit(index, text);
      // Stops the key here; the base class would otherwise commit and close a second time.
      return true;
    }
    // Tab leaves the editor as the grid's keys move on from the cell (to its restore button,
    // the cell beside, or out of the grid), the text kept in the cell's text model.
    const auto* press = static_cast<QKeyEvent*>(event);
    // Shift is let through, since Backtab comes with it; with Ctrl or Alt the key goes to the base
    // class.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        !(press->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && view()) {
      // A new event carries the key to the view, sent once the editor is closed so that it acts
      // from the cell. NoHint keeps the view from also moving to the next cell by itself.
      QKeyEvent again(QEvent::KeyPress, key, press->modifiers());
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      QCoreApplication::sendEvent(view(), &again);
      return true;
    }
  }
  return ListDelegate::eventFilter(object, event);
}

SpedRecordActionsDelegate::SpedRecordActionsDelegate(
    QAbstractItemView* view, std::function<void(const QModelIndex&)> restore)
    : ListDelegate(spedGridRowLook, view), m_restore(std::move(restore)) {}

// Measured from the left, so the button stays put when the column is widened to fill the room. In
// a cell 44 wide it has 8 pixels on both sides; a row 44 high puts its top at 8.
QRect SpedRecordActionsDelegate::buttonRect(const QRect& cell) {
  return QRect(cell.left() + 8, cell.center().y() - 14 + 1, 28, 28);
}

void SpedRecordActionsDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
  // The same role decides painting and controls, so a record without changes has neither an icon
  // nor a place to click.
  if (index.data(SpedRecordRows::HasOverridesRole).toBool()) {
    painter.setRenderHint(QPainter::Antialiasing);
    delmora::Icons::paint(painter, delmora::icon::restoreRounded, buttonRect(option.rect), 18,
                          toneColor(Tone::FixedAmber, view()));
  }
}

void SpedRecordActionsDelegate::activateControl(QAbstractItemModel&, const QStyleOptionViewItem&,
                                                const QModelIndex& index, QPoint) {
  // The index serves for its row: the grid restores the whole record from it.
  if (m_restore) m_restore(index);
}

QList<ListControl> SpedRecordActionsDelegate::controls(const QStyleOptionViewItem& option,
                                                       const QModelIndex& index) const {
  if (!index.data(SpedRecordRows::HasOverridesRole).toBool()) return {};
  return {{buttonRect(option.rect), u"Restaurar todos os campos alterados deste registro."_s}};
}

QString SpedRecordActionsDelegate::toolTipAt(const QStyleOptionViewItem& option,
                                             const QModelIndex& index, QPoint point) const {
  // Only the button has a hint; the rest of the cell, or a record without changes, gives an empty
  // one.
  return controlAt(option, index, point).contains(point)
             ? u"Restaurar todos os campos alterados deste registro."_s
             : QString();
}
