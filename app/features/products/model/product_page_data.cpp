/*
 * Reads one page of products from a reply body and picks the counter that belongs to a tab. The
 * body is decoded, then the paging numbers, the products and the summary are read in that order,
 * and the first failure ends the reading. The numbers and the products can fail the page, while
 * the summary can't.
 */
#include "app/features/products/model/product_page_data.h"

#include "app/helpers/json_read.h"

using Json = nlohmann::ordered_json;
using json_read::jsonInt;

ProductSummaryData ProductSummaryData::fromJson(const Json& object) {
  ProductSummaryData summary;
  summary.total = jsonInt(object, {"total"});
  summary.loadedFromTrelmo = jsonInt(object, {"loadedFromTrelmo"});
  summary.correct = jsonInt(object, {"correct"});
  // The keys are tried from left to right. An object with only "corrected": 4 gives 4, and one
  // that also has "returnReceived": 7 gives 7.
  summary.returnReceived = jsonInt(object, {"returnReceived", "return_received", "corrected"});
  summary.needsUser = jsonInt(object, {"needsUser", "needs_user", "waitingUser"});
  summary.waitingBrivex = jsonInt(object, {"waitingBrivex", "waiting_brivex"});
  summary.failed = jsonInt(object, {"failed"});
  summary.changedFields = jsonInt(object, {"changedFields"});
  return summary;
}

qint64 ProductSummaryData::countOfTab(int tab) const {
  const std::optional<ProductCondition> condition = conditionOfTab(tab);
  // A tab for which conditionOfTab() gives no condition shows the total.
  if (!condition) return total;
  // The switch has no default, so a compiler can warn when a new condition gets no counter here.
  switch (*condition) {
    case ProductCondition::LoadedFromTrelmo:
      return loadedFromTrelmo;
    case ProductCondition::Correct:
      return correct;
    case ProductCondition::ReturnReceived:
      return returnReceived;
    case ProductCondition::NeedsUser:
      return needsUser;
    case ProductCondition::WaitingBriv:
      return waitingBrivex;
    case ProductCondition::Failed:
      return failed;
  }
  return 0;
}

Result<ProductPageData> ProductPageData::fromJson(const Json& object) {
  // "pageSize" is checked like the others although the screen always asks for its own.
  qint64 numbers[3] = {};
  // The order of the keys fixes the positions used further down: numbers[0] is the page and
  // numbers[2] the item total.
  const char* const keys[] = {"page", "pageSize", "totalItems"};
  for (int i = 0; i < 3; ++i) {
    const Result<qint64> number = json_read::intOrAbsent(object, keys[i]);
    if (!number) return number.failure();
    numbers[i] = *number;
  }

  ProductPageData data;
  if (const Json& products = json_read::member(object, "products"); products.is_array()) {
    for (const Json& element : products) {
      if (!element.is_object()) continue;
      Result<ProductIntegration> product = ProductIntegration::fromJson(element);
      // An element that is no object is skipped, but one product that can't be read fails the
      // whole page, so a caller never gets a list with that product silently left out.
      if (!product) return product.failure();
      data.products.append(std::move(product).value());
    }
  }
  // Without a summary object the counters stay at zero and the products are still returned.
  if (const Json& summary = json_read::member(object, "summary"); summary.is_object())
    data.summary = ProductSummaryData::fromJson(summary);
  data.page = numbers[0];
  data.totalItems = numbers[2];
  return data;
}

Result<std::optional<ProductPageData>> readProductPage(const QByteArray& body) {
  const Result<Json> decoded = json_read::decode(body);
  if (!decoded) return decoded.failure();
  // The result has three outcomes. The body "[]" is valid JSON but no object and gives an empty
  // optional, "{}" gives a page without products, and text that is no JSON gives a failure.
  if (!decoded->is_object()) return std::optional<ProductPageData>();
  Result<ProductPageData> page = ProductPageData::fromJson(*decoded);
  if (!page) return page.failure();
  return std::optional<ProductPageData>(std::move(page).value());
}
