#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/api/http_types.h"
#include "app/api/reply_read.h"
#include "app/api/url_building.h"
#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/helpers/result.h"
#include "app/platform/ui_port.h"

// What the fiscal entry screen sends and how it reads the replies that carry more than a status.

// The documents query: "limit" = "500" (the screen has no paging).
Query fiscalEntryDocumentsQuery();

// The "{id}" of the requests about one invoice.
PathArgs fiscalEntryDocumentArgs(qint64 id);

// The rule form as the PUT sends it, keys in order, "enabled" always true.
struct RuleForm {
  QString branchId;
  QString mainCfop;
  QString entryCfop;
  std::optional<qint64> operationId;
  std::optional<qint64> operationCode;
  QString operationDescription;
  QString taxRuleMode;
  QString supplierDocuments;
};
nlohmann::ordered_json ruleSaveBody(const RuleForm& form);

// How the screen reads its list loads: no answer fails as it came, status 400 or above with
// "Bad state: " and the body, a body that is no JSON with "Resposta invalida do backend."; other
// JSON than a list keeps what is shown.
ListReplyPolicy fiscalEntryListPolicy();

// An object reply read the same way: status 400 or above and a body that is no JSON fail as
// above; the object, or none for other JSON.
Result<std::optional<nlohmann::ordered_json>> readFiscalEntryObject(const HttpResponse& response);

// The reply object of an action: its "message" (else `fallback`) and its "status" trimmed and
// lower-cased. A body that is no JSON fails with "Resposta invalida do backend.".
struct ActionReply {
  QString message;
  QString status;
};
Result<ActionReply> readActionReply(const QByteArray& body, const QString& fallback);

// How a manual launch's status closes the activity and which toast says it.
struct XmlLaunchOutcome {
  QString activityTitle;
  ToastKind toast;
};
XmlLaunchOutcome xmlLaunchOutcome(const QString& status);

// The one-part form of the two XML requests: "file", application/octet-stream, nothing else.
MultipartBody manualXmlForm(QString fileName, QByteArray bytes);
