/*
 * Runs tables of bodies and failures through the fiscal entry formatters and compares whole texts.
 * The first test checks each body twice, as a bare detail and inside the composed sentence; the
 * second starts from failures, where the kind decides which part of the text survives.
 */
#include <gtest/gtest.h>

#include "app/api/failure_texts/failure_text.h"
#include "app/api/failure_texts/fiscal_failure_texts.h"
#include "tests/support/app/communication_failed_text.h"

// How whatever failed becomes the one toast text of the fiscal entry screen.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The expected sentence is spelled out here instead of taken from the code under test, so a change
// to its wording or its empty line fails these tests.
QString composed(const QString& detail) {
  return u"Nao foi possivel concluir a operacao.\n\nMotivo: "_s + detail;
}

}  // namespace

TEST(FiscalEntryErrorText, BodiesGiveTheirDetail) {
  // One character run lies beyond the 280 limit and one exactly on it: the first must come back as
  // 277 characters and three dots, the second untouched.
  const QString longLine(300, u'x');
  const QString exactly(280, u'y');
  // Each row pairs a body with its detail, from blank and plain text through JSON to database
  // dumps and stack traces. Rows such as the quoted blanks or the empty "cfop" list are valid JSON
  // without a usable detail, so they expect their raw text back with runs of blanks reduced to
  // one.
  const std::pair<QByteArray, QString> rows[] = {
      {"", kCommunicationFailed},
      {"  \n ", kCommunicationFailed},
      {"Regra nao encontrada", u"Regra nao encontrada"_s},
      {R"("  texto entre aspas  ")", u"texto entre aspas"_s},
      {R"("   ")", u"\" \""_s},
      {"null", u"null"_s},
      {R"({"message": "  ", "detail": "Regra nao encontrada", "title": "Erro"})",
       u"Regra nao encontrada"_s},
      {R"({"message": null, "title": "Titulo", "error": "e"})", u"Titulo"_s},
      {R"({"error": {"code": 3}})", u"{\"code\":3}"_s},
      {R"({"message": 404})", u"404"_s},
      {R"({"title": "", "errors": {"cfop": ["CFOP invalido", "  ", "CFOP vazio"], "id": "Id ausente"}})",
       u"CFOP invalido CFOP vazio Id ausente"_s},
      {R"({"errors":   {"cfop": []}})", u"{\"errors\": {\"cfop\": []}}"_s},
      {"[1, 2]", u"[1, 2]"_s},
      {"Npgsql: 22001: value too long for type character varying(1)\n   at Db.Save()",
       u"Algum campo enviado ao Trelmo excedeu o tamanho permitido. Atualize o monitor e tente novamente."_s},
      {"Exception data:\n    Severity: ERROR\n    MessageText:   duplicate   key value\n    Hint: "
       "x",
       u"duplicate key value"_s},
      {"\n   at Foo.Bar()\r\n  Falha   ao gravar\t nota \r\n at Baz()", u"Falha ao gravar nota"_s},
      {"   at Foo.Bar()\n   at   Baz()", u"at Foo.Bar() at Baz()"_s},
      {longLine.toUtf8(), longLine.left(277) + u"..."_s},
      {exactly.toUtf8(), exactly},
  };
  for (const auto& [body, detail] : rows) {
    EXPECT_EQ(extractFiscalEntryErrorDetail(QString::fromUtf8(body)), detail) << body.data();
    HttpResponse response;
    // The formatter reads the body alone; the status just makes the reply a plausible refusal.
    response.status = 500;
    response.body = body;
    EXPECT_EQ(formatFiscalEntryHttpError(response), composed(detail)) << body.data();
  }
}

TEST(FiscalEntryErrorText, FailuresShowTheirMessageWithoutTheirKind) {
  // Built with the same helper as the expectations, so the row using it proves that a composed
  // message comes back once, not nested in a second "Motivo: ".
  const QString already = composed(u"Produto sem vinculo."_s);
  // The BadState, Exception and InvalidArgument rows expect the message without its kind's word,
  // while the Format row keeps "FormatException: ". The message "Bad state: so o primeiro" inside
  // an Exception stays whole, since a prefix is left out by kind and not cut from the text.
  const std::pair<Failure, QString> rows[] = {
      {Failure::timeout(20s), composed(u"Tempo limite atingido ao falar com o monitor local."_s)},
      // A time-out is known by its kind, whatever its text says.
      {Failure{Failure::Kind::Timeout, u"Bad state: x"_s},
       composed(u"Tempo limite atingido ao falar com o monitor local."_s)},
      {Failure::badState(u"{\"message\": \"Filial sem operacao\"}"_s),
       composed(u"Filial sem operacao"_s)},
      {Failure::badState(u""_s), composed(kCommunicationFailed)},
      {Failure::badState(u"dupla"_s), composed(u"dupla"_s)},
      {Failure::exception(u"Bad state: so o primeiro"_s), composed(u"Bad state: so o primeiro"_s)},
      {Failure::invalidArgument(u"valor"_s), composed(u"valor"_s)},
      {Failure::exception(already), already},
      {Failure::exception(u"Informe usuario e senha do Trelmo."_s),
       composed(u"Informe usuario e senha do Trelmo."_s)},
      {Failure::client(u"Connection refused"_s), composed(u"Connection refused"_s)},
      {Failure::format(u"Unexpected character"_s),
       composed(u"FormatException: Unexpected character"_s)},
  };
  // On a mismatch the failure's whole text is printed, which tells the rows apart by kind as well
  // as message.
  for (const auto& [failure, text] : rows)
    EXPECT_EQ(formatFiscalEntryClientError(failure), text) << failureText(failure).toStdString();
  // Called directly, failureDetail gives the trimmed detail alone; the opening sentence is added
  // by formatFiscalEntryClientError.
  EXPECT_EQ(failureDetail(Failure::badState(u"  resto  "_s)), u"resto");
}
