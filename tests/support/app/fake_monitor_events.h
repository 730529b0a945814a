#pragma once

#include <QByteArray>
#include <nlohmann/json.hpp>
#include <optional>

#include "tests/support/app/fake_http_service.h"

class QUrlQuery;

// What a fake monitor backend recorded for the events screen: its communications (newest
// first), the products' audit log and the reply of a Brivex returns check. The lists are cut to
// the query's "limit" or "pageSize" and filtered by its "branchId" (and the audit log by its
// "productCode"); a DELETE of the
// communications removes those of its "branchId", or all. The returns check answers the
// scenario's reply (for a "branchId", with that branch's entry alone in "branches" and counted
// in "branchesChecked"), or one that checked nothing. Not thread-safe: the backend's lock guards
// it.
class FakeMonitorEvents {
 public:
  using Json = nlohmann::ordered_json;
  using Reply = FakeHttpService::Reply;

  void setCommunications(Json communications) { m_communications = std::move(communications); }
  void setAuditLogs(Json auditLogs) { m_auditLogs = std::move(auditLogs); }
  void setReturnsCheck(Json reply) { m_returnsCheck = std::move(reply); }
  const Json& communications() const { return m_communications; }

  // A scenario's "communications", "auditLogs" and "returnsCheck".
  void applyScenario(const Json& scenario);

  // The reply for an events request, or none when the request is not one.
  std::optional<Reply> reply(const FakeHttpService::Request& request);

 private:
  Json returnsCheckFor(const QUrlQuery& query) const;

  Json m_communications = Json::array();
  Json m_auditLogs = Json::array();
  Json m_returnsCheck =
      Json{{"branchesChecked", 0}, {"endpointsCalled", 0}, {"successes", 0},
           {"failures", 0},        {"returnedItems", 0},   {"branches", Json::array()}};
};
