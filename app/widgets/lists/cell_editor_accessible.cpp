/*
 * Answers a screen reader from the live QLineEdit, asking m_cell again at each call for the cell
 * that gives the parent, name and description, so no cell pointer is kept that could go stale.
 * Text edits come in through WholeTextAccess, which reads wholeText(), builds the new string and
 * hands it to writeWholeText(). Caret and selection calls go straight to the editor.
 */
#include "app/widgets/lists/cell_editor_accessible.h"

#include <QLineEdit>
#include <algorithm>

CellEditorAccessible::CellEditorAccessible(QLineEdit& editor,
                                           std::function<QAccessibleInterface*()> cell)
    : QAccessibleWidget(&editor, QAccessible::EditableText), m_cell(std::move(cell)) {}

QLineEdit* CellEditorAccessible::editor() const {
  return static_cast<QLineEdit*>(widget());
}

QAccessibleInterface* CellEditorAccessible::parent() const {
  // While it is being made it stands over no cell yet.
  if (QAccessibleInterface* cell = m_cell()) return cell;
  return QAccessibleWidget::parent();
}

// Without a cell, name and description fall back to what the widget itself gives.
QString CellEditorAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) return editor()->text();
  QAccessibleInterface* cell = m_cell();
  if (cell && (kind == QAccessible::Name || kind == QAccessible::Description))
    return cell->text(kind);
  return QAccessibleWidget::text(kind);
}

// QLineEdit::setText works even on a read-only editor, so the check has to stand here.
void CellEditorAccessible::setText(QAccessible::Text kind, const QString& text) {
  if (kind == QAccessible::Value && !editor()->isReadOnly()) editor()->setText(text);
}

QAccessible::State CellEditorAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = !editor()->isReadOnly();
  state.readOnly = editor()->isReadOnly();
  state.selectableText = true;
  return state;
}

// The text interfaces are separate bases, so each cast must adjust the pointer before it becomes a
// void*.
void* CellEditorAccessible::interface_cast(QAccessible::InterfaceType type) {
  switch (type) {
    case QAccessible::TextInterface:
      return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
      return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
      return QAccessibleWidget::interface_cast(type);
  }
}

void CellEditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || !editor()->hasSelectedText()) return;
  *startOffset = editor()->selectionStart();
  *endOffset = *startOffset + editor()->selectionLength();
}

int CellEditorAccessible::selectionCount() const {
  return editor()->hasSelectedText() ? 1 : 0;
}

void CellEditorAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void CellEditorAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) editor()->deselect();
}

// Clamps the end to no less than the start: in a text of 5, offsets 2 and 9 select 3 characters,
// while 4 and 1 select none.
void CellEditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  const int size = characterCount();
  const int start = std::clamp(startOffset, 0, size);
  editor()->setSelection(start, std::clamp(endOffset, start, size) - start);
}

int CellEditorAccessible::cursorPosition() const {
  return editor()->cursorPosition();
}

void CellEditorAccessible::setCursorPosition(int position) {
  editor()->setCursorPosition(position);
}

QString CellEditorAccessible::wholeText() const {
  return editor()->text();
}

// The point is in screen coordinates; outside the editor the answer is -1.
int CellEditorAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = editor()->mapFromGlobal(point);
  return editor()->rect().contains(local) ? editor()->cursorPositionAt(local) : -1;
}

void CellEditorAccessible::scrollToSubstring(int startIndex, int) {
  // The editor scrolls its text to the caret.
  setCursorPosition(startIndex);
}

void CellEditorAccessible::writeWholeText(const QString& whole, int cursor) {
  QLineEdit& line = *editor();
  if (line.isReadOnly()) return;
  // setText leaves the caret at the end, so the caret is placed after it.
  line.setText(whole);
  line.setCursorPosition(cursor);
}
