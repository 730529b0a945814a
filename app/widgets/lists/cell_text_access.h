#pragma once

#include <QAccessible>
#include <QModelIndex>

// A screen reader's text interfaces over one text read and written whole: its slices, and a
// reader's insertions, deletions and replacements written back whole with the caret after them.
class WholeTextAccess : public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
 public:
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override { return int(wholeText().size()); }
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 protected:
  virtual QString wholeText() const = 0;
  // Writes `whole` in place of the text, the caret at `cursor`, where the text may be written.
  virtual void writeWholeText(const QString& whole, int cursor) = 0;
};

// What a screen reader reads of a list cell's text, character by character, and where the cell
// is editable, what it writes into it: the model's DisplayRole (its EditRole when editable), a
// write going through the model's setData with the EditRole as typing and committing would.
// The cell has no caret or selection of its own; the reader's caret is kept for it.
class CellTextAccess : public WholeTextAccess {
 public:
  // The whole text of the cell, as the view shows it (the edited text of an editable cell).
  QString cellText() const;
  bool cellEditable() const;

  void selection(int, int* startOffset, int* endOffset) const override;
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override;
  void setCursorPosition(int position) override { m_cursor = position; }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}

 protected:
  // The cell the text is of; invalid once it stands for nothing.
  virtual QModelIndex textIndex() const = 0;
  QString wholeText() const override { return cellText(); }
  void writeWholeText(const QString& whole, int cursor) override;

 private:
  int m_cursor = 0;
};
