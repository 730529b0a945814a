#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

#include "app/api/http_types.h"
#include "app/helpers/result.h"
#include "app/records/branch_config.h"

// What the backend said about the ERP access: after a validation, a settings save or a branch
// refresh. Every such reply becomes one of these by the same rule (`fromResponse`).
struct TrelmoBootstrapResult {
  bool trelmoConnected = false;
  bool supportDatabaseReady = false;
  QString message;
  QList<BranchConfig> branches;

  bool ready() const { return trelmoConnected && supportDatabaseReady; }

  static TrelmoBootstrapResult success(QString message);
  static TrelmoBootstrapResult failure(QString message);
  // Fails on a flag, message or branch of the wrong type.
  static Result<TrelmoBootstrapResult> fromJson(const nlohmann::ordered_json& object,
                                                const QDateTime& now);
  // An empty reply below 400 counts as connected and ready; a reply the app cannot read counts
  // as success only when it is not an object (an object with a wrongly typed value is a refusal).
  static TrelmoBootstrapResult fromResponse(const HttpResponse& response, const QDateTime& now);
};

// The texts the ERP checks report in more than one flow.
const QString& trelmoReadyMessage();         // connected and the support database ready
const QString& trelmoLoginMissingMessage();  // no user or no password

// The ERP access object the app sends: only the login, host and database left to the backend.
nlohmann::ordered_json trelmoPayload(const QString& user, const QString& password);
