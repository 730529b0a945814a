/*
 * Turns the backend's JSON into the records of the invoice dialogs, builds the query and bodies
 * they send, and writes their labels. List replies pass through dialogListPolicy and then one
 * fromJson per object; save replies pass through readDialogConfirmation. Both paths judge the
 * status with acceptedStatus, so a refused list and a refused save give the same text. No state is
 * kept between calls.
 */
#include "app/features/fiscal_entry/model/fiscal_entry_dialog_records.h"

#include <QStringList>

#include "app/api/failure_texts/fiscal_failure_texts.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using json_read::member;
using json_read::readPricingInt;
using json_read::textField;

// The fallbacks 1 and "M" repeat the members' own defaults, because each assignment here
// overwrites them even when the key is absent.
FiscalEntrySupplierFractionItem FiscalEntrySupplierFractionItem::fromJson(const Json& object) {
  FiscalEntrySupplierFractionItem item;
  item.supplierCode = textField(object, "supplierCode");
  item.description = textField(object, "description");
  item.productCode = readPricingInt(member(object, "productCode"));
  item.productDescription = textField(object, "productDescription");
  item.fraction = json_read::readDouble(member(object, "fraction")).value_or(1);
  item.fractionType = textField(object, "fractionType", u"M"_s);
  return item;
}

// Filled by position from three texts: a changed order would compile and mix them up.
FiscalEntryPendingProductLink FiscalEntryPendingProductLink::fromJson(const Json& object) {
  return {textField(object, "supplierCode"), textField(object, "description"),
          textField(object, "issue")};
}

// A price that cannot be read becomes 0, which productOptionSubtitle then shows as "0.00".
FiscalEntryTrelmoProductOption FiscalEntryTrelmoProductOption::fromJson(const Json& object) {
  FiscalEntryTrelmoProductOption product;
  product.productId = readPricingInt(member(object, "productId"));
  product.productCode = readPricingInt(member(object, "productCode"));
  product.description = textField(object, "description");
  product.barcode = textField(object, "barcode");
  product.costPrice = json_read::readDouble(member(object, "costPrice")).value_or(0);
  product.salePrice = json_read::readDouble(member(object, "salePrice")).value_or(0);
  return product;
}

namespace {

Result<void> acceptedStatus(const HttpResponse& response) {
  // Only the upper range is refused: 302 passes like 200, 400 does not.
  if (response.status > 399) return Failure::exception(formatFiscalEntryHttpError(response));
  return Result<void>();
}

}  // namespace

ListReplyPolicy dialogListPolicy() {
  ListReplyPolicy policy;
  // No shortfall may be tolerated here: readDialogRecords dereferences the inner optional without
  // a test and relies on getting either a list or a failure.
  policy.noAnswer = policy.refused = policy.notJson = policy.notAList =
      ListReplyPolicy::Shortfall::Fail;
  // Taking failure() needs a reply that acceptedStatus turns down, so this hook is for status 400
  // and above.
  policy.refusal = [](const HttpResponse& refused) { return acceptedStatus(refused).failure(); };
  policy.notJsonText = policy.notAListText = invalidBackendReplyText();
  return policy;
}

Result<QString> readDialogConfirmation(const HttpResponse& response, const QString& fallback) {
  // The status comes first, since an error body may hold a "message" too and must not pass for a
  // confirmation.
  if (const Result<void> accepted = acceptedStatus(response); !accepted) return accepted.failure();
  const Result<Json> body = json_read::decode(response.body);
  // With status 200, {"message":"Ok"} gives "Ok", while [] or an empty body gives the fallback.
  if (!body || !body->is_object()) return fallback;
  return json_read::asText(member(*body, "message")).value_or(fallback);
}

Result<QString> readDialogConfirmation(const Result<HttpResponse>& response,
                                       const QString& fallback) {
  if (!response) return response.failure();
  return readDialogConfirmation(*response, fallback);
}

Query productSearchQuery(const QString& branchId, const QString& searchText) {
  Query query;
  query.append({u"branchId"_s, branchId});
  // Only the ends are trimmed; spaces between words go out as typed.
  query.append({u"query"_s, searchText.trimmed()});
  query.append({u"limit"_s, u"20"_s});
  return query;
}

// ordered_json keeps the order of insertion, so the order of these assignments is the order sent.
Json fractionSaveBody(const QString& supplierCode, double fraction, const QString& fractionType) {
  Json body = Json::object();
  body["supplierCode"] = supplierCode.toStdString();
  body["fraction"] = fraction;
  body["fractionType"] = fractionType.toStdString();
  return body;
}

Json productLinkBody(const QString& supplierCode, qint64 productId, double fraction,
                     const QString& fractionType) {
  Json body = Json::object();
  body["supplierCode"] = supplierCode.toStdString();
  body["productId"] = productId;
  body["fraction"] = fraction;
  body["fractionType"] = fractionType.toStdString();
  return body;
}

QString supplierItemLabel(const QString& supplierCode, const QString& description) {
  return supplierCode + u" - "_s + description;
}

QString productOptionTitle(const FiscalEntryTrelmoProductOption& product) {
  return QString::number(product.productCode) + u" - "_s + product.description;
}

// With barcode 789, cost 3.5 and sale 10 this gives "EAN 789 | Compra 3.50 | Venda 10.00"; without
// a barcode it starts at "Compra".
QString productOptionSubtitle(const FiscalEntryTrelmoProductOption& product) {
  QStringList parts;
  if (!product.barcode.isEmpty()) parts << u"EAN "_s + product.barcode;
  parts << u"Compra "_s + QString::number(product.costPrice, 'f', 2)
        << u"Venda "_s + QString::number(product.salePrice, 'f', 2);
  return parts.join(u" | "_s);
}

// Spaces are not removed, so " d" gives "M", as does an empty text.
QString normalizedFractionType(const QString& type) {
  return type.toUpper() == u"D" ? u"D"_s : u"M"_s;
}
