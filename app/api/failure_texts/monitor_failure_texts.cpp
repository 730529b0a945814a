/*
 * Words a failed exchange by where it failed: formatConnectionError speaks for a request that got
 * no usable answer, the body functions for a reply that was refused. jsonOrFailureText joins the
 * two paths and returns either the decoded JSON or the text to show. The send refusals form a
 * separate path, with the reason set on its own paragraph and the result shortened for a closing
 * message.
 */
#include "app/api/failure_texts/monitor_failure_texts.h"

#include "app/api/failure_texts/failure_text.h"
#include "app/helpers/app_helpers.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;

QString formatConnectionError(const Failure& failure) {
  // clang-format off
  switch (failure.kind) {
    case Failure::Kind::Timeout:
      return u"Nao foi possivel conectar ao Trelmo dentro do tempo esperado. Confira o arquivo C:\\Trelmoc\\Trelmo\\conexao.xml e a rede."_s;
    case Failure::Kind::Client:
      return u"Nao foi possivel falar com o monitor local. Confira se a API esta aberta e tente novamente. Detalhe: "_s + failure.message;
    case Failure::Kind::Exception:
    case Failure::Kind::BadState:
    case Failure::Kind::Format:
    case Failure::Kind::InvalidArgument:
    case Failure::Kind::Io:
    case Failure::Kind::Refused:
      break;
  }
  // The shared fallback keeps the kind's word from failureText, whereas the transport case above
  // adds the bare message.
  return u"Nao foi possivel validar a conexao com o Trelmo. Detalhe: "_s + failureText(failure);
  // clang-format on
}

QString responseMessage(const HttpResponse& response) {
  const QString body = QString::fromUtf8(response.body).trimmed();
  if (!body.isEmpty()) return body;
  return u"HTTP "_s + QString::number(response.status);
}

QString httpBodyMessage(const HttpResponse& response) {
  const QString body = QString::fromUtf8(response.body).trimmed();
  if (!body.isEmpty()) return body;
  return u"O monitor recusou a operacao. Codigo "_s + QString::number(response.status) + u'.';
}

const QString& communicationFailedText() {
  static const QString text = u"Opa! A comunicação não funcionou."_s;
  return text;
}

const QString& unexpectedMonitorReplyText() {
  static const QString text = u"Resposta inesperada do monitor."_s;
  return text;
}

std::variant<nlohmann::ordered_json, QString> jsonOrFailureText(
    const Result<HttpResponse>& response) {
  // The order matters: a missing reply has no status to read, and a refusal is shown by its body
  // as received, even when that body is JSON. A body that does not decode is worded like a failed
  // connection.
  if (!response) return formatConnectionError(response.failure());
  if (response->status >= 400) return httpBodyMessage(*response);
  auto decoded = json_read::decode(response->body);
  if (!decoded) return formatConnectionError(decoded.failure());
  return std::move(decoded).value();
}

QString format0200HttpError(int status, const QString& body) {
  QString reason = body.trimmed();
  // A blank body still needs a reason, or the text would end at "Motivo: ".
  if (reason.isEmpty()) reason = communicationFailedText();
  const QString lead =
      status == 403 ? u"A Brivex recusou o envio."_s : u"Nao foi possivel concluir o envio."_s;
  return lead + u"\n\nMotivo: "_s + reason;
}

QString refusedSendMessage(const HttpResponse& response) {
  // Shortened after composing, so the lead and "Motivo: " use up part of the 180 characters.
  return shorten(format0200HttpError(response.status, QString::fromUtf8(response.body)), 180);
}
