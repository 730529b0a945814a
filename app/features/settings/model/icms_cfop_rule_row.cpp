/*
 * Holds one editable rule and converts it from and to its JSON object. The three factories go
 * through one constructor, which settles the profile before the CST text, and the new row belongs
 * to the parent passed in. Changes of the three texts come out as edited(), but setOperation()
 * emits nothing, so its caller must do the follow-up.
 */
#include "app/features/settings/model/icms_cfop_rule_row.h"

#include "app/helpers/text_form.h"
#include "app/state/settings/icms_rules.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

const QString kJoin = u", "_s;

// A missing key and an explicit null both count as absent, so the callers' defaults cover the two
// cases alike.
std::optional<QString> textMember(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  return textForm(*found);
}

}  // namespace

// Members are initialised in the order the class declares them, and m_csts reads m_cstProfile, so
// the profile must stay declared before the texts.
EditableIcmsCfopRule::EditableIcmsCfopRule(QString operation, const QString& cfopEstadual,
                                           const QString& cfopInterestadual,
                                           const std::optional<QString>& profile,
                                           const QString& csts, QObject* parent)
    : QObject(parent),
      m_operation(std::move(operation)),
      m_cstProfile(resolveIcmsCstProfile(profile, csts)),
      m_cfopEstadual(cfopEstadual),
      m_cfopInterestadual(cfopInterestadual),
      m_csts(m_cstProfile == u"custom" ? csts : cstsForProfile(m_cstProfile).join(kJoin)) {
  // Connected once the texts have their starting values, so building a row emits no edited().
  for (TextModel* text : {&m_cfopEstadual, &m_cfopInterestadual, &m_csts})
    connect(text, &TextModel::changed, this, &EditableIcmsCfopRule::edited);
}

EditableIcmsCfopRule* EditableIcmsCfopRule::fromMap(const Json& rule, QObject* parent) {
  // "cstProfile" is read when "grupoCst" is absent or null; toMap() writes back "grupoCst" alone.
  std::optional<QString> profile = textMember(rule, "grupoCst");
  if (!profile) profile = textMember(rule, "cstProfile");
  const auto csts = rule.find("csts");
  return new EditableIcmsCfopRule(validIcmsOperation(textMember(rule, "tipo").value_or(u"V"_s)),
                                  textMember(rule, "cfopEstadual").value_or(QString()),
                                  textMember(rule, "cfopInterestadual").value_or(QString()),
                                  profile, csts == rule.end() ? QString() : cstsText(*csts),
                                  parent);
}

EditableIcmsCfopRule* EditableIcmsCfopRule::blank(QObject* parent) {
  return new EditableIcmsCfopRule(u"V"_s, {}, {}, u"normal"_s, normalIcmsCsts().join(kJoin),
                                  parent);
}

EditableIcmsCfopRule* EditableIcmsCfopRule::fromPending(const CfopPendingRule& pending,
                                                        QObject* parent) {
  return new EditableIcmsCfopRule(validIcmsOperation(pending.operation), {}, {},
                                  profileForCsts(pending.csts), pending.csts.join(kJoin), parent);
}

void EditableIcmsCfopRule::setCstProfile(const QString& profile) {
  m_cstProfile = validIcmsCstProfile(profile);
  // Setting the text can raise edited() from inside this call, so the profile is stored first: a
  // listener that calls toMap() then sees the new one.
  if (m_cstProfile != u"custom") m_csts.setText(cstsForProfile(m_cstProfile).join(kJoin));
}

QStringList EditableIcmsCfopRule::effectiveCsts() const {
  const QString profile = validIcmsCstProfile(m_cstProfile);
  // Under a fixed profile the text is ignored, so the list saved is the profile's own whatever the
  // CST field holds.
  return profile == u"custom" ? splitCsts(m_csts.text()) : cstsForProfile(profile);
}

Json EditableIcmsCfopRule::toMap() const {
  Json csts = Json::array();
  for (const QString& cst : effectiveCsts()) csts.push_back(cst.toStdString());
  // The operation is validated here because setOperation() stores it as given. The CFOPs are
  // trimmed in the output while the fields keep what was typed, so " 5102 " is saved as "5102".
  return Json{{"tipo", validIcmsOperation(m_operation).toStdString()},
              {"cfopEstadual", m_cfopEstadual.text().trimmed().toStdString()},
              {"cfopInterestadual", m_cfopInterestadual.text().trimmed().toStdString()},
              {"grupoCst", validIcmsCstProfile(m_cstProfile).toStdString()},
              {"csts", std::move(csts)}};
}
