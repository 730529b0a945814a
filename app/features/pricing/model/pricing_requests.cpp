/*
 * Builds the query and the body the pricing screen sends, and reads the settings, list and bulk
 * approval replies into typed values. The two reply readers hand failures back as a Result, so the
 * model words the toast, while the settings reader answers with an empty optional that leaves the
 * model's interval alone.
 */
#include "app/features/pricing/model/pricing_requests.h"

#include <algorithm>

#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/api/reply_read.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kDefaultIntervalMinutes = 5;
constexpr int kLongestIntervalMinutes = 1440;

}  // namespace

Query pricingFilterQuery(const std::optional<QString>& groupId,
                         const std::optional<QString>& subgroupId) {
  Query query;
  if (groupId) query.append({u"groupId"_s, *groupId});
  if (subgroupId) query.append({u"subgroupId"_s, *subgroupId});
  return query;
}

Json approvePricesBody(const QList<qint64>& ids) {
  Json list = Json::array();
  for (const qint64 id : ids) list.push_back(id);
  return Json{{"priceReturnIds", list}};
}

std::optional<int> readPriceCheckInterval(const Json& settings) {
  const Json& pricing = json_read::member(settings, "pricing");
  if (!pricing.is_object()) return std::nullopt;
  // Read as a whole number from its text, so a real such as 5.0 is no number of minutes.
  const std::optional<qint64> minutes = json_read::parseWholeNumber(
      json_read::asText(json_read::member(pricing, "priceCheckIntervalMinutes"))
          .value_or(QString()));
  // 0 becomes 1, "7" stays 7, 2000 becomes 1440, and 7.5, being no whole number, gives 5. Clamping
  // in 64 bits before the cast keeps a huge value from being cut off on its way to int.
  return int(
      std::clamp<qint64>(minutes.value_or(kDefaultIntervalMinutes), 1, kLongestIntervalMinutes));
}

Result<QList<PricingPriceReturn>> readPriceReturns(const Result<HttpResponse>& response) {
  ListReplyPolicy policy;
  // Each shortfall fails rather than passing for an empty list, because loadItems replaces its
  // list on success and keeps it on failure.
  policy.noAnswer = policy.refused = policy.notJson = policy.notAList =
      ListReplyPolicy::Shortfall::Fail;
  policy.refusal = raisedRefusal;
  policy.notJsonText = policy.notAListText = unexpectedMonitorReplyText();
  Result<std::optional<QList<PricingPriceReturn>>> prices =
      readListReply<PricingPriceReturn>(response, policy);
  if (!prices) return prices.failure();
  return **std::move(prices);
}

Result<BulkApproval> readBulkApproval(const Result<HttpResponse>& response, qint64 sent) {
  const Result<Json> body = readJsonReply(response);
  if (!body) return body.failure();
  // An array such as [1] in answer to three ids therefore counts as 3 approved and 0 failed.
  if (!body->is_object()) return BulkApproval{sent, 0};
  return BulkApproval{json_read::readPricingInt(json_read::member(*body, "approved")),
                      json_read::readPricingInt(json_read::member(*body, "failed"))};
}
