/*
 * Fixes the wording and the counting rules of the product send's closing text and of the
 * per-branch digest. The tests go from the whole to the parts: a backend reply to its outcome, the
 * paragraphs of the detail text, the digest, single branch lines, and then the counts and status
 * words those lines are made of. `digest` and `branchLine` turn JSON values into the raw text the
 * digest expects, and the shared constants hold sentences that recur in the expected texts. Key
 * order matters in the inputs, because the first list that holds objects supplies the branches;
 * `ordered_json` keeps it.
 */
#include "app/state/commands/send_summaries.h"
#include "tests/support/app/communication_failed_text.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
namespace ss = send_summaries;

namespace {

// Expected when some count is above zero but the send still ended without success, and the raw
// answer is blank. The outcome tests cut it with `left` where the 220-character limit falls;
// `format0200ResultDetail` returns it whole.
const QString kCauses =
    u"Causas provaveis: filial sem token/CNPJ, monitoramento desativado, produtos inativos, "
    "produtos marcados como \"Nao enviar\" ou nenhum produto ativo liberado no Trelmo."_s;
// Takes the place of the causes in the cases where the sent, skipped and processed counts are all
// zero.
const QString kSwitchOn =
    u"Ligue pelo menos uma filial nas configuracoes para o envio acontecer."_s;
const QString kNoSummary = u"Resposta recebida, mas nao foi possivel montar um resumo simples."_s;
// Last line of a digest that found branch items; the no-summary answers end without it.
const QString kClosing =
    u"Quando a Brivex traz dados suficientes, o monitor trata o retorno no Trelmo."_s;

// Serialises the value first, since the function under test takes text and parses it itself.
QString digest(const Json& lastResponse) {
  return ss::format0200LastResponse(QString::fromStdString(lastResponse.dump()));
}

// The one branch line of a digest of a single item.
QString branchLine(const Json& item) {
  // Wrapping the item in an array makes it a branch item directly, so lists inside it are not
  // searched for branches.
  const QStringList lines = digest(Json::array({item})).split(u'\n');
  const qsizetype header = lines.indexOf(u"Detalhes por filial:"_s);
  // A digest without the heading, or with nothing after it, gives an empty string, so the
  // comparison fails with a readable message instead of an index out of range.
  return header >= 0 && header + 1 < lines.size() ? lines[header + 1] : QString();
}

}  // namespace

