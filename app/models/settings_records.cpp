/*
 * Turns JSON objects into the settings screens' records through three small readers for texts,
 * flags and text lists. Where a record declares a non-empty default, that default is handed to the
 * text reader as its fallback, so it lives in one place, the struct. Numbers go through the shared
 * JSON helpers.
 */
#include "app/models/settings_records.h"

#include <string_view>

#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"
#include "app/helpers/text_form.h"

using Json = nlohmann::ordered_json;
using json_read::member;

namespace {

QString textField(const Json& object, std::string_view key, const QString& fallback = {}) {
  return json_read::asText(member(object, key)).value_or(fallback);
}

// Only the JSON literal true counts.
bool boolField(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  // The order matters: get<bool>() throws on other kinds, so it runs only once the value is known
  // to be a boolean.
  return value.is_boolean() && value.get<bool>();
}

QStringList textListField(const Json& object, std::string_view key) {
  QStringList texts;
  const Json& value = member(object, key);
  if (!value.is_array()) return texts;
  // Every item gives one entry, numbers included: [20, "040"] becomes "20" and "040", keeping the
  // leading zero of the text.
  for (const Json& item : value) texts.append(textForm(item));
  return texts;
}

}  // namespace

FiscalDocumentCertificateStatus FiscalDocumentCertificateStatus::fromJson(const Json& object) {
  FiscalDocumentCertificateStatus status;
  status.branchId = textField(object, "branchId");
  status.hasCertificate = boolField(object, "hasCertificate");
  // Passes the field's own initial value as the fallback, so an object without a status stays
  // "missing" instead of turning empty.
  status.status = textField(object, "status", status.status);
  status.message = textField(object, "message");
  if (const auto validTo = json_read::asText(member(object, "validTo")))
    status.validTo = parseIsoToLocal(*validTo);
  return status;
}

std::optional<QString> FiscalDocumentCertificateStatus::nullableText(const Json& value) {
  // Null and blank values meet in the same empty string here, so one test below covers both; " a b
  // " gives "a b", the inner space kept.
  const QString text = json_read::asText(value).value_or(QString()).trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

CfopPendingRule CfopPendingRule::fromJson(const Json& object) {
  CfopPendingRule rule;
  rule.branchId = textField(object, "branchId");
  rule.branchName = textField(object, "branchName");
  rule.operation = textField(object, "operation", rule.operation);
  rule.csts = textListField(object, "csts");
  // A number sent as text is accepted, "12" giving 12, while a fraction such as 3.5 gives 0.
  rule.products = json_read::readPricingInt(member(object, "products"));
  rule.returns = json_read::readPricingInt(member(object, "returns"));
  rule.reason = textField(object, "reason");
  rule.sampleProducts = textListField(object, "sampleProducts");
  return rule;
}

Lc224ProductPreview Lc224ProductPreview::fromJson(const Json& object) {
  Lc224ProductPreview product;
  product.codProduto = textField(object, "codProduto");
  product.description = textField(object, "description");
  product.ncmOriginal = textField(object, "ncmOriginal");
  product.ncmCanonical = textField(object, "ncmCanonical");
  product.applies = boolField(object, "applies");
  product.status = textField(object, "status");
  return product;
}
