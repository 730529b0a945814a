/*
 * Builds the query parameters of the events screen's requests: each list query puts its own size
 * limit first and appends the shared branch part, so "branchId" comes last.
 */
#include "app/features/events/model/events_requests.h"

using namespace Qt::StringLiterals;

Query branchOnlyQuery(const QString& selectedBranchId) {
  // Any other text is sent as it stands, even an id no longer in the branch list.
  if (selectedBranchId == u"all") return {};
  return {{u"branchId"_s, selectedBranchId}};
}

Query communicationsQuery(const QString& selectedBranchId) {
  return Query{{u"limit"_s, QString::number(kCommunicationsLimit)}} +
         branchOnlyQuery(selectedBranchId);
}

Query auditLogsQuery(const QString& selectedBranchId) {
  return Query{{u"pageSize"_s, QString::number(kAuditLogPageSize)}} +
         branchOnlyQuery(selectedBranchId);
}
