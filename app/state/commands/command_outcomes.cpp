/*
 * Turns a backend reply into the title and message that close an activity. Each reader first words
 * a status of 400 or above from the body, then decodes the body, then builds its text from the
 * counts found. A refusal is still a normal Outcome with its own title; only an undecodable body
 * goes back as a failure, for which the caller shows the command's failure title.
 */
#include "app/state/commands/command_outcomes.h"

#include <algorithm>

#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/helpers/app_helpers.h"
#include "app/helpers/json_read.h"
#include "app/models/fiscal_documents_send_result.h"
#include "app/models/send_now_result.h"

using namespace Qt::StringLiterals;

namespace command_outcomes {

namespace {

// Line breaks become blanks and runs of blanks one blank, so a reason reads as one line.
QString oneLine(QString text) {
  // A CRLF gives two blanks here, which the loop below folds into one. It has to loop because one
  // pass turns five blanks into three, the next into two and the last into one.
  text.replace(u'\r', u' ').replace(u'\n', u' ');
  text = text.trimmed();
  while (text.contains(u"  "_s)) text.replace(u"  "_s, u" "_s);
  // The result is also the key that issues are grouped by, so reasons differing only in line
  // breaks or spacing share a group.
  return shorten(text, 220);
}

// Entries that share one reason. The codes keep their repeats and the order of the report.
struct IssueGroup {
  QString message;
  QStringList codes;
};

// A documents send the backend refused: the refusal and the body as the reason.
Outcome refusedDocumentsSend(const HttpResponse& response) {
  return {u"Envio de documentos falhou"_s, refusedSendMessage(response)};
}

QString groupText(const IssueGroup& group) {
  // The count includes repeated codes while the examples name each once: A, A, B reads as 3
  // products with A and B as examples.
  QString text = QString::number(group.codes.size()) + u" produto(s): "_s + group.message + u'.';
  if (group.codes.isEmpty()) return text;
  QStringList distinct;
  for (const QString& code : group.codes) {
    // Tested before the append, so at most six codes are listed; the count above still covers the
    // rest.
    if (distinct.size() == 6) break;
    if (!distinct.contains(code)) distinct.append(code);
  }
  return text + u" Ex.: "_s + distinct.join(u", "_s) + u'.';
}

}  // namespace

const QString& sendPausedTitle() {
  static const QString title = u"Envio pausado"_s;
  return title;
}

const QString& sendFailedTitle() {
  static const QString title = u"Envio falhou"_s;
  return title;
}

const QString& noDocumentSentTitle() {
  static const QString title = u"Nenhum documento enviado"_s;
  return title;
}

QString formatProductReturnIssueSummary(const ReturnsCheckResult& result) {
  QList<IssueGroup> groups;
  for (const ReturnsCheckResult::Entry& entry : result.applicationItems) {
    // An entry without a status reads as an empty one and is dropped by the next test, which
    // matches the two words exactly, case included.
    const QString status = entry.status.value_or(QString());
    if (status != u"failed"_s && status != u"skipped"_s) continue;
    const QString message = oneLine(entry.message.value_or(QString()));
    if (message.isEmpty()) continue;
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const IssueGroup& g) { return g.message == message; });
    // The iterator is taken from insert because adding to the list can invalidate the one find_if
    // returned.
    if (group == groups.end()) group = groups.insert(groups.end(), {message, {}});
    const QString code = entry.productCode.value_or(QString()).trimmed();
    if (!code.isEmpty()) group->codes.append(code);
  }
  // Equal sizes keep the order in which their reasons first appeared.
  std::stable_sort(groups.begin(), groups.end(), [](const IssueGroup& a, const IssueGroup& b) {
    return a.codes.size() > b.codes.size();
  });
  QStringList texts;
  for (qsizetype i = 0; i < std::min<qsizetype>(groups.size(), 4); ++i)
    texts.append(groupText(groups[i]));
  return texts.join(u' ');
}

Result<Outcome> returnsCheckOutcome(const HttpResponse& response) {
  if (response.status >= 400) {
    // The body is shown as raw text, not decoded, so a plain-text error page also gives a reason;
    // a blank one falls back to the general communication text.
    const QString body = QString::fromUtf8(response.body).trimmed();
    return Outcome{u"Busca de retornos falhou"_s,
                   shorten(body.isEmpty() ? communicationFailedText() : body, 180)};
  }
  const auto decoded = json_read::decode(response.body);
  if (!decoded) return decoded.failure();
  const ReturnsCheckResult result = ReturnsCheckResult::fromJson(*decoded);
  QString message = QString::number(result.returnedItems) + u" item(ns) recebido(s). "_s +
                    QString::number(result.productsApplied) + u" produto(s) aplicado(s). "_s +
                    QString::number(result.productsFailed) + u" falha(s)."_s;
  if (const QString issues = formatProductReturnIssueSummary(result); !issues.isEmpty())
    message += u' ' + issues;
  // Only the failure count picks the title: a report with skipped products and no failures lists
  // their reasons under the plain success title.
  return Outcome{result.productsFailed != 0 ? u"Retornos com atencao"_s : u"Retornos buscados"_s,
                 message};
}

Result<Outcome> documentsSendOutcome(const HttpResponse& response) {
  if (response.status >= 400) return refusedDocumentsSend(response);
  const auto sent = SendNowResult::fromBody(response.body);
  if (!sent) return sent.failure();
  // A reply that reports failure takes this path even when its sent count is above zero.
  if (sent->productsSent == 0 || sent->failed())
    return Outcome{noDocumentSentTitle(), send_summaries::nothingSentMessage(*sent)};
  return Outcome{u"Documentos enviados"_s,
                 QString::number(sent->productsSent) + u" itens incrementais enviados em "_s +
                     QString::number(sent->branchesProcessed) + u" filial(is). "_s +
                     QString::number(sent->productsSkipped) + u" sem mudanca/ignorado(s)."_s};
}

Result<Outcome> fiscalDocumentsSendOutcome(const HttpResponse& response,
                                           const QString& noDocumentTitle,
                                           const QString& successTitle) {
  if (response.status >= 400) return refusedDocumentsSend(response);
  const auto sent = FiscalDocumentsSendResult::fromBody(response.body);
  if (!sent) return sent.failure();
  // The backend's own message wins for both an empty and a successful send; the texts built here
  // stand in only when it is blank.
  const QString message = sent->message.trimmed();
  if (sent->documentsSent == 0)
    return Outcome{noDocumentTitle, message.isEmpty()
                                        ? u"Nenhum documento C100/C170 encontrado para envio."_s
                                        : message};
  if (!message.isEmpty()) return Outcome{successTitle, message};
  return Outcome{successTitle, QString::number(sent->documentsSent) +
                                   u" documento(s) enviado(s) em "_s +
                                   QString::number(sent->branchesProcessed) + u" filial(is)."_s};
}

}  // namespace command_outcomes
