/*
 * Small text and branch checks shared by the send commands, with one fallback sentence used where
 * a reply gives no reason.
 */
#include "app/main/summaries/send_summaries.h"

using namespace Qt::StringLiterals;

namespace send_summaries {

const QString& communicationFailedText() {
  static const QString text = u"Opa! A comunicação não funcionou."_s;
  return text;
}

bool hasActiveBrivexToken(const BranchConfig& branch) {
  // A key made of spaces alone counts as no key.
  return branch.enabled && !branch.tokenAlias.trimmed().isEmpty();
}

QString format0200HttpError(int status, const QString& body) {
  const QString trimmed = body.trimmed();
  // Both choices are named strings that outlive this call's use, so the reference copies neither.
  const QString& reason = trimmed.isEmpty() ? communicationFailedText() : trimmed;
  const QString lead =
      status == 403 ? u"A Brivex recusou o envio."_s : u"Nao foi possivel concluir o envio."_s;
  return lead + u"\n\nMotivo: "_s + reason;
}

}  // namespace send_summaries
