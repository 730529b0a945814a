#pragma once

#include <QString>

#include "app/api/url_building.h"

// The events screen asks for at most this many communications and audit entries.
inline constexpr int kCommunicationsLimit = 80;
inline constexpr int kAuditLogPageSize = 100;

// "limit", then "branchId" only when one branch is chosen.
Query communicationsQuery(const QString& selectedBranchId);
// "pageSize", then "branchId" only when one branch is chosen.
Query auditLogsQuery(const QString& selectedBranchId);
// "branchId" alone for a chosen branch, no query at all for every branch.
Query branchOnlyQuery(const QString& selectedBranchId);
