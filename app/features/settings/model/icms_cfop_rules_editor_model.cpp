/*
 * Keeps a list of rule rows and the rules text in step. readRows() turns text into rows, and a
 * change to a row makes syncController() rebuild the whole text from the list. Methods that add,
 * copy or remove a row change the list first, then call rowsMoved(), syncController() and
 * notify(). Suggestions are compared with the rows as they stand, typed edits included.
 */
#include "app/features/settings/model/icms_cfop_rules_editor_model.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/api/failure_texts/failure_text.h"
#include "app/state/settings/icms_rules.h"

using Json = nlohmann::ordered_json;

namespace {

// Codes that normalise to nothing are left out; isPendingCovered() passes both its lists through
// here so that they compare in one form.
QStringList normalisedCsts(const QStringList& csts) {
  QStringList codes;
  for (const QString& cst : csts)
    if (QString code = normalizeCstText(cst); !code.isEmpty()) codes.append(std::move(code));
  return codes;
}

}  // namespace

IcmsCfopRulesEditorModel::IcmsCfopRulesEditorModel(TextModel& controller, QObject* parent)
    : TextRowsModel(controller, parent) {
  // The first load starts here because a virtual call made during the base constructor would not
  // reach this class's readRows().
  loadFromController();
}

std::optional<QString> IcmsCfopRulesEditorModel::readRows(const QString& text) {
  // The old rows go before parsing, so an unreadable text leaves the list empty and its failure
  // text is returned.
  clearRows();
  auto parsed = parseIcmsCfopRulesJson(text);
  if (!parsed) return failureText(parsed.failure());
  for (const Json& rule : parsed.value()) append(EditableIcmsCfopRule::fromMap(rule, this));
  return std::nullopt;
}

void IcmsCfopRulesEditorModel::append(EditableIcmsCfopRule* rule) {
  m_rules.append(rule);
  connect(rule, &EditableIcmsCfopRule::edited, this, [this, rule] {
    syncController();
    // Looked up when the signal comes, since removals shift rows: after the first of three goes,
    // the last reports 1 instead of 2.
    const int index = int(m_rules.indexOf(rule));
    if (index >= 0) emit ruleEdited(index);
  });
}

void IcmsCfopRulesEditorModel::clearRows() {
  for (EditableIcmsCfopRule* rule : std::as_const(m_rules)) {
    // deleteLater() leaves the row alive until the event loop runs again, and the disconnect stops
    // it from rewriting the text meanwhile.
    rule->disconnect(this);
    rule->deleteLater();
  }
  m_rules.clear();
}

void IcmsCfopRulesEditorModel::syncController() {
  Json rules = Json::array();
  for (const EditableIcmsCfopRule* rule : std::as_const(m_rules)) rules.push_back(rule->toMap());
  writeText(icmsCfopRulesToJsonText(rules));
}

void IcmsCfopRulesEditorModel::addRule() {
  addNew(EditableIcmsCfopRule::blank(this));
}

void IcmsCfopRulesEditorModel::addRuleFromPending(const CfopPendingRule& pending) {
  addNew(EditableIcmsCfopRule::fromPending(pending, this));
}

void IcmsCfopRulesEditorModel::addNew(EditableIcmsCfopRule* rule) {
  // The first rule added after an unreadable text replaces it.
  append(rule);
  rowsMoved();
  clearLoadError();
  syncController();
  notify();
}

void IcmsCfopRulesEditorModel::duplicateRule(const EditableIcmsCfopRule* rule) {
  if (!m_rules.contains(rule)) return;
  // Going through toMap() and fromMap() gives the copy the normalised values, such as trimmed
  // CFOPs; it lands at the end of the list.
  append(EditableIcmsCfopRule::fromMap(rule->toMap(), this));
  rowsMoved();
  syncController();
  notify();
}

void IcmsCfopRulesEditorModel::removeRule(const EditableIcmsCfopRule* rule) {
  const qsizetype index = m_rules.indexOf(rule);
  if (index < 0) return;
  EditableIcmsCfopRule* removed = m_rules.takeAt(index);
  removed->disconnect(this);
  removed->deleteLater();
  rowsMoved();
  syncController();
  notify();
}

void IcmsCfopRulesEditorModel::setOperation(EditableIcmsCfopRule* rule, const QString& operation) {
  if (!m_rules.contains(rule)) return;
  rule->setOperation(operation);
  syncController();
  notify();
}

void IcmsCfopRulesEditorModel::setCstProfile(EditableIcmsCfopRule* rule, const QString& profile) {
  if (!m_rules.contains(rule)) return;
  // A move to "custom" leaves the CST text alone and so raises no edited(); the sync below is what
  // saves the new profile.
  rule->setCstProfile(profile);
  syncController();
  notify();
}

bool IcmsCfopRulesEditorModel::isPendingCovered(const CfopPendingRule& pending) const {
  // std::all_of is true for an empty list, so without this test a suggestion with no CSTs would
  // count as covered by any complete row of its operation.
  if (pending.csts.isEmpty()) return false;
  const QString operation = validIcmsOperation(pending.operation);
  const QStringList wanted = normalisedCsts(pending.csts);
  for (const EditableIcmsCfopRule* rule : m_rules) {
    if (validIcmsOperation(rule->operation()) != operation) continue;
    if (rule->cfopEstadual().text().trimmed().isEmpty() ||
        rule->cfopInterestadual().text().trimmed().isEmpty())
      continue;
    const QStringList held = normalisedCsts(rule->effectiveCsts());
    // One row must hold the whole set: for 00 and 20, a row with 00, 20 and 40 covers it, but two
    // rows with one code each do not.
    if (std::all_of(wanted.begin(), wanted.end(),
                    [&held](const QString& cst) { return held.contains(cst); }))
      return true;
  }
  return false;
}

QList<CfopPendingRule> IcmsCfopRulesEditorModel::visiblePending(
    const QList<CfopPendingRule>& pending) const {
  QList<CfopPendingRule> visible;
  for (const CfopPendingRule& rule : pending)
    if (!rule.csts.isEmpty() && !isPendingCovered(rule)) visible.append(rule);
  return visible;
}
