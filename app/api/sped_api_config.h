#pragma once

#include <QString>

#include "app/api/endpoint.h"

// The SPED service's base URL: the build's value ("http://127.0.0.1:5045" by default), or the
// desktop's host on port 5045 when that is blank; never a trailing "/". Resolved on first use.
// Requests go on `AppContext::urls.sped`, which holds the same value (tests point it at a fake).
const QString& spedApiBaseUrl();

// A large company's TXT file runs past the bound other replies get: the export takes up to this.
inline constexpr qint64 kSpedExportMaxReplyBytes = qint64(1) << 30;

namespace sped_api {

// clang-format off
inline constexpr Endpoint kCompanyRoots{"GET", u"/api/sped/company-roots", Dur::TimeoutSpedRead, Lane::Screen};
inline constexpr Endpoint kModuleBlocks{"GET", u"/api/sped/modules/{module}/blocks", Dur::TimeoutSpedRead, Lane::Screen};
inline constexpr Endpoint kLatestConsolidation{"GET", u"/api/sped/modules/{module}/consolidations/latest", Dur::TimeoutSpedRead, Lane::Screen};
inline constexpr Endpoint kDailyConsolidation{"POST", u"/api/sped/modules/{module}/consolidations/daily", Dur::TimeoutSpedDaily, Lane::Screen};
inline constexpr Endpoint kExportTxt{"GET", u"/api/sped/modules/{module}/export/txt", Dur::TimeoutSpedExport, Lane::Screen, Deadline::Total, SegmentEncoding::PathSegment, kSpedExportMaxReplyBytes};
inline constexpr Endpoint kHealth{"GET", u"/health", Dur::TimeoutSpedHealth, Lane::Poll};
inline constexpr Endpoint kRecordPage{"GET", u"/api/sped/modules/{module}/blocks/{block}/records", Dur::TimeoutSpedRead, Lane::Screen, Deadline::Total, SegmentEncoding::UriComponent};
inline constexpr Endpoint kFieldEdit{"PUT", u"/api/sped/modules/{module}/fields", Dur::TimeoutSpedEdit, Lane::Screen};
inline constexpr Endpoint kFieldRollback{"POST", u"/api/sped/modules/{module}/fields/rollback", Dur::TimeoutSpedEdit, Lane::Screen};
// clang-format on

// Every endpoint above, for the table's own checks.
inline constexpr const Endpoint* kAll[] = {
    &kCompanyRoots, &kModuleBlocks, &kLatestConsolidation, &kDailyConsolidation, &kExportTxt,
    &kHealth,       &kRecordPage,   &kFieldEdit,           &kFieldRollback,
};

}  // namespace sped_api
