/*
 * Checks the SPED requests themselves: how the heartbeat and the latest consolidation read their
 * replies, and how the bodies for field edits and restores are written. The tests that talk to the
 * service route a reply first and then call a model from make() that was never started, so no
 * screen load mixes in. The body test needs neither service nor model and compares the encoded
 * text.
 */
#include "app/features/sped/model/sped_requests.h"
#include "app/api/failure_texts/failure_text.h"
#include "app/features/sped/model/tests/sped_test_fixture.h"

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

using SpedRequests = SpedTest;

// The latency is the clock's time across the request, whatever the network did meanwhile.
TEST_F(SpedRequests, HeartbeatLatencyIsTheClockTimeTheReplyWasHeld) {
  // The held reply leaves a gap between request and answer in which the test can move the clock.
  app.sped.route(
      "GET", kHealth,
      Reply::held(FakeHttpService::json(
          200,
          {{"status", "ok"}, {"service", "motor-sped"}, {"generatedAt", "2025-03-05T17:07:30Z"}})));
  QCoro::Task<SpedHeartbeat> task = make().loadHeartbeat();
  // The clock may move only once the request is out; moved earlier, the 12 ms would fall before
  // the start of the measurement.
  ASSERT_TRUE(app.sped.waitForRequest("GET", kHealth));
  app.clock.set(app.clock.now().addMSecs(12));
  app.sped.releaseHolds();
  const SpedHeartbeat heartbeat = QCoro::waitFor(std::move(task));
  EXPECT_TRUE(heartbeat.online);
  EXPECT_EQ(heartbeat.service, u"motor-sped"_s);
  EXPECT_EQ(heartbeat.latency, milliseconds(12));
  EXPECT_FALSE(heartbeat.message);
  const auto request = app.sped.requests("GET", kHealth).first();
  EXPECT_EQ(request.target, "/health");
  // A request without a body names no content type.
  EXPECT_FALSE(request.header("Content-Type"));
  EXPECT_TRUE(request.body.isEmpty());
}

TEST_F(SpedRequests, HeartbeatOfflineAnswers) {
  // An error status gives its number, even when the body has text such as "manutencao". With 200
  // the body must be a JSON object: blank text and an array are both invalid. An object whose
  // status is not ok is offline with that status in the message.
  struct Case {
    Reply reply;
    QString message;
  } cases[] = {
      {FakeHttpService::text(503, "manutencao"), u"HTTP 503"_s},
      {FakeHttpService::text(500, ""), u"HTTP 500"_s},
      {FakeHttpService::text(200, "", ""), u"Resposta invalida"_s},
      {FakeHttpService::text(200, "  \n"), u"Resposta invalida"_s},
      {FakeHttpService::json(200, Json::array()), u"Resposta invalida"_s},
      {FakeHttpService::json(200, {{"status", "starting"}}), u"Status starting"_s},
  };
  for (const Case& c : cases) {
    app.sped.route("GET", kHealth, c.reply);
    const SpedHeartbeat heartbeat = QCoro::waitFor(make().loadHeartbeat());
    EXPECT_FALSE(heartbeat.online) << c.message.toStdString();
    EXPECT_EQ(heartbeat.message, c.message);
    // None of these replies names a service, so the fixed name stands in.
    EXPECT_EQ(heartbeat.service, u"tolvara-sped-engine"_s);
  }
  // No usable answer: the failure's own text, no latency kept.
  app.sped.route("GET", kHealth, FakeHttpService::text(200, "{ruim"));
  const SpedHeartbeat unreadable = QCoro::waitFor(make().loadHeartbeat());
  EXPECT_FALSE(unreadable.online);
  ASSERT_TRUE(unreadable.message);
  // A body that cannot be parsed is told apart from one that parses to the wrong shape: it carries
  // the parser's text, not the fixed message.
  EXPECT_NE(*unreadable.message, u"Resposta invalida"_s);
  EXPECT_NE(*unreadable.message, u"Nao foi possivel consultar o motor SPED."_s);
  EXPECT_EQ(unreadable.latency, milliseconds(0));
  // A dropped connection has no status or body to read, yet the call still returns a heartbeat
  // that is offline.
  app.sped.route("GET", kHealth, Reply::reset());
  const SpedHeartbeat down = QCoro::waitFor(make().loadHeartbeat());
  EXPECT_FALSE(down.online);
  EXPECT_NE(down.message, u"Nao foi possivel consultar o motor SPED."_s);
}

TEST_F(SpedRequests, LatestConsolidationReplies) {
  // The result has two levels: the outer one says whether the request worked, the inner one
  // whether there is a consolidation.
  const auto load = [&](Reply reply) {
    app.sped.route("GET", kIcmsLatest, std::move(reply));
    return QCoro::waitFor(make().loadModuleSummary(u"icms-ipi"_s, u"12.345.678/0001-90"_s));
  };
  const auto empty = load(FakeHttpService::text(200, " "));
  ASSERT_TRUE(empty);
  // A blank body is a success with no consolidation, not a failure, and so is a list below.
  EXPECT_FALSE(*empty);
  const auto list = load(FakeHttpService::json(200, Json::array({1})));
  ASSERT_TRUE(list);
  EXPECT_FALSE(*list);
  const auto read = load(FakeHttpService::json(200, {{"status", "valid"}, {"totalBlocks", 5}}));
  ASSERT_TRUE(read && *read);
  EXPECT_EQ((*read)->totalBlocks, 5);
  const auto refused = load(FakeHttpService::text(500, "  <b>falhou</b>\n"));
  ASSERT_FALSE(refused);
  // The failure's text is the reply's body, trimmed and with its tags kept, after a fixed prefix.
  EXPECT_EQ(failureText(refused.failure()), u"Exception: <b>falhou</b>"_s);
  const auto unreadable = load(FakeHttpService::text(200, "nao e json"));
  EXPECT_FALSE(unreadable);
  // The five calls passed 12.345.678/0001-90; only the root, its first eight digits, is sent.
  for (const QByteArray& target : targets("GET", kIcmsLatest))
    EXPECT_EQ(target, "/api/sped/modules/icms-ipi/consolidations/latest?cnpjRoot=12345678");
}

// Both bodies exactly as the service reads them: keys in order, null for a missing document
// key or item code, the typed text untrimmed.
TEST_F(SpedRequests, FieldBodiesKeepTheirKeysInOrder) {
  SpedRecord record;
  record.code = u"C170"_s;
  record.itemCode = u"77"_s;
  SpedRecordField field;
  field.name = u"VL_ITEM"_s;
  field.originalValue = u"10,00"_s;
  EXPECT_EQ(
      json_read::encode(spedFieldEditBody(u"C"_s, record, field, u" 12,50 "_s)),
      R"({"blockCode":"C","recordCode":"C170","fieldName":"VL_ITEM","documentKey":null,"itemCode":"77","originalValue":"10,00","value":" 12,50 ","updatedBy":"Tolvara","reason":"Edicao direta na grade SPED"})");
  // Swaps which of the two is missing, so both bodies together show null for a document key and
  // for an item code.
  record.documentKey = u"3525"_s;
  record.itemCode.reset();
  EXPECT_EQ(
      json_read::encode(spedFieldRollbackBody(u"C"_s, record, u"VL_ITEM"_s)),
      R"({"blockCode":"C","recordCode":"C170","fieldName":"VL_ITEM","documentKey":"3525","itemCode":null,"updatedBy":"Tolvara"})");
}
