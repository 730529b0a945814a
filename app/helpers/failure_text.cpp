/*
 * Turns failed exchanges into the Portuguese sentences shown to the operator. A Failure is worded
 * by its kind, while an HttpResponse speaks through its own body and falls back to its status code
 * when the body is blank.
 */
#include "app/helpers/failure_text.h"

using namespace Qt::StringLiterals;

QString formatConnectionError(const Failure& failure) {
  // clang-format off
  switch (failure.kind) {
    case Failure::Kind::Timeout:
      return u"Nao foi possivel conectar ao Trelmo dentro do tempo esperado. Confira o arquivo C:\\Trelmoc\\Trelmo\\conexao.xml e a rede."_s;
    case Failure::Kind::Client:
      return u"Nao foi possivel falar com o monitor local. Confira se a API esta aberta e tente novamente. Detalhe: "_s + failure.message;
    // These kinds share the general sentence after the switch. With no default label, compilers
    // that check enum switches can warn when a new kind is left out.
    case Failure::Kind::Exception:
    case Failure::Kind::BadState:
    case Failure::Kind::Format:
    case Failure::Kind::InvalidArgument:
    case Failure::Kind::Io:
    case Failure::Kind::Refused:
      break;
  }
  return u"Nao foi possivel validar a conexao com o Trelmo. Detalhe: "_s + failure.text();
  // clang-format on
}

QString responseMessage(const HttpResponse& response) {
  // Trimming comes before the test, so a body of only blanks counts as empty: status 502 then
  // gives "HTTP 502".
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
