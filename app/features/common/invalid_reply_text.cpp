/*
 * Keeps the sentence in a function-local static, built on the first call, so the returned
 * reference stays valid for later use.
 */
#include "app/features/common/invalid_reply_text.h"

using namespace Qt::StringLiterals;

const QString& invalidBackendReplyText() {
  static const QString text = u"Resposta invalida do backend."_s;
  return text;
}
