/*
 * Turns the backend's reply about the ERP access into two flags, a message and branches, and
 * builds the login object sent to it. `fromResponse` sorts a reply by its trimmed body: empty,
 * JSON object, other JSON, or not JSON. Objects go through `fromJson`, whose failure becomes a
 * refusal quoting the body; the other kinds are judged by the status.
 */
#include "app/state/session/trelmo_bootstrap_result.h"

#include "app/helpers/json_read.h"
#include "app/helpers/text_form.h"
#include "app/state/settings/settings_document.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

const QString& trelmoReadyMessage() {
  static const QString text = u"Trelmo conferido. Banco de apoio do monitor pronto."_s;
  return text;
}

const QString& trelmoLoginMissingMessage() {
  static const QString text = u"Informe usuario e senha do Trelmo."_s;
  return text;
}

TrelmoBootstrapResult TrelmoBootstrapResult::success(QString message) {
  return {true, true, std::move(message), {}};
}

TrelmoBootstrapResult TrelmoBootstrapResult::failure(QString message) {
  return {false, false, std::move(message), {}};
}

Result<TrelmoBootstrapResult> TrelmoBootstrapResult::fromJson(const Json& object,
                                                              const QDateTime& now) {
  // `!connected` asks whether the reading failed, not whether the flag is false: a false flag goes
  // on and ends in a result that is not ready.
  const auto connected = json_read::boolOrAbsent(object, "trelmoConnected");
  if (!connected) return connected.failure();
  const auto ready = json_read::boolOrAbsent(object, "supportDatabaseReady");
  if (!ready) return ready.failure();
  // The default text fills in for an absent message whatever the flags say, so a ready result can
  // carry it too.
  const auto message = json_read::textOrAbsent(
      object, "message", u"Nao foi possivel validar a conexao com o Trelmo."_s);
  if (!message) return message.failure();

  auto branches = readBranchList(json_read::member(object, "branches"), now);
  if (!branches) return branches.failure();
  TrelmoBootstrapResult result{*connected, *ready, *message, std::move(branches).value()};
  return result;
}

TrelmoBootstrapResult TrelmoBootstrapResult::fromResponse(const HttpResponse& response,
                                                          const QDateTime& now) {
  const QByteArray body = response.body.trimmed();
  const QString bodyText = QString::fromUtf8(body);
  // Redirects count as accepted: 302 passes, 400 does not.
  const bool accepted = response.status < 400;
  const auto unreadable = [&] {
    return failure(u"Nao foi possivel conectar ao Trelmo. Resposta do monitor: "_s + bodyText);
  };

  if (body.isEmpty()) {
    if (accepted) return success(trelmoReadyMessage());
    return failure(u"O monitor recusou a conexao com o Trelmo, mas nao trouxe o motivo. Codigo "_s +
                   QString::number(response.status) + u'.');
  }
  const auto decoded = json_read::decode(body);
  // Objects are taken before the status is looked at, so a 500 whose body has both flags true
  // still gives a ready result.
  if (decoded && decoded->is_object()) {
    auto result = fromJson(*decoded, now);
    // An object that says something the app cannot read is no confirmation.
    if (!result) return unreadable();
    return std::move(result).value();
  }
  // Other JSON becomes the message itself: "Tudo certo" with 200 is a success, [1, 2] with 409 a
  // failure.
  if (decoded) {
    const QString message = textForm(*decoded);
    return accepted ? success(message) : failure(message);
  }
  if (accepted) return success(trelmoReadyMessage());
  return unreadable();
}

// The ordered JSON type writes the keys in the order they are set here. Only the user is trimmed,
// because blanks around a password can belong to it.
Json trelmoPayload(const QString& user, const QString& password) {
  Json payload = Json::object();
  payload["host"] = "";
  payload["port"] = 0;
  payload["database"] = "";
  payload["user"] = user.trimmed().toStdString();
  payload["password"] = password.toStdString();
  return payload;
}
