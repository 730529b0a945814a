#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/api/http_types.h"
#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/helpers/result.h"
#include "app/models/branch_config.h"
#include "app/models/send_now_result.h"

// How the replies of the long send commands become the activity's closing texts, and the
// digest of the raw answers Brivex gave per branch. Pure: the same reply gives the same text.
namespace send_summaries {

using Json = nlohmann::ordered_json;

// The closing title and message of a long command's activity.
struct Outcome {
  QString title;
  QString message;
};

// Why nothing was sent: the backend's message, the counts, then the digest of Brivex's answers
// or the likely causes.
QString format0200ResultDetail(qint64 branchesProcessed, const QString& lastResponse,
                               const QString& message, qint64 sent, qint64 skipped);

// Why nothing was sent as a closing message, cut at 220 characters (a refusal's is
// `refusedSendMessage`).
QString nothingSentMessage(const SendNowResult& result);

// A few readable lines out of Brivex's raw answers: totals, routes called and one line per
// branch; empty for an empty text.
QString format0200LastResponse(const QString& lastResponse);

// How the outcome of the product register send reads, from the backend's reply; fails on a
// body that is not JSON or a count that is not a whole number.
Result<Outcome> send0200Outcome(const HttpResponse& response);

// The pieces the digest is built from.

// An activity or Brivex status word in plain Portuguese.
QString plainStatusText(const QString& status);

// The branch items of a raw answer: a list's objects, or the first of an object's lists that
// holds objects, or the object itself.
QList<Json> branchItems(const Json& value);

// What a branch item's "responseBody" (a JSON value or text holding JSON) counts: returned
// products, or failures.
qint64 countFromResponseBody(const Json& responseBody, bool countProducts);

qint64 returnedProductsCount(const Json& item);
qint64 failureCount(const Json& item);
bool is0200Failure(const Json& item);

}  // namespace send_summaries
