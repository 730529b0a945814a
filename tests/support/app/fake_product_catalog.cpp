/*
 * Filters, counts and pages an in-memory product array, and stores the preferences that mark
 * products as not to be sent. Each GET decodes its query into a name-to-value table and computes
 * its answer afresh from the two arrays, so a stored preference affects the very next page or
 * dashboard. Values are compared as text throughout, which lets a scenario write ids as numbers or
 * as strings. Only the preference PUT changes state here.
 */
#include "tests/support/app/fake_product_catalog.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The query's values by name, percent-decoded ("+" stays a plus, as the app encodes blanks).
QHash<QString, QString> queryValues(const QByteArray& query) {
  // A repeated name keeps its last value, and a name without "=" gets an empty value but still
  // counts as present for the contains() checks.
  QHash<QString, QString> values;
  for (const QByteArray& pair : query.split('&')) {
    if (pair.isEmpty()) continue;
    const qsizetype equals = pair.indexOf('=');
    const QByteArray name = equals < 0 ? pair : pair.left(equals);
    const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
    values.insert(QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value));
  }
  return values;
}

QByteArray catalogQueryOf(const QByteArray& target) {
  const qsizetype mark = target.indexOf('?');
  return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

// Missing and null both read as empty, and a non-string gives its JSON text, so a stored 12 equals
// "12" from a query.
QString text(const Json& product, const char* key) {
  const auto found = product.find(key);
  if (found == product.end() || found->is_null()) return {};
  return found->is_string() ? QString::fromStdString(found->get<std::string>())
                            : QString::fromStdString(found->dump());
}

// A product counts as active unless it carries an explicit boolean false.
bool activeInTrelmo(const Json& product) {
  const auto found = product.find("activeInTrelmo");
  return found == product.end() || !found->is_boolean() || found->get<bool>();
}

// The separator keeps pairs apart that would otherwise join to the same text: branch 1 with code
// 23 gives "1|23", branch 12 with code 3 gives "12|3".
QString key(const QString& branchId, const QString& code) {
  return branchId + u'|' + code;
}

// Besides "today", a period is a number followed by one unit character, which is dropped and
// always taken as days. "7d" on 10 March gives 3 March as the first day, that day included. Text
// that yields no number counts as 0 days, the same as "today".
bool withinPeriod(const Json& product, const QString& period, const QDateTime& now) {
  const qint64 days = period == u"today" ? 0 : period.chopped(1).toLongLong();
  const QDate first = now.date().addDays(-days);
  for (const char* field : {"sentAt", "receivedAt"}) {
    const QDateTime at = QDateTime::fromString(text(product, field), Qt::ISODateWithMs);
    // Both sides are local calendar dates, so the hour plays no part. One of the two timestamps is
    // enough, and an empty or unreadable one is skipped.
    if (at.isValid() && at.toLocalTime().date() >= first) return true;
  }
  return false;
}

// The counters' names for the condition texts the fake's products carry.
const char* summaryKey(const QString& condition) {
  if (condition == u"correct") return "correct";
  if (condition == u"return_received") return "returnReceived";
  if (condition == u"needs_user") return "needsUser";
  if (condition == u"waiting_brivex") return "waitingBrivex";
  if (condition == u"failed") return "failed";
  // An unknown or empty condition lands here, so each counted product raises exactly one condition
  // counter and these add up to the total.
  return "loadedFromTrelmo";
}

// Options appear in the order of first appearance, and the first product carrying an id supplies
// its description. Products without the id add none.
Json options(const Json& products, const char* idKey, const char* nameKey) {
  Json list = Json::array();
  QSet<QString> seen;
  for (const Json& product : products) {
    const QString id = text(product, idKey);
    if (id.isEmpty() || seen.contains(id)) continue;
    seen.insert(id);
    list.push_back(
        {{"id", id.toStdString()}, {"description", text(product, nameKey).toStdString()}});
  }
  return list;
}

}  // namespace

// A stored preference alone does not mark a product: its doNotSend must be the JSON value true, so
// one saved with false lets the product through.
bool FakeProductCatalog::markedDoNotSend(const Json& product) const {
  const QString wanted = key(text(product, "branchId"), text(product, "code"));
  return std::any_of(m_preferences.begin(), m_preferences.end(), [&](const Json& preference) {
    return key(text(preference, "branchId"), text(preference, "productCode")) == wanted &&
           preference.value("doNotSend", Json()) == Json(true);
  });
}

