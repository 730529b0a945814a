/*
 * Keeps an editor's rows in step with one settings text.
 */
#include "app/features/settings/model/text_rows_model.h"

#include "app/helpers/text_model.h"

TextRowsModel::TextRowsModel(TextModel& text, QObject* parent)
    : ScreenModel(parent), m_text(text), m_lastText(text.text()) {}

bool TextRowsModel::reloadIfChangedOutside() {
  if (m_text.text() == m_lastText) return false;
  m_lastText = m_text.text();
  loadFromText();
  notify();
  return true;
}

void TextRowsModel::loadFromText() {
  ++m_rowsVersion;
  m_loadError = readRows(m_text.text());
}

void TextRowsModel::writeText(const QString& text) {
  // Recorded before the text is set, so a reload check run during the change finds both equal and
  // keeps the rows.
  m_lastText = text;
  m_text.setText(text);
}
