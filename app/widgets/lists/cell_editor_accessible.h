#pragma once

#include <QAccessibleWidget>
#include <functional>

#include "app/widgets/lists/cell_text_access.h"

class QLineEdit;

// A line editor a list opened over one of its cells, as a screen reader meets it: where the cell
// is, the cell's child (`cell` gives the cell's interface, none while the editor stands for no
// cell), named and described as the cell is (its field), its text as its value and through the
// text interfaces, caret and selection the editor's own, and a reader's writes typed into it.
// Focused while the editor has the keyboard: what the reader reached is always in the tree.
class CellEditorAccessible final : public QAccessibleWidget, public WholeTextAccess {
 public:
  CellEditorAccessible(QLineEdit& editor, std::function<QAccessibleInterface*()> cell);

  QAccessibleInterface* parent() const override;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text kind, const QString& text) override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  using WholeTextAccess::text;
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;

 protected:
  QString wholeText() const override;
  void writeWholeText(const QString& whole, int cursor) override;

 private:
  QLineEdit* editor() const;

  std::function<QAccessibleInterface*()> m_cell;
};
