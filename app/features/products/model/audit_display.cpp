/*
 * Turns audit entries of a product into the words its history shows. The functions keep no state
 * beyond a constant table of labels. `compactAuditChange` brings them together: it starts from the
 * raw old and new values, rebuilds both from code and description when `isTaxAudit` accepts the
 * entry, and puts a dash where a side is still empty.
 */
#include "app/features/products/model/audit_display.h"

#include <QHash>

#include "app/helpers/json_read.h"
#include "app/helpers/text_form.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The form in which field names are compared, so " NCM " and "ncm" count as the same field.
QString normalizedName(const QString& fieldName) {
  return fieldName.trimmed().toLower();
}

// Built on the first call and shared afterwards. Keys must be trimmed and lower case, because
// names are normalized before the lookup and a key such as "NCM" would never be found. Several
// names may share one label, as `id_figura` and `calc_pis_cofins` do.
const QHash<QString, QString>& fieldLabels() {
  static const QHash<QString, QString> labels{
      {u"ncm"_s, u"NCM"_s},
      {u"cest"_s, u"CEST"_s},
      {u"ean"_s, u"EAN"_s},
      {u"barcode"_s, u"Codigo de barras"_s},
      {u"cod_barra"_s, u"Codigo de barras"_s},
      {u"cbarra"_s, u"Codigo de barras"_s},
      {u"cod_natureza_receita"_s, u"Natureza da receita"_s},
      {u"nat_rec"_s, u"Natureza da receita"_s},
      {u"id_calc_icms"_s, u"ICMS"_s},
      {u"calc_icms"_s, u"ICMS"_s},
      {u"id_figura"_s, u"PIS/COFINS"_s},
      {u"id_calc_pis_cofins"_s, u"PIS/COFINS"_s},
      {u"calc_pis_cofins"_s, u"PIS/COFINS"_s},
      {u"id_calc_ibs_cbs"_s, u"IBS/CBS"_s},
      {u"do_not_send"_s, u"Envio para Brivex"_s},
      {u"pis_cst_e"_s, u"PIS entrada"_s},
      {u"pis_cst_s"_s, u"PIS saida"_s},
      {u"cofins_cst_e"_s, u"COFINS entrada"_s},
      {u"cofins_cst_s"_s, u"COFINS saida"_s},
  };
  return labels;
}

QString dashWhenEmpty(const QString& text) {
  return text.isEmpty() ? u"-"_s : text;
}

}  // namespace

QString productFieldLabel(const QString& fieldName) {
  const auto known = fieldLabels().constFind(normalizedName(fieldName));
  if (known != fieldLabels().cend()) return *known;
  // Works on the name as given, not on its normalized form: "Unit_Price" becomes "Unit Price".
  return QString(fieldName).replace(u'_', u' ');
}

// The action type alone is enough, whatever the field. Otherwise just these three link fields
// count; `calc_icms`, for one, has a tax label in the table but is not a tax entry here.
bool isTaxAudit(const AuditLogEntry& entry) {
  if (entry.actionType == u"product_tax_normalized") return true;
  const QString name = normalizedName(entry.fieldName);
  return name == u"id_calc_icms" || name == u"id_figura" || name == u"id_calc_ibs_cbs";
}

// Code "12" with description "Isento" gives "Codigo 12 - Isento"; with one of them blank the
// result is "Isento" or "Codigo 12". The result is never empty.
QString taxDisplayForAudit(const QString& code, const QString& description) {
  const QString c = code.trimmed();
  const QString d = description.trimmed();
  if (c.isEmpty() && d.isEmpty()) return u"Sem tributacao anterior"_s;
  if (c.isEmpty()) return d;
  if (d.isEmpty()) return u"Codigo "_s + c;
  return u"Codigo "_s + c + u" - "_s + d;
}

QString auditJsonText(const Json& data, std::initializer_list<std::string_view> keys) {
  return json_read::firstText(data, keys).trimmed();
}

// The first spelling that holds a boolean or a string decides, even when it says false. A string
// is true only if it reads "true" in any letter case; a value of another type is passed over, and
// with nothing usable the answer is false.
bool auditJsonBool(const Json& data) {
  for (const std::string_view key :
       {std::string_view("createdRule"), std::string_view("CreatedRule")}) {
    const Json& value = json_read::member(data, key);
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) return textForm(value).trimmed().toLower() == u"true";
  }
  return false;
}

// The tax type in the new data comes before the field name, which is used only when that text is
// blank. The JSON value must match in its exact case, while the field name is lower-cased first.
QString taxAuditLabel(const AuditLogEntry& entry) {
  QString subject = auditJsonText(entry.newData, {"taxType", "TaxType"});
  if (subject.isEmpty()) subject = normalizedName(entry.fieldName);
  if (subject == u"ICMS" || subject == u"id_calc_icms") return u"ICMS"_s;
  if (subject == u"PIS_COFINS" || subject == u"id_figura") return u"PIS/COFINS"_s;
  if (subject == u"IBS_CBS" || subject == u"id_calc_ibs_cbs") return u"IBS/CBS"_s;
  return u"Tributacao"_s;
}

QString CompactAuditChange::text() const {
  return before + u"  ->  "_s + after;
}

QString CompactAuditChange::toolTip() const {
  return label + u"\nAntes: "_s + before + u"\nDepois: "_s + after;
}

// The compact row reads only the lower-case description keys, unlike the tax change card.
CompactAuditChange compactAuditChange(const AuditLogEntry& entry) {
  CompactAuditChange change{productFieldLabel(entry.fieldName), entry.oldValue, entry.newValue};
  if (isTaxAudit(entry)) {
    // The old side reads its description from one key; the new side falls back to "description"
    // when "taxDescription" is blank.
    change.before =
        taxDisplayForAudit(entry.oldValue, auditJsonText(entry.oldData, {"taxDescription"}));
    change.after = taxDisplayForAudit(
        entry.newValue, auditJsonText(entry.newData, {"taxDescription", "description"}));
  }
  // Only other entries can get the dash here, since `taxDisplayForAudit` always returns some text.
  change.before = dashWhenEmpty(change.before);
  change.after = dashWhenEmpty(change.after);
  return change;
}