// Every way the backend's reply to the send ends the activity.
TEST(SendSummaries, OutcomeOfTheProductSend) {
  // With the 44-character opening in front, 136 of these 300 letters survive the cut at 180.
  const QString longBody(300, u'x');
  // The 220-character cut explains the two `left` numbers. The counts line with its blank line
  // takes 58 characters, leaving 162 for the causes; "NENHUMA FILIAL ativa" and its blank line
  // take 22 more, leaving 140. The status comparison is exact, so "Failed" with 3 sent is a
  // success and its message is ignored. An empty body is unreadable under 200 but gives the
  // communication text under 403.
  struct Case {
    int status;
    QByteArray body;
    QString title;  // empty: the reply is unreadable and the command fails
    QString message;
  } cases[] = {
      {200, R"({"productsSent": 120, "productsSkipped": 3, "branchesProcessed": 2})",
       u"Produtos enviados"_s, u"120 produtos enviados em 2 filial(is). 3 ignorado(s)."_s},
      {200, R"({"productsSent": 5, "status": "failed"})", u"Nenhum produto enviado"_s,
       u"5 produtos enviados, 0 ignorados, 0 filiais processadas.\n\n"_s + kCauses.left(162) +
           u"..."_s},
      {200, R"({"productsSent": 0, "message": "Nenhuma filial habilitada."})",
       u"Nenhuma filial ligada"_s,
       u"Nenhuma filial habilitada.\n\n0 produtos enviados, 0 ignorados, 0 filiais "
       "processadas.\n\n"_s +
           kSwitchOn},
      // The title looks at the message in lower case; "Failed" is not the failed status.
      {200, R"({"productsSent": 3, "status": "Failed", "message": " NENHUMA FILIAL ativa "})",
       u"Produtos enviados"_s, u"3 produtos enviados em 0 filial(is). 0 ignorado(s)."_s},
      {200, R"({"productsSent": 3, "status": "failed", "message": " NENHUMA FILIAL ativa "})",
       u"Nenhuma filial ligada"_s,
       u"NENHUMA FILIAL ativa\n\n3 produtos enviados, 0 ignorados, 0 filiais processadas.\n\n"_s +
           kCauses.left(140) + u"..."_s},
      {200, R"({"productsSent": null, "branchesProcessed": 1, "status": "success"})",
       u"Nenhum produto enviado"_s,
       u"0 produtos enviados, 0 ignorados, 1 filiais processadas.\n\n"_s + kCauses.left(162) +
           u"..."_s},
      // JSON that is no object reads as an object without keys.
      {200, "[1, 2]", u"Nenhum produto enviado"_s,
       u"0 produtos enviados, 0 ignorados, 0 filiais processadas.\n\n"_s + kSwitchOn},
      {200, R"({"productsSent": "12"})", {}, {}},
      {200, R"({"productsSent": 12.0})", {}, {}},
      {200, R"({"productsSent": 1, "productsSkipped": true})", {}, {}},
      {200, "<html>ok</html>", {}, {}},
      {200, "", {}, {}},
      {403, "", u"Envio de produtos falhou"_s,
       u"A Brivex recusou o envio.\n\nMotivo: "_s + kCommunicationFailed},
      {500, " \n falha interna \n", u"Envio de produtos falhou"_s,
       u"Nao foi possivel concluir o envio.\n\nMotivo: falha interna"_s},
      {400, longBody.toUtf8(), u"Envio de produtos falhou"_s,
       QString(u"Nao foi possivel concluir o envio.\n\nMotivo: "_s + longBody).left(180) +
           u"..."_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.toStdString());
    const auto outcome = ss::send0200Outcome(HttpResponse{c.status, c.body});
    // The empty title doubles as the marker for an expected failure, so one table covers both
    // kinds of reply.
    ASSERT_EQ(outcome.ok(), !c.title.isEmpty());
    // An expected failure has no title or message to compare.
    if (!outcome) continue;
    EXPECT_EQ(outcome->title, c.title);
    EXPECT_EQ(outcome->message, c.message);
  }
}

// Checks the text before any shortening. A blank message adds no opening paragraph, and a blank
// raw answer counts as none, so a hint closes the text. "[]" is not blank: its digest, here the
// no-summary sentence, replaces the hint even with all counts at zero.
TEST(SendSummaries, ResultDetailParagraphs) {
  struct Case {
    qint64 branches;
    QString lastResponse;
    QString message;
    qint64 sent, skipped;
    QString expected;
  } cases[] = {
      {2,
       {},
       u"  Sem itens novos  "_s,
       0,
       1,
       u"Sem itens novos\n\n0 produtos enviados, 1 ignorados, 2 filiais processadas.\n\n"_s +
           kCauses},
      {0,
       u"   "_s,
       {},
       0,
       0,
       u"0 produtos enviados, 0 ignorados, 0 filiais processadas.\n\n"_s + kSwitchOn},
      {0, u"[]"_s, u" "_s, 0, 0,
       u"0 produtos enviados, 0 ignorados, 0 filiais processadas.\n\n"_s + kNoSummary},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ss::format0200ResultDetail(c.branches, c.lastResponse, c.message, c.sent, c.skipped),
              c.expected);
}

