#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "app/api/http_types.h"
#include "app/helpers/json_read.h"
#include "app/helpers/result.h"

// The recurring ways flows read a monitor-backend or SPED reply, each written once.

// Status 400 or above fails with "Exception: " and the reply's message (body or "HTTP n").
Result<HttpResponse> statusOrRaise(const HttpResponse& response);

// Status 400 or above fails with "Bad state: " and the body as it came.
Result<HttpResponse> statusOrBadState(const HttpResponse& response);

// The body as JSON; a body that is not JSON fails with "Exception: " + `notJson`.
Result<nlohmann::ordered_json> decodeReply(const HttpResponse& response, const QString& notJson);

// The body as a JSON object; a body that is not JSON fails with the reader's message, other JSON
// with "Exception: " + `notAnObject`.
Result<nlohmann::ordered_json> requireObject(const HttpResponse& response,
                                             const QString& notAnObject);

// The body of a command's reply as JSON, or the text the operator reads instead: the
// trimmed body of a refusal (or the monitor's refusal with its status), the connection text for
// no answer or a body that is not JSON.
std::variant<nlohmann::ordered_json, QString> jsonOrFailureText(
    const Result<HttpResponse>& response);

// A list reply read leniently: none (keep what is shown) for a status of 400 or above or a body
// that is not a JSON array; otherwise its objects, each read by `T::fromJson` (`Json`: as they
// are), anything else skipped.
template <class T = nlohmann::ordered_json>
std::optional<QList<T>> readObjectList(const HttpResponse& response) {
  if (response.status >= 400) return std::nullopt;
  const Result<json_read::Json> decoded = json_read::decode(response.body);
  if (!decoded) return std::nullopt;
  return json_read::objectList<T, json_read::ListPolicy::NoneIfNotAList>(*decoded);
}

// An object reply read leniently: none (keep what is shown) for no answer, a status of 400 or
// above or a body that is not a JSON object.
std::optional<nlohmann::ordered_json> readObjectReply(const Result<HttpResponse>& response);

// The text form of an object's non-null "message", else `fallback`.
QString objectMessage(const nlohmann::ordered_json& value, const QString& fallback);
