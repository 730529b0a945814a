/*
 * Reads a product from its JSON object and makes the text keys by which key sets refer to
 * products. Reading stops at the first switch of the wrong kind, before any other field is read.
 * The key functions share one format, so a key made from a product equals one made from the same
 * branch id and code as separate texts.
 */
#include "app/features/products/model/product_integration.h"

#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using json_read::textField;

Result<ProductIntegration> ProductIntegration::fromJson(const Json& object) {
  // The two switches have opposite defaults: a product that mentions neither is active and not
  // under LC 224.
  const Result<bool> active = json_read::boolOrAbsent(object, "activeInTrelmo", true);
  if (!active) return active.failure();
  const Result<bool> lc224 = json_read::boolOrAbsent(object, "lc224Active", false);
  if (!lc224) return lc224.failure();

  ProductIntegration product;
  product.code = textField(object, "code");
  product.description = textField(object, "description");
  product.ean = textField(object, "ean");
  product.ncm = textField(object, "ncm");
  // The EAN stands in for a missing barcode, so it has to be read first. With ean "789" and no
  // barcode, both become "789".
  product.barcode = textField(object, "barcode", product.ean);
  product.icmsDescription = textField(object, "icmsDescription");
  product.pisCofinsDescription = textField(object, "pisCofinsDescription");
  product.ibsCbsDescription = textField(object, "ibsCbsDescription");
  // The field's own initial value is passed as the default, so a missing status keeps what the
  // struct declares.
  product.icmsReturnStatus = textField(object, "icmsReturnStatus", product.icmsReturnStatus);
  product.pisCofinsReturnStatus =
      textField(object, "pisCofinsReturnStatus", product.pisCofinsReturnStatus);
  product.ibsCbsReturnStatus = textField(object, "ibsCbsReturnStatus", product.ibsCbsReturnStatus);
  product.branchId = textField(object, "branchId");
  product.branch = textField(object, "branch");
  product.activeInTrelmo = *active;
  product.lc224Active = *lc224;
  product.condition = productConditionFromApi(textField(object, "condition"));
  product.sentAt = json_read::localDateTime(object, "sentAt");
  product.receivedAt = json_read::localDateTime(object, "receivedAt");
  product.changes = json_read::textListField(object, "changes");
  product.userAction = textField(object, "userAction");
  return product;
}

QString productBlockKeyFromParts(const QString& branchId, const QString& productCode) {
  if (branchId.isEmpty() || productCode.isEmpty()) return {};
  // The separator keeps neighbouring parts apart: branch "1" with code "23" gives "1|23", while
  // branch "12" with code "3" gives "12|3".
  return branchId + u'|' + productCode;
}

QString productBlockKey(const ProductIntegration& product) {
  return productBlockKeyFromParts(product.branchId, product.code);
}

void setKeyIn(QSet<QString>& keys, const QString& key, bool in) {
  // Repeating a call changes nothing: a key already present is not added twice, and removing an
  // absent one has no effect.
  if (in)
    keys.insert(key);
  else
    keys.remove(key);
}
