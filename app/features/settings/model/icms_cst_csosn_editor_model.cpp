/*
 * Keeps a list of editable CST/CSOSN rows in step with one shared JSON text. Reading the text
 * fills the rows, and an edit in a row signals the model, which rebuilds the whole text from the
 * rows. Rows are children of the model and are dropped through deferred deletion, after their
 * signals are cut.
 */
#include "app/features/settings/model/icms_cst_csosn_editor_model.h"

#include "app/api/failure_texts/failure_text.h"
#include "app/helpers/text_form.h"
#include "app/state/settings/icms_rules.h"
#include "app/state/settings/icms_texts.h"

using Json = nlohmann::ordered_json;

namespace {

// A missing key and a JSON null both give an empty string, so the row still appears with a blank
// field.
QString member(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? QString() : textForm(*found);
}

}  // namespace

EditableIcmsCstCsosnMapping::EditableIcmsCstCsosnMapping(const QString& cst, const QString& csosn,
                                                         const QString& descricao, QObject* parent)
    : QObject(parent), m_cst(cst), m_csosn(csosn), m_descricao(descricao) {
  for (TextModel* text : {&m_cst, &m_csosn, &m_descricao})
    connect(text, &TextModel::changed, this, &EditableIcmsCstCsosnMapping::edited);
}

Json EditableIcmsCstCsosnMapping::toMap() const {
  return Json{{"cst", normalizeCstText(m_cst.text()).toStdString()},
              {"csosn", normalizeCstText(m_csosn.text()).toStdString()},
              {"descricao", m_descricao.text().trimmed().toStdString()}};
}

IcmsCstCsosnEditorModel::IcmsCstCsosnEditorModel(TextModel& controller, QObject* parent)
    : TextRowsModel(controller, parent) {
  // Runs here because the base constructor could not yet reach this class's readRows override.
  loadFromController();
}

std::optional<QString> IcmsCstCsosnEditorModel::readRows(const QString& text) {
  // Clearing before parsing leaves an unreadable text with no rows beside its message.
  clearRows();
  auto parsed = parseIcmsCstCsosnMappingsJson(text);
  if (!parsed) return failureText(parsed.failure());
  for (const Json& pair : parsed.value())
    append(member(pair, "cst"), member(pair, "csosn"), member(pair, "descricao"));
  return std::nullopt;
}

void IcmsCstCsosnEditorModel::append(const QString& cst, const QString& csosn,
                                     const QString& descricao) {
  auto* mapping = new EditableIcmsCstCsosnMapping(cst, csosn, descricao, this);
  // Connected after the row has its starting values, so loading does not write the text back.
  connect(mapping, &EditableIcmsCstCsosnMapping::edited, this,
          &IcmsCstCsosnEditorModel::syncController);
  m_mappings.append(mapping);
}

void IcmsCstCsosnEditorModel::clearRows() {
  for (EditableIcmsCstCsosnMapping* mapping : std::as_const(m_mappings)) {
    // The row lives on until the event loop deletes it; disconnected, it can no longer trigger a
    // write.
    mapping->disconnect(this);
    mapping->deleteLater();
  }
  m_mappings.clear();
}

void IcmsCstCsosnEditorModel::syncController() {
  Json pairs = Json::array();
  for (const EditableIcmsCstCsosnMapping* mapping : std::as_const(m_mappings))
    pairs.push_back(mapping->toMap());
  writeText(icmsCstCsosnMappingsToJsonText(pairs));
}

void IcmsCstCsosnEditorModel::addMapping() {
  append({}, {}, {});
  rowsMoved();
  // The write that follows replaces an unreadable text, so its error no longer applies.
  clearLoadError();
  syncController();
  notify();
}

void IcmsCstCsosnEditorModel::removeMapping(const EditableIcmsCstCsosnMapping* mapping) {
  const qsizetype index = m_mappings.indexOf(mapping);
  if (index < 0) return;
  EditableIcmsCstCsosnMapping* removed = m_mappings.takeAt(index);
  removed->disconnect(this);
  removed->deleteLater();
  rowsMoved();
  syncController();
  notify();
}

void IcmsCstCsosnEditorModel::restoreDefaults() {
  writeText(defaultIcmsCstCsosnMappingsText());
  loadFromController();
  // Loading writes nothing, so this second write puts the defaults into the writer's layout.
  syncController();
  notify();
}
