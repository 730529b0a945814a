/*
 * Checks how a status and a raw body become a bootstrap result, how branches inside the body get
 * their ids, and what the login payload looks like once encoded. The replies go in through
 * `fromResponse`, so the object reading beneath it is covered too. A fixed `kNow` is passed as the
 * time, which keeps the runs repeatable.
 */
#include <gtest/gtest.h>

#include "app/helpers/json_read.h"
#include "app/state/session/trelmo_bootstrap_result.h"
#include "tests/support/app/fixed_now.h"

using namespace Qt::StringLiterals;

// For objects the flags decide and not the status: 500 with both flags true is ready, 200 with a
// null flag is not. Without a "message" the default text is expected, even beside two true flags.
TEST(TrelmoBootstrapResult, EveryReplyByOneRule) {
  struct Case {
    int status;
    QByteArray body;
    bool ready;
    QString message;
  };
  // A body that is not JSON splits on the status: at 502 the HTML page is a failure that quotes
  // the trimmed body, at 200 it is a success with the standard text.
  const Case cases[] = {
      {200, "", true, u"Trelmo conferido. Banco de apoio do monitor pronto."_s},
      {204, "  \n ", true, u"Trelmo conferido. Banco de apoio do monitor pronto."_s},
      {500, "", false,
       u"O monitor recusou a conexao com o Trelmo, mas nao trouxe o motivo. Codigo 500."_s},
      {502, " <html><body>Bad gateway</body></html>\n", false,
       u"Nao foi possivel conectar ao Trelmo. Resposta do monitor: <html><body>Bad gateway</body></html>"_s},
      {200, "<html>ok</html>", true, u"Trelmo conferido. Banco de apoio do monitor pronto."_s},
      {200, R"("Tudo certo")", true, u"Tudo certo"_s},
      {409, R"([1, 2])", false, u"[1, 2]"_s},
      {200, R"({"trelmoConnected": true, "supportDatabaseReady": true, "message": "ok"})", true,
       u"ok"_s},
      {200, R"({"trelmoConnected": true, "supportDatabaseReady": null})", false,
       u"Nao foi possivel validar a conexao com o Trelmo."_s},
      {500, R"({"trelmoConnected": true, "supportDatabaseReady": true})", true,
       u"Nao foi possivel validar a conexao com o Trelmo."_s},
      // A flag of the wrong type is no confirmation, whatever the status.
      {200, R"({"trelmoConnected": true, "supportDatabaseReady": "no"})", false,
       uR"(Nao foi possivel conectar ao Trelmo. Resposta do monitor: {"trelmoConnected": true, "supportDatabaseReady": "no"})"_s},
      {200, R"({"trelmoConnected": true, "supportDatabaseReady": true, "message": 12})", false,
       uR"(Nao foi possivel conectar ao Trelmo. Resposta do monitor: {"trelmoConnected": true, "supportDatabaseReady": true, "message": 12})"_s},
      {200, R"({"trelmoConnected": true, "supportDatabaseReady": true, "branches": [{"cnpj": 1}]})",
       false,
       uR"(Nao foi possivel conectar ao Trelmo. Resposta do monitor: {"trelmoConnected": true, "supportDatabaseReady": true, "branches": [{"cnpj": 1}]})"_s},
  };
  for (const Case& c : cases) {
    const auto result = TrelmoBootstrapResult::fromResponse({c.status, c.body}, kNow);
    EXPECT_EQ(result.ready(), c.ready) << c.status << " " << c.body.toStdString();
    EXPECT_EQ(result.message, c.message) << c.body.toStdString();
  }
}

// The 7 is no object and is dropped, yet it still uses up position 0: "Centro", at index 1 and
// without an id, becomes "branch_1", while "Norte" keeps its own "9".
TEST(TrelmoBootstrapResult, BranchesKeepTheirListPositions) {
  const auto result = TrelmoBootstrapResult::fromResponse(
      {200, R"({"trelmoConnected": true, "supportDatabaseReady": true,
                "branches": [7, {"branchName": "Centro"}, {"id": "9", "name": "Norte"}]})"},
      kNow);
  ASSERT_EQ(result.branches.size(), 2);
  EXPECT_EQ(result.branches[0].id, u"branch_1"_s);
  EXPECT_EQ(result.branches[1].id, u"9"_s);
}

// Compares the encoded bytes, so key order counts as well as values. The user loses its outer
// blanks; the password keeps them.
TEST(TrelmoBootstrapResult, PayloadSendsOnlyTheLogin) {
  EXPECT_EQ(
      json_read::encode(trelmoPayload(u"  operador "_s, u" s3nha "_s)),
      QByteArray(R"({"host":"","port":0,"database":"","user":"operador","password":" s3nha "})"));
}
