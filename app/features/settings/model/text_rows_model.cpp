#include "app/features/settings/model/text_rows_model.h"

#include "app/helpers/text_model.h"

TextRowsModel::TextRowsModel(TextModel& controller, QObject* parent)
    : ScreenModel(parent), m_controller(controller), m_lastControllerText(controller.text()) {}

bool TextRowsModel::reloadIfChangedOutside() {
  if (m_controller.text() == m_lastControllerText) return false;
  m_lastControllerText = m_controller.text();
  loadFromController();
  notify();
  return true;
}

void TextRowsModel::loadFromController() {
  ++m_rowsVersion;
  m_loadError = readRows(m_controller.text());
}

void TextRowsModel::writeText(const QString& text) {
  m_lastControllerText = text;
  m_controller.setText(text);
}
