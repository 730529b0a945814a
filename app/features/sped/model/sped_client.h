#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/api/http_types.h"
#include "app/api/sped_api_config.h"
#include "app/features/sped/model/sped_module_kind.h"
#include "app/features/sped/model/sped_replies.h"
#include "app/helpers/result.h"

struct AppContext;

// What the SPED screens share about the SPED service: the paths, queries and bodies they send
// and the replies every screen reads the same way.

// The text a failed SPED request shows, trimmed: the message of a failure the screens raised
// from a reply, the whole text of any other (the network layer's, the reader's, the time-out's);
// "Nao foi possivel consultar o motor SPED." when that is blank.
QString spedErrorMessage(const Failure& failure);

// The path arguments naming the module, and a block of it.
PathArgs spedModulePath(const QString& moduleKey);
PathArgs spedBlockPath(const QString& moduleKey, const QString& blockCode);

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
