#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/api/http_types.h"
#include "app/helpers/json_read.h"
#include "app/helpers/result.h"

// The recurring ways flows read a monitor-backend or SPED reply, each written once.

// The failure of a refusal: "Exception: " and the reply's message (the body trimmed, or "HTTP n"
// when it is empty); "Bad state: " and the body as it came.
Failure raisedRefusal(const HttpResponse& refused);
Failure badStateRefusal(const HttpResponse& refused);

// Status 400 or above fails as `raisedRefusal` gives it.
Result<HttpResponse> statusOrRaise(const HttpResponse& response);

// A reply read as one JSON value: a refusal, then the body. No answer fails as the call did.
struct JsonReplyPolicy {
  Failure (*refusal)(const HttpResponse&) = raisedRefusal;  // a status of 400 or above
  QString notJsonText;  // "Exception: " and it for a body that is no JSON; empty: the reader's
  std::optional<QString> notAnObjectText;  // "Exception: " and it for other JSON; none: any JSON
  bool blankIsNull = false;                // a body of blanks only reads as JSON null
};
Result<nlohmann::ordered_json> readJsonReply(const Result<HttpResponse>& response,
                                             const JsonReplyPolicy& policy = {});

// A list reply, read by one policy that names what each way of falling short of a JSON list
// gives: what is shown kept (none), an empty list, or a failure.
struct ListReplyPolicy {
  enum class Shortfall { Keep, Empty, Fail };
  Shortfall noAnswer = Shortfall::Keep;  // Fail: the call's own failure
  Shortfall refused = Shortfall::Keep;   // a status of 400 or above; Fail: `refusal` of it
  Shortfall notJson = Shortfall::Keep;   // Fail: `notJsonText`, else the JSON reader's failure
  Shortfall notAList = Shortfall::Keep;  // Fail: `notAListText`
  Failure (*refusal)(const HttpResponse&) = badStateRefusal;
  QString notJsonText;
  QString notAListText;
  bool blankIsNull = false;  // a body of blanks only reads as JSON null, so as other JSON

  // Whatever falls short keeps what is shown.
  static ListReplyPolicy keepShown() { return {}; }
  // No answer, or a body that is no JSON, fails; a refusal or other JSON keeps what is shown.
  static ListReplyPolicy failUnreadable() {
    ListReplyPolicy policy;
    policy.noAnswer = Shortfall::Fail;
    policy.notJson = Shortfall::Fail;
    return policy;
  }
};

// The objects of a list reply, each read by `T::fromJson` (`Json`: as they are), anything else in
// the list skipped; what falls short gives what `policy` names. When `T::fromJson` gives a
// `Result`, an object that cannot be read fails the whole list.
template <class T = json_read::Json>
Result<std::optional<QList<T>>> readListReply(const Result<HttpResponse>& response,
                                              const ListReplyPolicy& policy) {
  using Shortfall = ListReplyPolicy::Shortfall;
  using Read = Result<std::optional<QList<T>>>;
  const auto fallShort = [](Shortfall shortfall, Failure failure) -> Read {
    switch (shortfall) {
      case Shortfall::Keep:
        break;
      case Shortfall::Empty:
        return std::optional<QList<T>>(QList<T>());
      case Shortfall::Fail:
        return failure;
    }
    return std::optional<QList<T>>();
  };
  if (!response) return fallShort(policy.noAnswer, response.failure());
  if (response->status >= 400) return fallShort(policy.refused, policy.refusal(*response));
  const Result<json_read::Json> body = policy.blankIsNull && response->body.trimmed().isEmpty()
                                           ? Result<json_read::Json>(json_read::Json())
                                           : json_read::decode(response->body);
  if (!body)
    return fallShort(policy.notJson, policy.notJsonText.isEmpty()
                                         ? body.failure()
                                         : Failure::exception(policy.notJsonText));
  if (!body->is_array()) return fallShort(policy.notAList, Failure::exception(policy.notAListText));
  auto items = json_read::objectList<T>(*body);
  if constexpr (requires { items.failure(); }) {
    if (!items) return items.failure();
    return std::optional<QList<T>>(std::move(items).value());
  } else {
    return std::optional<QList<T>>(std::move(items));
  }
}

// An object reply read leniently: none (keep what is shown) for no answer, a status of 400 or
// above or a body that is not a JSON object.
std::optional<nlohmann::ordered_json> readObjectReply(const Result<HttpResponse>& response);

// The text form of an object's non-null "message", else `fallback`.
QString objectMessage(const nlohmann::ordered_json& value, const QString& fallback);
