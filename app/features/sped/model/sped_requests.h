#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/api/http_types.h"
#include "app/api/url_building.h"
#include "app/features/sped/model/sped_module_kind.h"
#include "app/features/sped/model/sped_replies.h"
#include "app/helpers/result.h"

// What the SPED screens send to the SPED service and how they read its replies. A refusal fails
// with "Exception: " and the reply's message, a failed call as it did.

// The path arguments naming the module, and a block of it.
PathArgs spedModulePath(const QString& moduleKey);
PathArgs spedBlockPath(const QString& moduleKey, const QString& blockCode);

// `base` followed by "cnpjRoot" with the first 8 digits of the root, only when it has 8 or more.
Query spedRootQuery(const std::optional<QString>& root, Query base = {});

// The company roots: a body that is no JSON fails; a blank body or other JSON than a list gives
// none.
Result<QList<SpedCompanyRoot>> readCompanyRoots(const Result<HttpResponse>& reply);

// The module's blocks: a body that is no JSON, a blank one too, fails; other JSON than a list
// gives none.
Result<QList<SpedBlock>> readModuleBlocks(const Result<HttpResponse>& reply);

// The module's latest consolidation: a body that is no JSON fails; a blank body or other JSON
// than an object means there is none yet.
Result<std::optional<SpedConsolidation>> readLatestConsolidation(const Result<HttpResponse>& reply);

// The daily consolidation just made: a body that is no JSON, a blank one too, fails; other JSON
// than an object gives none.
Result<std::optional<SpedConsolidation>> readDailyConsolidation(const Result<HttpResponse>& reply);

// The service's heartbeat, never failing: offline with "HTTP " and the status for a refusal,
// "Resposta invalida" for a blank body or other JSON than an object, the failure's text for a
// failed call or a body that is no JSON.
SpedHeartbeat readSpedHeartbeat(const Result<HttpResponse>& reply,
                                std::chrono::milliseconds latency);

// A page of a block's records: a body that is no JSON fails with the reader's message, other JSON
// than an object with "Resposta invalida do motor SPED.".
Result<SpedRecordPage> readRecordPage(const Result<HttpResponse>& reply);

// The bodies of a field's edit and of its rollback, keys in the service's order.
nlohmann::ordered_json spedFieldEditBody(const QString& blockCode, const SpedRecord& record,
                                         const SpedRecordField& field, const QString& value);
nlohmann::ordered_json spedFieldRollbackBody(const QString& blockCode, const SpedRecord& record,
                                             const QString& fieldName);

// "SPED_ICMS_IPI" or "EFD_CONTRIBUICOES", "_RAIZ_" and the root's first 8 digits when it has
// them, "_", the year and two-digit month of the fiscal date (of `now` without one), ".txt".
QString spedExportFileName(SpedModuleKind kind, const std::optional<QDate>& fiscalDate,
                           const std::optional<QString>& root, const QDate& today);