Json FakeProductCatalog::pageReply(const QByteArray& query) const {
  const QHash<QString, QString> q = queryValues(query);
  // Pages count from zero. A negative or unreadable page becomes 0, and a page size below 1 or
  // unreadable becomes 1; only a missing size gives 50.
  const qint64 page = std::max<qint64>(0, q.value(u"page"_s, u"0"_s).toLongLong());
  const qint64 pageSize = std::max<qint64>(1, q.value(u"pageSize"_s, u"50"_s).toLongLong());
  const QString search = q.value(u"search"_s).toLower();
  // The clock is read once per request, so all products are measured against the same moment.
  const QDateTime now = m_now.value_or(QDateTime::currentDateTime());

  // Tests every filter except the condition, which is left to the loop below because the counters
  // must not depend on it.
  const auto reached = [&](const Json& product) {
    for (const char* field : {"branchId", "groupId", "subgroupId", "departmentId", "sectionId"})
      if (q.contains(QString::fromLatin1(field)) &&
          text(product, field) != q.value(QString::fromLatin1(field)))
        return false;
    // The search is already lower-cased, so code and description are lowered to match it; one hit
    // in any of the three fields is enough.
    if (!search.isEmpty() && !text(product, "code").toLower().contains(search) &&
        !text(product, "description").toLower().contains(search) &&
        !text(product, "ean").contains(search))
      return false;
    if (q.value(u"includeInactive"_s) != u"true" && !activeInTrelmo(product)) return false;
    if (q.value(u"hideDoNotSend"_s) == u"true" && markedDoNotSend(product)) return false;
    // Any lc224 value other than "active" selects the products that are not active, including
    // those without the flag.
    if (q.contains(u"lc224"_s) && (product.value("lc224Active", Json(false)) == Json(true)) !=
                                      (q.value(u"lc224"_s) == u"active"))
      return false;
    if (q.contains(u"taxChanged"_s)) {
      // A product without the list is treated as having an empty one, so it never passes this
      // filter.
      const Json changed = product.value("taxChanged", Json::array());
      if (std::find(changed.begin(), changed.end(), Json(q.value(u"taxChanged"_s).toStdString())) ==
          changed.end())
        return false;
    }
    if (q.contains(u"activityPeriod"_s) &&
        !withinPeriod(product, q.value(u"activityPeriod"_s), now))
      return false;
    return true;
  };

  Json summary = {{"total", 0},     {"loadedFromTrelmo", 0}, {"correct", 0}, {"returnReceived", 0},
                  {"needsUser", 0}, {"waitingBrivex", 0},    {"failed", 0},  {"changedFields", 0}};
  Json matching = Json::array();
  for (const Json& product : m_products) {
    if (!reached(product)) continue;
    summary["total"] = summary["total"].get<qint64>() + 1;
    const char* counter = summaryKey(text(product, "condition"));
    summary[counter] = summary[counter].get<qint64>() + 1;
    // Counts products that have changes, not the changes themselves: one product with three
    // changes adds 1.
    if (!product.value("changes", Json::array()).empty())
      summary["changedFields"] = summary["changedFields"].get<qint64>() + 1;
    // The condition is applied only after counting. With 3 correct and 2 failed products,
    // condition=failed gives a summary total of 5 but totalItems 2.
    if (!q.contains(u"condition"_s) || text(product, "condition") == q.value(u"condition"_s))
      matching.push_back(product);
  }
  Json rows = Json::array();
  const qint64 total = qint64(matching.size());
  // With 5 matches and a page size of 2, page 1 covers indexes 2 and 3, page 2 only index 4, and
  // page 3 would start at 6, so its rows are empty.
  for (qint64 i = page * pageSize; i < std::min(total, (page + 1) * pageSize); ++i)
    rows.push_back(matching[std::size_t(i)]);
  return {{"products", rows},
          {"summary", summary},
          {"page", page},
          {"pageSize", pageSize},
          {"totalItems", total}};
}

Json FakeProductCatalog::filtersReply(const QByteArray& query) const {
  const QHash<QString, QString> q = queryValues(query);
  Json products = Json::array();
  // Only the branch narrows the options; the query's other filters are ignored, so choosing a
  // group does not shorten the list of subgroups.
  for (const Json& product : m_products)
    if (!q.contains(u"branchId"_s) || text(product, "branchId") == q.value(u"branchId"_s))
      products.push_back(product);
  return {{"groups", options(products, "groupId", "groupName")},
          {"subgroups", options(products, "subgroupId", "subgroupName")},
          {"departments", options(products, "departmentId", "departmentName")},
          {"sections", options(products, "sectionId", "sectionName")}};
}

