/*
 * Pins down the exact Portuguese texts that close a returns check, a fiscal documents send and a
 * documents send. Tables pair a backend reply, built by `outcomeReply` from a status and a raw
 * body, with the expected title and message, and a loop runs them through the function under test.
 * Issue summaries take a shorter path: `issues` wraps a bare item list in the reply's shape and
 * formats it directly. A 200 body that cannot be read must give a failed result instead of a text,
 * so such bodies are checked apart from the tables.
 */
#include "app/state/commands/command_outcomes.h"
#include "tests/support/app/communication_failed_text.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
namespace co = command_outcomes;

namespace {

// Opening of a failed send for statuses other than 403, which has its own wording. Its 44
// characters count towards the 180-character cut of the whole message.
const QString kRefused = u"Nao foi possivel concluir o envio.\n\nMotivo: "_s;

// Takes the bare JSON array and nests it under Application and Items, so the cases go through the
// same `fromJson` reading as a real reply. Malformed JSON in a case throws here, before the
// formatter runs.
QString issues(const char* items) {
  const Json reply{{"Application", {{"Items", Json::parse(items)}}}};
  return co::formatProductReturnIssueSummary(ReturnsCheckResult::fromJson(reply));
}

HttpResponse outcomeReply(int status, QByteArray body) {
  return {status, std::move(body)};
}

}  // namespace

// The number before "produto(s)" counts entries that carry a product code, not entries as such:
// "Sem CST" with a blank code reads 0 yet keeps its group. Reasons are compared after runs of
// whitespace, line breaks included, shrink to one space, which joins the first two entries. A
// numeric code such as 11 reads like text. With five groups, D is dropped although it came before
// E, because it has no code and counts 0. Seven codes are counted in full but six are named.
TEST(CommandOutcomes, IssueGroupsByReasonLargestFirst) {
  const std::pair<const char*, QString> cases[] = {
      {R"([{"Status": "failed", "Message": "NCM invalido\r\n para o produto", "ProductCode": "10"},
           {"Status": "skipped", "Message": "NCM invalido  para o produto", "ProductCode": 11},
           {"Status": "failed", "Message": "Sem CST", "ProductCode": "  "},
           {"Status": "applied", "Message": "Aplicado", "ProductCode": "12"}])",
       u"2 produto(s): NCM invalido para o produto. Ex.: 10, 11. 0 produto(s): Sem CST."_s},
      // Duplicated codes count, but are named once.
      {R"([{"Status": "failed", "Message": "Sem NCM", "ProductCode": "1"},
           {"Status": "failed", "Message": "Sem NCM", "ProductCode": "1"},
           {"Status": "failed", "Message": "Sem NCM", "ProductCode": "2"}])",
       u"3 produto(s): Sem NCM. Ex.: 1, 2."_s},
      // Five groups: the four largest; equal sizes keep the order they first appeared in.
      {R"([{"Status": "failed", "Message": "A", "ProductCode": "1"},
           {"Status": "failed", "Message": "B", "ProductCode": "2"},
           {"Status": "failed", "Message": "B", "ProductCode": "3"},
           {"Status": "failed", "Message": "C", "ProductCode": "4"},
           {"Status": "failed", "Message": "D"},
           {"Status": "failed", "Message": "E", "ProductCode": "5"}])",
       u"2 produto(s): B. Ex.: 2, 3. 1 produto(s): A. Ex.: 1. 1 produto(s): C. Ex.: 4. "
       "1 produto(s): E. Ex.: 5."_s},
      {R"([{"Status": "failed", "Message": "X", "ProductCode": "1"},
           {"Status": "failed", "Message": "X", "ProductCode": "2"},
           {"Status": "failed", "Message": "X", "ProductCode": "3"},
           {"Status": "failed", "Message": "X", "ProductCode": "4"},
           {"Status": "failed", "Message": "X", "ProductCode": "5"},
           {"Status": "failed", "Message": "X", "ProductCode": "6"},
           {"Status": "failed", "Message": "X", "ProductCode": "7"}])",
       u"7 produto(s): X. Ex.: 1, 2, 3, 4, 5, 6."_s},
      // Statuses are exact; an entry without a reason is left out.
      {R"([{"Status": "Failed", "Message": "A"}, {"Status": "failed", "Message": " \n "},
           {"Status": "skipped"}, {"Message": "B"}])",
       QString()},
      {R"([])", QString()},
  };
  for (const auto& [items, text] : cases) EXPECT_EQ(issues(items), text) << items;

  // 230 characters exceed the limit of 220 for a reason, so the text ends in four dots: three from
  // the cut and one that closes the group's sentence.
  const QString longReason = QString(230, u'x');
  const Json items{{{"Status", "failed"}, {"Message", longReason.toStdString()}}};
  EXPECT_EQ(issues(items.dump().c_str()), u"0 produto(s): "_s + QString(220, u'x') + u"....");
}

