/*
 * Turns slice-wise reads and edits into operations on one whole string. Deleting and inserting are
 * both replacements, and replaceText() passes the result to writeWholeText(), which for a list
 * cell goes to the model. The cell is looked up through textIndex() at each call, so an invalid
 * index reads as empty text and takes no write.
 */
#include "app/widgets/lists/cell_text_access.h"

#include <QAbstractItemModel>
#include <algorithm>

// A negative end means the end of the text: in "hello", 1 to 3 gives "el" and 1 to -1 gives
// "ello".
QString WholeTextAccess::text(int startOffset, int endOffset) const {
  const QString whole = wholeText();
  const int start = std::clamp(startOffset, 0, int(whole.size()));
  const int end =
      endOffset < 0 ? int(whole.size()) : std::clamp(endOffset, start, int(whole.size()));
  return whole.mid(start, end - start);
}

QString WholeTextAccess::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return {};
}

void WholeTextAccess::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, {});
}

void WholeTextAccess::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

// Replacing 1 to 3 of "hello" with "XYZ" writes "hXYZlo" with the caret at 4.
void WholeTextAccess::replaceText(int startOffset, int endOffset, const QString& text) {
  QString whole = wholeText();
  const int start = std::clamp(startOffset, 0, int(whole.size()));
  const int end = std::clamp(endOffset, start, int(whole.size()));
  whole.replace(start, end - start, text);
  writeWholeText(whole, start + int(text.size()));
}

QString CellTextAccess::cellText() const {
  const QModelIndex index = textIndex();
  if (!index.isValid()) return {};
  return index.data(cellEditable() ? Qt::EditRole : Qt::DisplayRole).toString();
}

bool CellTextAccess::cellEditable() const {
  const QModelIndex index = textIndex();
  return index.isValid() && (index.flags() & Qt::ItemIsEditable);
}

void CellTextAccess::selection(int, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
}

// Clamped when read, since the text may have shrunk since the caret was stored.
int CellTextAccess::cursorPosition() const {
  return std::clamp(m_cursor, 0, characterCount());
}

void CellTextAccess::writeWholeText(const QString& whole, int cursor) {
  if (!cellEditable()) return;
  const QModelIndex index = textIndex();
  // The model may refuse it (a cell gone busy meanwhile): the caret then stays.
  if (const_cast<QAbstractItemModel*>(index.model())->setData(index, whole, Qt::EditRole))
    m_cursor = cursor;
}
