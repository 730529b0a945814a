/*
 * Pins the text of requests and the reading of replies by calling the request builders and reply
 * readers directly, with no server or model. Builders are checked as whole strings, so a changed
 * key order, a lost default or a missing trim fails a test. Readers get a hand-made HttpResponse
 * and return a Result: the tests first assert whether it holds a value, then look at the value or
 * at the failure's text. A refusal by the engine counts as a value, while a bad status or
 * unreadable body counts as a failure.
 */
#include <gtest/gtest.h>

#include "app/api/failure_texts/failure_text.h"
#include "app/features/fiscal_documents/model/fiscal_documents_requests.h"
#include "app/helpers/json_read.h"

// What the screen sends, byte for byte, and how it reads the engine-shaped action replies.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Joins the pairs as they stand, without percent-encoding, so an expected string shows the raw
// values and their order.
QString joined(const Query& query) {
  QStringList parts;
  for (const auto& [key, value] : query) parts << key + u'=' + value;
  return parts.join(u'&');
}

HttpResponse reply(int status, QByteArray body) {
  return HttpResponse{status, std::move(body)};
}

}  // namespace

TEST(FiscalDocumentsRequests, TheOverviewQueryInItsOrder) {
  EXPECT_EQ(joined(overviewQuery(FiscalDocumentsQuery())),
            u"page=1&pageSize=50&fiscalEntryStatus=not_written&hideParticipantEntryDocuments=true"
            u"&hideEventFiles=true&hideSefazSummaries=true"_s);
  FiscalDocumentsQuery query;
  query.branch = u"7"_s;
  query.manifestation = u"pending"_s;
  query.file = u"xml"_s;
  query.documentModel = u"55"_s;
  // "all" drops the filter: fiscalEntryStatus is absent from the expected text below, while the
  // default query sends not_written.
  query.fiscalEntry = u"all"_s;
  query.hideEventFiles = false;
  // Only the outer spaces go; the one inside the key stays, giving accessKey=3525 0312.
  query.accessKey = u"  3525 0312  "_s;
  query.issuer = u"Laticinios"_s;
  // Blank once trimmed, so the series key is left out instead of being sent empty.
  query.series = u"   "_s;
  query.number = u" 123 "_s;
  query.page = 3;
  query.pageSize = 200;
  EXPECT_EQ(joined(overviewQuery(query)),
            u"page=3&pageSize=200&branchId=7&manifestationStatus=pending&fileStatus=xml"
            u"&documentModel=55&hideParticipantEntryDocuments=true&hideEventFiles=false"
            u"&hideSefazSummaries=true&accessKey=3525 0312&issuer=Laticinios&number=123"_s);
}

TEST(FiscalDocumentsRequests, BodiesInTheirKeyOrder) {
  EXPECT_EQ(json_read::encode(manifestBody(u"210240"_s, u"  nao recebida  "_s)),
            R"({"eventCode":"210240","sequence":1,"justification":"nao recebida"})");
  // A justification of nothing but white space removes its key from the body; the sequence stays
  // 1.
  EXPECT_EQ(json_read::encode(manifestBody(u"210220"_s, u" \n "_s)),
            R"({"eventCode":"210220","sequence":1})");
  FiscalDocumentItem first;
  first.branchId = u"1"_s;
  first.accessKey = u"k1"_s;
  FiscalDocumentItem second;
  second.branchId = u"2"_s;
  second.accessKey = u"k2"_s;
  EXPECT_EQ(json_read::encode(fiscalEntryBody(u"launch_in_trelmo"_s, {first, second})),
            R"({"action":"launch_in_trelmo","documents":[{"branchId":"1","accessKey":"k1"},)"
            R"({"branchId":"2","accessKey":"k2"}]})");
}

