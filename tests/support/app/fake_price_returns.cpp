/*
 * Keeps price objects in one JSON array and lets requests list them or move them from awaiting
 * review to approved. Bulk and single approvals go through the same helper, which changes the
 * stored object in place, so a later list shows the new status. The reply method peels a common
 * path prefix off and decides by the remainder, handing back an empty optional for whatever it
 * does not recognise.
 */
#include "tests/support/app/fake_price_returns.h"

#include <QUrl>
#include <QUrlQuery>

using Json = nlohmann::ordered_json;

namespace {

constexpr char kPricesPrefix[] = "/api/monitor/pricing/price-returns";

std::optional<std::string> queryValue(const QUrlQuery& query, const QString& key) {
  if (!query.hasQueryItem(key)) return std::nullopt;
  return query.queryItemValue(key, QUrl::FullyDecoded).toStdString();
}

// A filter missing from the query accepts each price. A price without the key reads as an empty
// string; a stored id must be a string, since value() throws on another type.
bool matches(const Json& price, const char* key, const std::optional<std::string>& wanted) {
  return !wanted || price.value(key, std::string()) == *wanted;
}

}  // namespace

Json FakePriceReturns::listed(const QByteArray& target) const {
  const qsizetype mark = target.indexOf('?');
  const QUrlQuery query(mark < 0 ? QString() : QString::fromUtf8(target.mid(mark + 1)));
  const auto group = queryValue(query, QStringLiteral("groupId"));
  const auto subgroup = queryValue(query, QStringLiteral("subgroupId"));
  Json shown = Json::array();
  for (const Json& price : m_prices)
    if (matches(price, "groupId", group) && matches(price, "subgroupId", subgroup))
      shown.push_back(price);
  return shown;
}

bool FakePriceReturns::approve(qint64 id) {
  for (Json& price : m_prices) {
    // The object check comes first because value() throws on anything else. The first price with
    // the id decides the result, even if a later one shares it.
    if (!price.is_object() || price.value("id", Json()) != Json(id)) continue;
    if (price.value("status", std::string()) != "awaiting_review") return false;
    price["status"] = "approved_manual";
    price["statusLabel"] = "Aprovado manualmente";
    return true;
  }
  return false;
}

std::optional<FakePriceReturns::Reply> FakePriceReturns::reply(
    const FakeHttpService::Request& request) {
  const QByteArray path = request.path();
  if (!path.startsWith(kPricesPrefix)) return std::nullopt;
  // sizeof counts the terminating zero as well, hence the minus one.
  const QByteArray rest = path.mid(sizeof(kPricesPrefix) - 1);
  if (request.method == "GET" && rest.isEmpty())
    return FakeHttpService::json(200, listed(request.target));
  if (request.method != "POST") return std::nullopt;
  if (rest == "/check-now")
    return FakeHttpService::json(200, Json{{"message", "Busca de precos concluida."}});
  if (rest == "/approve") {
    const Json body = request.json();
    if (!body.is_object() || !body.value("priceReturnIds", Json()).is_array())
      return FakeHttpService::text(400, "Informe os precos a aprovar.");
    qint64 approved = 0, failed = 0;
    // Ids are handled in order, so a repeated one fails the second time: [7, 7] with 7 awaiting
    // review gives approved 1, failed 1.
    for (const Json& id : body["priceReturnIds"])
      (id.is_number_integer() && approve(id.get<qint64>()) ? approved : failed) += 1;
    return FakeHttpService::json(200, Json{{"approved", approved}, {"failed", failed}});
  }
  // "/{id}/approve"
  const QList<QByteArray> parts = rest.split('/');
  bool isNumber = false;
  // "/12/approve" splits into "", "12" and "approve". With any other number of parts isNumber
  // stays false, and the next test stops before reading parts[2].
  const qint64 id = parts.size() == 3 ? parts[1].toLongLong(&isNumber) : 0;
  if (!isNumber || parts[2] != "approve") return std::nullopt;
  if (!approve(id)) return FakeHttpService::text(409, "Preco nao aguarda revisao.");
  return FakeHttpService::json(200, Json{{"id", id}, {"status", "approved_manual"}});
}
