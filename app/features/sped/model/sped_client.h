#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/api/http_types.h"
#include "app/api/service_urls.h"
#include "app/api/sped_api_config.h"
#include "app/features/sped/model/sped_models.h"
#include "app/features/sped/model/sped_module_kind.h"
#include "app/helpers/result.h"

struct AppContext;

// How the SPED screens talk to the SPED service: the one place requests are built and the
// replies every screen reads the same way are read.

// Sends one request of `endpoint` to the SPED service of `context.urls`: with `body` as JSON
// and its content type, without one neither body nor content type.
QCoro::Task<Result<HttpResponse>> callSped(AppContext& context, Endpoint endpoint,
                                           PathArgs args = {}, Query query = {},
                                           std::optional<nlohmann::ordered_json> body = {});

// The path arguments naming the module, and a block of it.
PathArgs spedModulePath(const QString& moduleKey);
PathArgs spedBlockPath(const QString& moduleKey, const QString& blockCode);

// The request of a module's TXT file, with the export's own bound on the reply.
Result<HttpRequest> spedExportRequest(const ServiceUrls& urls, const QString& moduleKey,
                                      const std::optional<QString>& root);

// The text with every character other than the ASCII digits 0 to 9 removed.
QString onlyDigits(const QString& text);

// `base` followed by "cnpjRoot" with the first 8 digits of the root, only when it has 8 or more.
Query spedRootQuery(const std::optional<QString>& root, Query base = {});

// The service's heartbeat; never fails. The latency is the clock's time across the request.
QCoro::Task<SpedHeartbeat> loadSpedHeartbeat(AppContext& context);

// The module's latest consolidation for the root; none when the service has none yet.
QCoro::Task<Result<std::optional<SpedConsolidation>>> loadSpedModuleSummary(
    AppContext& context, QString moduleKey, std::optional<QString> root);

// The bodies of a field's edit and of its rollback, keys in the service's order.
nlohmann::ordered_json spedFieldEditBody(const QString& blockCode, const SpedRecord& record,
                                         const SpedRecordField& field, const QString& value);
nlohmann::ordered_json spedFieldRollbackBody(const QString& blockCode, const SpedRecord& record,
                                             const QString& fieldName);

// "SPED_ICMS_IPI" or "EFD_CONTRIBUICOES", "_RAIZ_" and the root's first 8 digits when it has
// them, "_", the year and two-digit month of the fiscal date (of `now` without one), ".txt".
QString spedExportFileName(SpedModuleKind kind, const std::optional<QDate>& fiscalDate,
                           const std::optional<QString>& root, const QDate& today);