TEST(FiscalDocumentsRequests, TheDownloadAddressEncodesIdsAsPathSegments) {
  FiscalDocumentItem document;
  // The space, slash and question mark must become %20, %2F and %3F. Left bare, the slash would
  // split the id into two segments and the question mark would start a query.
  document.branchId = u"filial 1/a"_s;
  document.accessKey = u"3525?x"_s;
  const Result<QUrl> url =
      fiscalDocumentDownloadUrl(u"http://127.0.0.1:5038"_s, document, u"danfe"_s);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->toEncoded(),
            "http://127.0.0.1:5038/api/monitor/fiscal-documents/branches/filial%201%2Fa/documents/"
            "3525%3Fx/danfe");
}

// A reply below 400 whose "ok" is the literal false is a refusal, with the engine's words.
TEST(FiscalDocumentsRequests, AnOkFalseReplyIsARefusal) {
  struct Case {
    const char* body;
    bool refused;
    QString text;
  };
  // With a refusal, a blank message is passed over for the next text, here the error code, and
  // "recusado" is the last resort. Only the boolean false refuses: the string "false" does not. An
  // accepted reply shows its message or else "pronto", ignoring xMotivo, and even an array is
  // accepted.
  const Case cases[] = {
      {R"({"ok":false,"cStat":"999","xMotivo":"Rejeicao: evento duplicado"})", true,
       u"Rejeicao: evento duplicado"_s},
      {R"({"ok":false,"message":"  ","error":"certificate_expired"})", true,
       u"certificate_expired"_s},
      {R"({"ok":false})", true, u"recusado"_s},
      {R"({"ok":"false","message":"feito"})", false, u"feito"_s},
      {R"({"ok":true,"xMotivo":"Evento registrado"})", false, u"pronto"_s},
      {R"({"message":"Consulta enviada"})", false, u"Consulta enviada"_s},
      {R"([1,2])", false, u"pronto"_s},
  };
  for (const Case& c : cases) {
    const Result<SefazOutcome> outcome =
        readSefazOutcome(reply(200, c.body), u"pronto"_s, u"recusado"_s);
    ASSERT_TRUE(outcome) << c.body;
    EXPECT_EQ(outcome->refused, c.refused) << c.body;
    EXPECT_EQ(outcome->text, c.text) << c.body;
  }
  // An error status is a failure and not a refusal, and its trimmed body becomes the failure's
  // text.
  const Result<SefazOutcome> refusedByStatus =
      readSefazOutcome(reply(502, "  motor parado "), u"pronto"_s, u"recusado"_s);
  ASSERT_FALSE(refusedByStatus);
  EXPECT_EQ(failureText(refusedByStatus.failure()), u"Exception: motor parado"_s);
  const Result<SefazOutcome> notJson =
      readSefazOutcome(reply(200, "<html>"), u"pronto"_s, u"recusado"_s);
  ASSERT_FALSE(notJson);
  EXPECT_EQ(failureText(notJson.failure()), u"Exception: Resposta invalida do backend."_s);
}

TEST(FiscalDocumentsRequests, RepliesThatMustBeObjects) {
  // Valid JSON is not enough here: an array fails with the same text as a body that is not JSON.
  const auto overview = readOverview(Result<HttpResponse>(reply(200, "[]")));
  ASSERT_FALSE(overview);
  EXPECT_EQ(failureText(overview.failure()), u"Exception: Resposta invalida do backend."_s);
  const auto notJson = readOverview(Result<HttpResponse>(reply(200, "<html>")));
  ASSERT_FALSE(notJson);
  EXPECT_EQ(failureText(notJson.failure()), u"Exception: Resposta invalida do backend."_s);
  // With an empty body there are no words to show, so the text falls back to the status code.
  const auto details = readDetails(Result<HttpResponse>(reply(404, "")));
  ASSERT_FALSE(details);
  EXPECT_EQ(failureText(details.failure()), u"Exception: HTTP 404"_s);
  // A null status reads as success, and the absent message is replaced by the caller's text.
  const auto entry = readFiscalEntryOutcome(reply(200, R"({"status":null})"), u"feito"_s);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->status, u"success"_s);
  EXPECT_EQ(entry->message, u"feito"_s);
}
