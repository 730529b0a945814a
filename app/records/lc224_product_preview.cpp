/*
 * Reads one previewed product with no failure path: the texts go through a lenient reader, while
 * the flag is set by a JSON true alone, so 1 or "true" leaves it false.
 */
#include "app/records/lc224_product_preview.h"

#include "app/helpers/json_read.h"

using Json = nlohmann::ordered_json;

Lc224ProductPreview Lc224ProductPreview::fromJson(const Json& object) {
  Lc224ProductPreview product;
  product.codProduto = json_read::textField(object, "codProduto");
  product.description = json_read::textField(object, "description");
  product.ncmOriginal = json_read::textField(object, "ncmOriginal");
  product.ncmCanonical = json_read::textField(object, "ncmCanonical");
  product.applies = json_read::isLiteralTrue(object, "applies");
  product.status = json_read::textField(object, "status");
  return product;
}
