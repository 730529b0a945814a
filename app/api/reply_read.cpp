/*
 * Turns the outcome of an HTTP call into JSON or a failure. The readers check in a fixed order: a
 * call that failed, then a status of 400 or above, then the body, so the body of a refusal is not
 * parsed as data.
 */
#include "app/api/reply_read.h"

#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using json_read::Json;

Failure raisedRefusal(const HttpResponse& refused) {
  return Failure::exception(responseMessage(refused));
}

Failure badStateRefusal(const HttpResponse& refused) {
  return Failure::badState(QString::fromUtf8(refused.body));
}

Result<HttpResponse> statusOrRaise(const HttpResponse& response) {
  if (response.status >= 400) return raisedRefusal(response);
  return response;
}

Result<Json> readJsonReply(const Result<HttpResponse>& response, const JsonReplyPolicy& policy) {
  if (!response) return response.failure();
  if (response->status >= 400) return policy.refusal(*response);
  // Decided before the decoder sees the body. Returning here also skips the object check below, so
  // a blank body succeeds even with `notAnObjectText` set.
  if (policy.blankIsNull && response->body.trimmed().isEmpty()) return Json();
  Result<Json> body = json_read::decode(response->body);
  if (!body && !policy.notJsonText.isEmpty()) return Failure::exception(policy.notJsonText);
  // An optional, so a text that is set but empty still demands an object.
  if (body && policy.notAnObjectText && !body->is_object())
    return Failure::exception(*policy.notAnObjectText);
  return body;
}

std::optional<Json> readObjectReply(const Result<HttpResponse>& response) {
  if (!response || response->status >= 400) return std::nullopt;
  auto decoded = json_read::decode(response->body);
  if (!decoded || !decoded->is_object()) return std::nullopt;
  return std::move(decoded).value();
}

QString objectMessage(const Json& value, const QString& fallback) {
  return json_read::asText(json_read::member(value, "message")).value_or(fallback);
}