// The title follows the failure count: one failed product turns it into "Retornos com atencao".
// Keys are accepted with a capital or a small first letter, down to the nested items. JSON that is
// not an object reads as zero counts, while an error status shows the trimmed body, cut at 180
// characters, or the communication text when the body is blank.
TEST(CommandOutcomes, ReturnsCheck) {
  struct Case {
    HttpResponse response;
    QString title, message;
  };
  const Case cases[] = {
      {outcomeReply(200, R"({"ReturnedItems": 10, "productsApplied": 8, "ProductsFailed": 0})"),
       u"Retornos buscados"_s, u"10 item(ns) recebido(s). 8 produto(s) aplicado(s). 0 falha(s)."_s},
      {outcomeReply(200, R"({"returnedItems": 3, "productsFailed": 1, "application": {"items": [
                        {"status": "failed", "message": "Sem CST", "productCode": "7"}]}})"),
       u"Retornos com atencao"_s,
       u"3 item(ns) recebido(s). 0 produto(s) aplicado(s). 1 falha(s). 1 produto(s): Sem CST. "
       "Ex.: 7."_s},
      // Issues alone do not change the title.
      {outcomeReply(200,
                    R"({"Application": {"Items": [{"Status": "skipped", "Message": "Sem NCM"}]}})"),
       u"Retornos buscados"_s,
       u"0 item(ns) recebido(s). 0 produto(s) aplicado(s). 0 falha(s). 0 produto(s): Sem NCM."_s},
      {outcomeReply(200, "[1, 2]"), u"Retornos buscados"_s,
       u"0 item(ns) recebido(s). 0 produto(s) aplicado(s). 0 falha(s)."_s},
      {outcomeReply(502, "  Brivex fora do ar  "), u"Busca de retornos falhou"_s,
       u"Brivex fora do ar"_s},
      {outcomeReply(500, ""), u"Busca de retornos falhou"_s, kCommunicationFailed},
      {outcomeReply(500, " \n "), u"Busca de retornos falhou"_s, kCommunicationFailed},
      {outcomeReply(400, QByteArray(200, 'e')), u"Busca de retornos falhou"_s,
       QString(180, u'e') + u"..."_s},
  };
  for (const Case& c : cases) {
    const auto outcome = co::returnsCheckOutcome(c.response);
    // An assertion, not an expectation, because the next lines dereference the result.
    ASSERT_TRUE(outcome) << c.response.body.toStdString();
    EXPECT_EQ(outcome->title, c.title) << c.response.body.toStdString();
    EXPECT_EQ(outcome->message, c.message) << c.response.body.toStdString();
  }
  // An empty or non-JSON body fails only under a success status; with 500 or 502 the same kind of
  // body is accepted as the reason for the failure.
  EXPECT_FALSE(co::returnsCheckOutcome(outcomeReply(200, "")));
  EXPECT_FALSE(co::returnsCheckOutcome(outcomeReply(200, "<html>")));
}

