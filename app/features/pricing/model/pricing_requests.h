#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/api/http_types.h"
#include "app/api/url_building.h"
#include "app/features/pricing/model/pricing_price_return.h"
#include "app/helpers/result.h"

// What the pricing screen sends and how it reads the replies that carry more than a status.

// "groupId" then "subgroupId", each only when chosen; nothing when neither is.
Query pricingFilterQuery(const std::optional<QString>& groupId,
                         const std::optional<QString>& subgroupId);

// {"priceReturnIds":[...]} with the ids in the order given.
nlohmann::ordered_json approvePricesBody(const QList<qint64>& ids);

// The interval between automatic reloads from the settings document, 1 to 1440 minutes: 5
// when the value is absent or no whole number (5.0 included). None when the document is no
// object or has no "pricing" object, so the interval in force stays.
std::optional<int> readPriceCheckInterval(const nlohmann::ordered_json& settings);

// The prices of a list reply in order, elements that are not objects skipped. A refusal fails
// with "Exception: " and its body, any body but a JSON list, no JSON at all included, with
// "Exception: Resposta inesperada do monitor.".
Result<QList<PricingPriceReturn>> readPriceReturns(const Result<HttpResponse>& response);

struct BulkApproval {
  qint64 approved = 0;
  qint64 failed = 0;
};

// The bulk approval's reply: a refusal fails as above and so does a body that is no JSON (an
// empty one too). An object gives its "approved" and "failed"; other JSON means every id sent
// was approved.
Result<BulkApproval> readBulkApproval(const Result<HttpResponse>& response, qint64 sent);