Json FakeProductCatalog::taxDashboardReply(const QByteArray& query) const {
  const QHash<QString, QString> q = queryValues(query);
  Json counts = {{"total", 0}, {"correct", 0}, {"pending", 0}, {"received", 0}, {"attention", 0}};
  for (const Json& product : m_products) {
    if (q.contains(u"branchId"_s) && text(product, "branchId") != q.value(u"branchId"_s)) continue;
    // Skipped before counting, so a hidden product is missing from the total as well as from its
    // status.
    if (q.value(u"hideDoNotSend"_s) == u"true" && markedDoNotSend(product)) continue;
    const QString condition = text(product, "condition");
    const char* status = condition == u"correct"                                ? "correct"
                         : condition == u"return_received"                      ? "received"
                         : condition == u"needs_user" || condition == u"failed" ? "attention"
                                                                                : "pending";
    counts["total"] = counts["total"].get<qint64>() + 1;
    counts[status] = counts[status].get<qint64>() + 1;
  }
  // The snapshot has the same keys as the current counts. Its date and the generation time are
  // constants, which keeps the reply repeatable.
  const Json zero = {
      {"total", 0}, {"correct", 0}, {"pending", 0}, {"received", 0}, {"attention", 0}};
  Json topics = Json::array();
  topics.push_back({{"key", "icms"},
                    {"label", "ICMS"},
                    {"current", counts},
                    {"initial", zero},
                    {"initialCapturedAt", "2025-01-10T12:00:00Z"}});
  topics.push_back({{"key", "pis_cofins"}, {"label", "PIS/COFINS"}, {"current", counts}});
  topics.push_back({{"key", "ibs_cbs"}, {"label", "IBS/CBS"}, {"current", counts}});
  Json reply = {{"topics", topics}, {"generatedAt", "2025-03-05T14:00:00Z"}};
  // Echoed as a string, and left out when the query named no branch.
  if (q.contains(u"branchId"_s)) reply["branchId"] = q.value(u"branchId"_s).toStdString();
  return reply;
}

FakeProductCatalog::Reply FakeProductCatalog::storePreference(const Json& body) {
  if (!body.is_object() || text(body, "branchId").isEmpty() || text(body, "productCode").isEmpty())
    return FakeHttpService::text(400, "Informe a filial e o produto.");
  const QString wanted = key(text(body, "branchId"), text(body, "productCode"));
  // Rebuilding the list without the old entry keeps one preference per branch and product sent
  // this way. The body is stored whole and goes to the end, so saving again also moves an entry.
  Json kept = Json::array();
  for (const Json& preference : m_preferences)
    if (key(text(preference, "branchId"), text(preference, "productCode")) != wanted)
      kept.push_back(preference);
  kept.push_back(body);
  m_preferences = std::move(kept);
  return FakeHttpService::json(200, body);
}

QByteArray FakeProductCatalog::lc224ReportBytes(const QString& format, const QString& startDate,
                                                const QString& endDate) {
  // The period is put into both kinds of file, so the bytes depend on the arguments alone and a
  // test can call this method to get the expected content.
  const QByteArray period = (startDate + u" a "_s + endDate).toUtf8();
  if (format == u"pdf")
    return "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Title (Vendas LC 224 " + period +
           ") >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
  // Semicolons separate the columns because the amounts use a decimal comma, as in 359,40.
  return "periodo;produto;descricao;quantidade;valor\r\n" + period +
         ";7891000100103;Arroz agulhinha 5 kg;12;359,40\r\n" + period +
         ";7891000200200;Feijao carioca 1 kg;30;254,70\r\n";
}

Json FakeProductCatalog::returnTopicsReply(const QByteArray& query) const {
  const QHash<QString, QString> values = queryValues(query);
  // The first product with this branch and code decides the answer. A product without topics and
  // an unknown product both give an empty list, so the caller cannot tell them apart.
  for (const Json& product : m_products) {
    if (text(product, "branchId") != values.value(u"branchId"_s) ||
        text(product, "code") != values.value(u"productCode"_s))
      continue;
    const auto topics = product.find("returnTopics");
    return topics == product.end() ? Json::array() : *topics;
  }
  return Json::array();
}

std::optional<FakeProductCatalog::Reply> FakeProductCatalog::reply(
    const FakeHttpService::Request& request) {
  const QByteArray path = request.path();
  if (request.method == "GET" && path == "/api/monitor/products")
    return FakeHttpService::json(200, pageReply(catalogQueryOf(request.target)));
  if (request.method == "GET" && path == "/api/monitor/products/filters")
    return FakeHttpService::json(200, filtersReply(catalogQueryOf(request.target)));
  if (request.method == "GET" && path == "/api/monitor/products/preferences")
    return FakeHttpService::json(200, m_preferences);
  if (request.method == "GET" && path == "/api/monitor/products/tax-dashboard")
    return FakeHttpService::json(200, taxDashboardReply(catalogQueryOf(request.target)));
  if (request.method == "GET" && path == "/api/monitor/products/return-topics")
    return FakeHttpService::json(200, returnTopicsReply(catalogQueryOf(request.target)));
  if (request.method == "PUT" && path == "/api/monitor/products/preferences")
    return storePreference(request.json());
  if (request.method == "GET" && path == "/api/monitor/products/lc224-report") {
    const QHash<QString, QString> q = queryValues(catalogQueryOf(request.target));
    const QString format = q.value(u"format"_s);
    // Checked before the bytes are made, because the generator treats everything except "pdf" as
    // CSV. The test is case-sensitive and also rejects a missing format.
    if (format != u"csv" && format != u"pdf")
      return FakeHttpService::text(400, "Formato invalido.");
    return FakeHttpService::text(
        200, lc224ReportBytes(format, q.value(u"startDate"_s), q.value(u"endDate"_s)),
        format == u"pdf" ? "application/pdf" : "text/csv; charset=utf-8");
  }
  return std::nullopt;
}