// The caller supplies the titles for nothing sent and for sent, while the title of a failed
// request is fixed. A message from the backend, once trimmed, replaces the built-in sentence in
// both 200 outcomes. A missing or null count is zero, so the JSON text "feito" ends as nothing
// sent.
TEST(CommandOutcomes, FiscalDocumentsSend) {
  struct Case {
    HttpResponse response;
    QString title, message;
  };
  // In the last case the cut applies to opening and body together: 180 less the 44 characters of
  // `kRefused` leaves 136 of the 200 letters, then the dots.
  const Case cases[] = {
      {outcomeReply(200, R"({"documentsSent": 250, "branchesProcessed": 3})"), u"Enviado"_s,
       u"250 documento(s) enviado(s) em 3 filial(is)."_s},
      {outcomeReply(200,
                    R"({"documentsSent": 5, "branchesProcessed": 1, "message": " Lote aceito "})"),
       u"Enviado"_s, u"Lote aceito"_s},
      {outcomeReply(200, R"({"documentsSent": 0})"), u"Nada"_s,
       u"Nenhum documento C100/C170 encontrado para envio."_s},
      {outcomeReply(200, R"({"documentsSent": null, "message": "Sem movimento no periodo."})"),
       u"Nada"_s, u"Sem movimento no periodo."_s},
      {outcomeReply(200, R"("feito")"), u"Nada"_s,
       u"Nenhum documento C100/C170 encontrado para envio."_s},
      {outcomeReply(403, ""), u"Envio de documentos falhou"_s,
       u"A Brivex recusou o envio.\n\nMotivo: "_s + kCommunicationFailed},
      {outcomeReply(500, QByteArray(200, 'e')), u"Envio de documentos falhou"_s,
       kRefused + QString(180 - kRefused.size(), u'e') + u"..."_s},
  };
  for (const Case& c : cases) {
    // "Nada" and "Enviado" are short markers that show which of the two passed titles was chosen.
    const auto outcome = co::fiscalDocumentsSendOutcome(c.response, u"Nada"_s, u"Enviado"_s);
    ASSERT_TRUE(outcome) << c.response.body.toStdString();
    EXPECT_EQ(outcome->title, c.title) << c.response.body.toStdString();
    EXPECT_EQ(outcome->message, c.message) << c.response.body.toStdString();
  }
  // Counts of another kind make the outcomeReply unreadable.
  for (const QByteArray& body :
       {QByteArray(R"({"documentsSent": "12"})"), QByteArray(R"({"documentsSent": 12.0})"),
        QByteArray(R"({"documentsSent": 1, "branchesProcessed": [1]})"), QByteArray("nao e json")})
    EXPECT_FALSE(co::fiscalDocumentsSendOutcome(outcomeReply(200, body), u"Nada"_s, u"Enviado"_s))
        << body.toStdString();
}

// The reply has the same count keys as the product send, but the closing titles speak of
// documents. A failed status outweighs a positive count: 5 products sent still end as "Nenhum
// documento enviado", with the backend's message first.
TEST(CommandOutcomes, DocumentsSend) {
  struct Case {
    HttpResponse response;
    QString title, message;
  };
  // At 300 characters the message alone overruns the 220 allowed for a nothing-sent text, so the
  // counts and hints that would follow it are cut off entirely.
  const QString longMessage(300, u'm');
  const Case cases[] = {
      {outcomeReply(200, R"({"productsSent": 40, "productsSkipped": 5, "branchesProcessed": 1})"),
       u"Documentos enviados"_s,
       u"40 itens incrementais enviados em 1 filial(is). 5 sem mudanca/ignorado(s)."_s},
      // Only the product send tells a switched-off branch apart.
      {outcomeReply(200, R"({"productsSent": 0, "message": "Nenhuma filial habilitada."})"),
       u"Nenhum documento enviado"_s,
       u"Nenhuma filial habilitada.\n\n0 produtos enviados, 0 ignorados, 0 filiais processadas."
       "\n\nLigue pelo menos uma filial nas configuracoes para o envio acontecer."_s},
      {outcomeReply(200, R"({"productsSent": 5, "status": "failed", "message": ")" +
                             longMessage.toUtf8() + R"("})"),
       u"Nenhum documento enviado"_s, QString(220, u'm') + u"..."_s},
      {outcomeReply(403, ""), u"Envio de documentos falhou"_s,
       u"A Brivex recusou o envio.\n\nMotivo: "_s + kCommunicationFailed},
  };
  for (const Case& c : cases) {
    const auto outcome = co::documentsSendOutcome(c.response);
    ASSERT_TRUE(outcome) << c.response.body.toStdString();
    EXPECT_EQ(outcome->title, c.title) << c.response.body.toStdString();
    EXPECT_EQ(outcome->message, c.message) << c.response.body.toStdString();
  }
  // A count given as text is refused even though "12" looks like a number, and a body that is not
  // JSON fails in the same way.
  for (const QByteArray& body : {QByteArray(R"({"productsSent": "12"})"), QByteArray("<html>")})
    EXPECT_FALSE(co::documentsSendOutcome(outcomeReply(200, body))) << body.toStdString();
}
