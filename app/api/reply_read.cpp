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

std::optional<std::vector<ListEntry>> readObjectList(const HttpResponse& response) {
  if (response.status >= 400) return std::nullopt;
  const auto decoded = json_read::decode(response.body);
  if (!decoded || !decoded->is_array()) return std::nullopt;
  std::vector<ListEntry> entries;
  int position = 0;
  for (const Json& element : *decoded) {
    if (element.is_object()) entries.push_back({position, element});
    ++position;
  }
  return entries;
}

QString objectMessage(const Json& value, const QString& fallback) {
  return json_read::asText(json_read::member(value, "message")).value_or(fallback);
}

QString spedErrorMessage(const Failure& failure) {
  QString text = failure.text();
  const QString exception = Failure::kExceptionPrefix.toString() + QChar(u' ');
  const auto prefix = text.indexOf(exception);
  if (prefix >= 0) text.remove(prefix, exception.size());
  text = text.trimmed();
  return text.isEmpty() ? u"Nao foi possivel consultar o motor SPED."_s : text;
}