// Valid JSON without branch objects gets the plain sentence, and text that is not JSON also gets
// its length. The object in `[1, "a", [{}]]` sits one list too deep to count as a branch.
TEST(SendSummaries, DigestOfValuesWithoutBranchItems) {
  // 6 characters of opening tag, 487 letters and 7 of closing tag make the 500 that the expected
  // text reports.
  const QString notJson = u"<html>"_s + QString(487, u'x') + u"</html>"_s;
  const std::pair<QString, QString> cases[] = {
      {u""_s, u""_s},
      {u" \n "_s, u""_s},
      {u"[]"_s, kNoSummary},
      {u"[1, \"a\", [{}]]"_s, kNoSummary},
      {u"42"_s, kNoSummary},
      {u"\"texto\""_s, kNoSummary},
      {notJson,
       u"Resposta recebida, mas nao foi possivel montar um resumo simples. Tamanho aproximado: "
       "500 caracteres."_s},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(ss::format0200LastResponse(text), expected) << text.toStdString();
}

// The object itself becomes the single branch. Without an endpoint the number of searches is
// reported as not informed, not as zero.
TEST(SendSummaries, DigestOfOneObjectWithoutListsIsOneBranch) {
  EXPECT_EQ(digest({{"branchName", "Loja 1"},
                    {"statusCode", 200},
                    {"status", "success"},
                    {"productsReturned", 3}}),
            u"Resumo da resposta da Brivex:\n"
            "- Filiais processadas: 1\n"
            "- Buscas de divergencia: nao informado\n"
            "- Produtos retornados: 3\n"
            "- Falhas: 0\n"
            "Detalhes por filial:\n"
            "- Loja 1: Codigo 200. com resposta, 3 produto(s) retornado(s).\n"_s +
                kClosing);
}

// Totals cover the branches left out of the list too: the failure counted in the head is that of
// branch 13, which has no line of its own.
TEST(SendSummaries, DigestListsAtMostTwelveBranchesAndFiveRoutes) {
  Json items = Json::array();
  // `std::min(i, 7)` gives branches 7 to 13 the same route, so 13 items name 7 routes: 5 are
  // listed and 2 summed up. The counts add up to 1 + 2 + ... + 13 = 91.
  for (int i = 1; i <= 13; ++i)
    items.push_back({{"branchName", "Loja " + std::to_string(i)},
                     {"endpoint", "/divergencias/" + std::to_string(std::min(i, 7))},
                     {"status", i == 13 ? "failed" : "success"},
                     {"count", i}});
  // Routes count once each, in the order they first appear; a long one is cut.
  items[0]["endpoint"] = std::string(1, ' ') + std::string(170, 'r') + " ";
  // "results" comes first but holds no objects, so the search moves on to "branches".
  const QStringList lines =
      digest({{"results", Json::array({1, "x"})}, {"branches", items}}).split(u'\n');
  const QStringList expectedHead{
      u"Resumo da resposta da Brivex:"_s,
      u"- Filiais processadas: 13"_s,
      u"- Buscas de divergencia: 7"_s,
      u"- Produtos retornados: 91"_s,
      u"- Falhas: 1"_s,
      u"Rotas usadas:"_s,
      u"- "_s + QString(160, u'r') + u"..."_s,
      u"- /divergencias/2"_s,
      u"- /divergencias/3"_s,
      u"- /divergencias/4"_s,
      u"- /divergencias/5"_s,
      u"- ... mais 2"_s,
      u"Detalhes por filial:"_s,
      u"- Loja 1: com resposta, 1 produto(s) retornado(s)."_s,
  };
  EXPECT_EQ(lines.mid(0, expectedHead.size()), expectedHead);
  // 14 head lines, which already include branch 1, then branches 2 to 12, the line for the
  // remaining branch and the closing sentence: 27 lines.
  EXPECT_EQ(lines.size(), expectedHead.size() + 11 + 2);
  EXPECT_EQ(lines[lines.size() - 3], u"- Loja 12: com resposta, 12 produto(s) retornado(s)."_s);
  EXPECT_EQ(lines[lines.size() - 2], u"- ... mais 1 filial(is)"_s);
  EXPECT_EQ(lines.last(), kClosing);
}

// The line is built from name, code, status word, returned count, failures and message, leaving
// out the code, failures or message when there is none. A missing or null status reads "sem
// envio", unlike the "sem informacao" that `plainStatusText` gives for an empty word. In the
// branch named 7, `failures` is 0, so the 4 comes from the response body, which here is text
// holding JSON.
TEST(SendSummaries, BranchLines) {
  const QString longMessage(200, u'm');
  const std::pair<Json, QString> cases[] = {
      {{{"branchName", "Loja 1"},
        {"statusCode", 200},
        {"status", "success"},
        {"productsReturned", 3}},
       u"- Loja 1: Codigo 200. com resposta, 3 produto(s) retornado(s)."_s},
      {Json::object(), u"- filial: sem envio, 0 produto(s) retornado(s)."_s},
      // A blank name falls through to the next key; the status word without a translation
      // stays as it came.
      {{{"branchName", "  "},
        {"branch", "B2"},
        {"httpStatus", "200"},
        {"status", "Erro de token"},
        {"errors", {1, 2}},
        {"error", longMessage.toStdString()}},
       u"- B2: Codigo 200. Erro de token, 0 produto(s) retornado(s), 2 falha(s). "_s +
           QString(180, u'm') + u"..."_s},
      {{{"branchId", 7},
        {"status", " FAILED "},
        {"failures", 0},
        {"responseBody", R"({"items": [1, 2], "errorsCount": 4})"}},
       u"- 7: falhou, 2 produto(s) retornado(s), 4 falha(s)."_s},
      {{{"BranchName", "Sul"}, {"status", nullptr}, {"message", "  ok  "}},
       u"- Sul: sem envio, 0 produto(s) retornado(s). ok"_s},
  };
  for (const auto& [item, expected] : cases) EXPECT_EQ(branchLine(item), expected) << item.dump();
}

// In the item itself, the first count key present decides even at zero, and a zero then gives way
// to a list: `productsReturned` 0 with two items counts 2. An empty `products` list still settles
// the count, so the three entries of the body are ignored. Inside a body the list comes before the
// number: one entry in `data` beats `count` 9. The failure flag is wider than the failure count: a
// failing status word or a code such as "404" sets it with a count of 0, while 399 does not.
TEST(SendSummaries, CountsOfABranchItem) {
  const struct {
    Json item;
    qint64 returned;
    qint64 failures;
    bool failure;
  } cases[] = {
      // A zero from the first key stops the keys; the lists come next.
      {{{"productsReturned", 0}, {"count", 5}}, 0, 0, false},
      {{{"productsReturned", 0}, {"count", 5}, {"items", {1, 2}}}, 2, 0, false},
      {{{"returnedProducts", "4"}, {"failedCount", 2}}, 4, 2, true},
      {{{"products", Json::array()}, {"responseBody", {1, 2, 3}}}, 0, 0, false},
      {{{"responseBody", {1, 2, 3}}}, 3, 0, false},
      {{{"responseBody", R"({"data": [1], "count": 9})"}}, 1, 0, false},
      {{{"responseBody", R"({"total": 9, "failures": []})"}}, 9, 0, false},
      {{{"responseBody", {{"failures", {1}}, {"errorsCount", 5}}}}, 0, 1, true},
      {{{"responseBody", "sem json"}}, 0, 0, false},
      {{{"responseBody", 7}}, 0, 0, false},
      {{{"status", "Erro de token"}, {"statusCode", 200}}, 0, 0, true},
      {{{"status", "partial_failure"}}, 0, 0, true},
      {{{"statusCode", "404"}}, 0, 0, true},
      {{{"httpStatus", 399}, {"status", "success"}}, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item.dump());
    EXPECT_EQ(ss::returnedProductsCount(c.item), c.returned);
    EXPECT_EQ(ss::failureCount(c.item), c.failures);
    EXPECT_EQ(ss::is0200Failure(c.item), c.failure);
  }
}

// Known words match after trimming and without regard to case, and as whole words, which keeps
// "correct" apart from "corrected". An unknown word comes back untouched, its outer spaces
// included.
TEST(SendSummaries, PlainStatusText) {
  const std::pair<QString, QString> cases[] = {
      {u" Success "_s, u"com resposta"_s},
      {u"sent"_s, u"enviado"_s},
      {u"attention"_s, u"precisa de atenção"_s},
      {u"processing"_s, u"em andamento"_s},
      {u"pending"_s, u"aguardando"_s},
      {u"FAILED"_s, u"falhou"_s},
      {u"skipped"_s, u"nao consultada"_s},
      {u"return_received"_s, u"resposta recebida"_s},
      {u"corrected"_s, u"retorno tratado"_s},
      {u"correct"_s, u"sem mudanca"_s},
      {u" Outro "_s, u" Outro "_s},
      {u""_s, u"sem informacao"_s},
  };
  for (const auto& [status, text] : cases) EXPECT_EQ(ss::plainStatusText(status), text);
}
