/*
 * Serves canned JSON lists and lets a DELETE change them, so a test can read back what a screen
 * removed. A request is first split into path and query; the path and method then choose between
 * the shared list helper, the removal loop and the returns check. All of them filter by branch
 * through one matching rule, so a list, a removal and a check agree on which entries belong to a
 * branch. A request that fits none of these yields an empty optional, which leaves the caller free
 * to answer it.
 */
#include "tests/support/app/fake_monitor_events.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

QUrlQuery queryOf(const FakeHttpService::Request& request) {
  const qsizetype mark = request.target.indexOf('?');
  return QUrlQuery(mark < 0 ? QString() : QString::fromUtf8(request.target.mid(mark + 1)));
}

// Entries whose value under `key` reads as the query's, or all when the query has none.
bool matchesQuery(const Json& entry, const QUrlQuery& query, const QString& key) {
  if (!query.hasQueryItem(key)) return true;
  const auto found = entry.find(key.toStdString());
  // Once the query asks for a value, an entry with the key missing or null no longer matches.
  if (found == entry.end() || found->is_null()) return false;
  // Non-string values compare by their JSON text, so a stored number 2 matches branchId=2.
  const std::string value = found->is_string() ? found->get<std::string>() : found->dump();
  return value == query.queryItemValue(key, QUrl::FullyDecoded).toStdString();
}

bool ofBranch(const Json& entry, const QUrlQuery& query) {
  return matchesQuery(entry, query, u"branchId"_s);
}

Json listed(const Json& entries, const QUrlQuery& query, const QString& countKey) {
  const qsizetype limit =
      query.hasQueryItem(countKey) ? query.queryItemValue(countKey).toLongLong() : entries.size();
  Json page = Json::array();
  for (const Json& entry : entries) {
    // The limit counts accepted entries, not scanned ones: with limit=2 and branchId=1, entries of
    // branches 1, 2, 1, 1 give the first and the third.
    if (qsizetype(page.size()) >= limit) break;
    if (ofBranch(entry, query) && matchesQuery(entry, query, u"productCode"_s))
      page.push_back(entry);
  }
  return page;
}

}  // namespace

Json FakeMonitorEvents::returnsCheckFor(const QUrlQuery& query) const {
  Json reply = m_returnsCheck;
  const auto branches = reply.find("branches");
  if (!query.hasQueryItem(u"branchId"_s) || branches == reply.end() || !branches->is_array())
    return reply;
  Json checked = Json::array();
  for (const Json& branch : *branches)
    if (ofBranch(branch, query)) checked.push_back(branch);
  // The count is taken before the array is moved away; the reply's other counters stay as stored.
  reply["branchesChecked"] = checked.size();
  *branches = std::move(checked);
  return reply;
}

void FakeMonitorEvents::applyScenario(const Json& scenario) {
  if (const auto found = scenario.find("communications"); found != scenario.end())
    m_communications = *found;
  if (const auto found = scenario.find("auditLogs"); found != scenario.end()) m_auditLogs = *found;
  if (const auto found = scenario.find("returnsCheck"); found != scenario.end())
    m_returnsCheck = *found;
}

std::optional<FakeHttpService::Reply> FakeMonitorEvents::reply(
    const FakeHttpService::Request& request) {
  const QByteArray path = request.path();
  const QUrlQuery query = queryOf(request);
  if (path == "/api/monitor/communications") {
    if (request.method == "GET")
      return FakeHttpService::json(200, listed(m_communications, query, u"limit"_s));
    if (request.method == "DELETE") {
      Json kept = Json::array();
      // Without a branchId the condition is false for each entry, so nothing is kept and the list
      // is emptied.
      for (const Json& entry : m_communications)
        if (query.hasQueryItem(u"branchId"_s) && !ofBranch(entry, query)) kept.push_back(entry);
      m_communications = std::move(kept);
      return FakeHttpService::text(200, "");
    }
  }
  if (request.method == "GET" && path == "/api/monitor/products/audit-logs")
    return FakeHttpService::json(200, listed(m_auditLogs, query, u"pageSize"_s));
  if (request.method == "POST" && path == "/api/monitor/brivex/returns/check-now")
    return FakeHttpService::json(200, returnsCheckFor(query));
  return std::nullopt;
}
