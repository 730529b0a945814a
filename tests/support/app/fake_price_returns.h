#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "tests/support/app/fake_http_service.h"

// The prices a fake monitor backend holds for the pricing screen (a scenario's "priceReturns").
// The list keeps the stored order and follows the query's "groupId" and "subgroupId"; approving
// a price that awaits review turns it "approved_manual" (one unknown or not awaiting: 404 / 409);
// a bulk approval approves what it can of {"priceReturnIds": [...]} and counts the rest as
// failed; "check-now" changes nothing. Not thread-safe: the backend's lock guards it.
class FakePriceReturns {
 public:
  using Json = nlohmann::ordered_json;
  using Reply = FakeHttpService::Reply;

  void setPrices(Json prices) { m_prices = std::move(prices); }
  const Json& prices() const { return m_prices; }

  // The reply for a pricing request, or none when the request is not one.
  std::optional<Reply> reply(const FakeHttpService::Request& request);

 private:
  Json listed(const QByteArray& target) const;
  // True when the price of `id` awaited review and is approved now.
  bool approve(qint64 id);

  Json m_prices = Json::array();
};
