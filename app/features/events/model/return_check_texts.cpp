/*
 * Turns the response to a returns check into the title and message shown for it. The cases are
 * tried in order: time-out, other failure, refusal by status, unreadable body, and last a check
 * that ran. Only that last case sets the flag that makes the screen reload.
 */
#include "app/features/events/model/return_check_texts.h"

#include "app/helpers/json_read.h"
#include "app/helpers/text_helpers.h"
#include "app/state/activity/activity_texts.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using json_read::jsonInt;
using json_read::member;

qint64 returnedItemsFromReturnPayload(const Json& reply) {
  // A total of 0 does not end the search: with "returnedItems" 0 and endpoints counting 3 and 1,
  // the result is 4.
  if (const qint64 returned = jsonInt(reply, {"returnedItems"}); returned > 0) return returned;
  const Json& branches = member(reply, "branches");
  if (!branches.is_array()) return 0;
  qint64 total = 0;
  for (const Json& branch : branches) {
    const Json& endpoints = member(branch, "endpoints");
    // A branch without an endpoint list adds nothing, and the other branches still count.
    if (!endpoints.is_array()) continue;
    for (const Json& endpoint : endpoints)
      if (endpoint.is_object()) total += jsonInt(endpoint, {"itemsCount"});
  }
  return total;
}

QString formatReturnCheckActivity(const Json& reply) {
  const QString counts = u"%1 filial(is), %2 busca(s), %3 com resposta, %4 falha(s)."_s.arg(
      QString::number(jsonInt(reply, {"branchesChecked"})),
      QString::number(jsonInt(reply, {"endpointsCalled"})),
      QString::number(jsonInt(reply, {"successes"})),
      QString::number(jsonInt(reply, {"failures"})));
  const QString summary =
      activity_texts::formatReturnApplicationSummary(reply, returnedItemsFromReturnPayload(reply));
  return summary.isEmpty() ? counts : summary + u' ' + counts;
}

ReturnCheckOutcome returnCheckOutcome(const Result<HttpResponse>& response) {
  if (!response && response.failure().kind == Failure::Kind::Timeout)
    return {
        u"Busca demorou demais"_s,
        u"Passou do tempo esperado. O monitor pode terminar sozinho; atualize os eventos em instantes."_s};
  const ReturnCheckOutcome failed{u"Busca falhou"_s, communicationFailedText()};
  if (!response) return failed;
  const QString body = QString::fromUtf8(response->body);
  // Tested before decoding, because a refusal may be plain text, which is shown cut to 180
  // characters.
  if (response->status >= 400)
    return {u"Busca de respostas falhou"_s,
            shorten(body.isEmpty() ? communicationFailedText() : body, 180)};
  const Result<Json> reply = json_read::decode(response->body);
  if (!reply) return failed;
  // Valid JSON that is no object still means the check ran; its raw text becomes the message.
  return {u"Respostas buscadas"_s,
          reply->is_object() ? formatReturnCheckActivity(*reply) : shorten(body, 180), true};
}
