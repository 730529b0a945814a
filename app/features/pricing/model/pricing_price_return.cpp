/*
 * Turns the backend's JSON objects into price records, field by field, and counts a list of such
 * records by status for the screen.
 */
#include "app/features/pricing/model/pricing_price_return.h"

#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"

using json_read::member;
using json_read::textField;

PricingPriceReturn PricingPriceReturn::fromJson(const nlohmann::ordered_json& object) {
  PricingPriceReturn price;
  price.id = json_read::readPricingInt(member(object, "id"));
  price.branchName = textField(object, "branchName");
  price.productCode = textField(object, "productCode");
  price.productDescription = textField(object, "productDescription");
  price.barcode = textField(object, "barcode");
  price.groupId = textField(object, "groupId");
  price.groupDescription = textField(object, "groupDescription");
  price.subgroupId = textField(object, "subgroupId");
  price.subgroupDescription = textField(object, "subgroupDescription");
  price.previousPrice = json_read::readPricingDouble(member(object, "previousPrice"));
  price.releasedPrice = json_read::readPricingDouble(member(object, "releasedPrice"));
  price.status = textField(object, "status");
  // Without a text to parse, returnedAt stays unset, which keeps an absent time apart from a real
  // one.
  if (const auto returnedAt = json_read::asText(member(object, "returnedAt")))
    price.returnedAt = parseIsoUtcOrLocal(*returnedAt);
  return price;
}

PricingCounts PricingCounts::of(const QList<PricingPriceReturn>& items) {
  PricingCounts counts;
  for (const PricingPriceReturn& price : items) {
    // A status outside these three adds to no counter, so the sum can be below the list's length:
    // two awaiting prices and one with an unknown status give 2, 0 and 0.
    if (price.status == kPricingAwaitingReview)
      ++counts.awaitingReview;
    else if (price.status == kPricingAppliedAutomatic)
      ++counts.appliedAutomatic;
    else if (price.status == kPricingApprovedManual)
      ++counts.approvedManual;
  }
  return counts;
}
