/*
 * Keeps a text and its cursor together and announces a change, with its origin, only when one of
 * the two really differs.
 */
#include "app/helpers/text_model.h"

#include <algorithm>

TextModel::TextModel(QString initial, QObject* parent)
    : QObject(parent), m_text(std::move(initial)), m_cursor(int(m_text.size())) {}

void TextModel::setText(QString text) {
  const int end = int(text.size());
  // An equal text with the cursor elsewhere still goes through, since the cursor has to move to
  // the end.
  if (text == m_text && m_cursor == end) return;
  m_text = std::move(text);
  m_cursor = end;
  emit changed(Origin::Program);
}

void TextModel::edit(QString text, int cursor) {
  // Clamped before the comparison, so an out-of-range cursor that lands on the current position
  // announces nothing.
  const int clamped = std::clamp(cursor, 0, int(text.size()));
  if (text == m_text && clamped == m_cursor) return;
  m_text = std::move(text);
  m_cursor = clamped;
  emit changed(Origin::Edit);
}
