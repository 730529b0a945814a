#include "app/records/send_now_result.h"

#include "app/helpers/json_read.h"

namespace {

using json_read::Json;

// A text key read leniently: absent or null is empty, a JSON value other than a string is kept
// as its JSON text, so raw answers sent unquoted can still be digested.
QString lenientText(const Json& object, std::string_view key) {
  const Json& value = json_read::member(object, key);
  if (value.is_null()) return {};
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromUtf8(json_read::encode(value));
}

}  // namespace

Result<SendNowResult> SendNowResult::fromBody(const QByteArray& body) {
  auto decoded = json_read::decode(body);
  if (!decoded) return decoded.failure();
  const Json object = decoded->is_object() ? std::move(decoded).value() : Json::object();

  SendNowResult result;
  const std::pair<std::string_view, qint64*> counts[] = {
      {"productsSent", &result.productsSent},
      {"productsSkipped", &result.productsSkipped},
      {"branchesProcessed", &result.branchesProcessed},
  };
  for (const auto& [key, target] : counts) {
    const auto count = json_read::intOrAbsent(object, key);
    if (!count) return count.failure();
    *target = *count;
  }
  result.status = lenientText(object, "status");
  result.message = lenientText(object, "message");
  result.lastResponse = lenientText(object, "lastResponse");
  return result;
}
