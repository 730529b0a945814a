/*
 * Gives a failed SPED request one non-blank text.
 */
#include "app/api/failure_texts/sped_failure_texts.h"

#include "app/api/failure_texts/failure_text.h"

using namespace Qt::StringLiterals;

QString spedErrorMessage(const Failure& failure) {
  // Only an Exception drops its kind's word; a BadState, for example, still reads "Bad state: "
  // and its message.
  const QString text =
      (failure.kind == Failure::Kind::Exception ? failure.message : failureText(failure)).trimmed();
  return text.isEmpty() ? u"Nao foi possivel consultar o motor SPED."_s : text;
}

const QString& invalidSpedReplyText() {
  static const QString text = u"Resposta invalida do motor SPED."_s;
  return text;
}
