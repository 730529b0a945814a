#include "app/api/reply_read.h"

#include "app/helpers/failure_text.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using json_read::Json;

Result<HttpResponse> statusOrRaise(const HttpResponse& response) {
  if (response.status >= 400) return Failure::exception(responseMessage(response));
  return response;
}

Result<HttpResponse> statusOrBadState(const HttpResponse& response) {
  if (response.status >= 400) return Failure::badState(QString::fromUtf8(response.body));
  return response;
}

Result<Json> decodeReply(const HttpResponse& response, const QString& notJson) {
  auto decoded = json_read::decode(response.body);
  if (!decoded) return Failure::exception(notJson);
  return decoded;
}

Result<Json> requireObject(const HttpResponse& response, const QString& notAnObject) {
  auto decoded = json_read::decode(response.body);
  if (!decoded) return decoded.failure();
  if (!decoded->is_object()) return Failure::exception(notAnObject);
  return decoded;
}

std::variant<Json, QString> jsonOrFailureText(const Result<HttpResponse>& response) {
  if (!response) return formatConnectionError(response.failure());
  if (response->status >= 400) return httpBodyMessage(*response);
  auto decoded = json_read::decode(response->body);
  if (!decoded) return formatConnectionError(decoded.failure());
  return std::move(decoded).value();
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
