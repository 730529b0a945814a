/*
 * Runs the model against a fake backend and compares the exact request targets, the lists kept or
 * replaced, the toasts and the activity entries. Tests open the screen first, then route special
 * replies for one action and wait for its coroutine to end. Load and clearing results are reported
 * by toasts, while a returns check reports through the recorded activity, so tests of the check
 * also assert that no toast appeared. Looped cases share one model, so each must remove its routes
 * and recorded messages before the next.
 */
#include <QSignalSpy>

#include "app/features/events/model/tests/events_test_fixture.h"

// The events screen's requests, byte for byte, and how it reads, keeps and clears its lists and
// reports a returns check, against the fake backend.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST_F(EventsTest, EachRequestCarriesItsOwnParametersAndTheBranchOnlyWhenOneIsChosen) {
  startWithEvents();
  EventsModel& m = open();
  // Expected targets are encoded: in "filial +1" the space becomes %20 and the plus %2B, because a
  // bare plus in a query may be read as a space.
  struct Case {
    QString selection;
    QByteArray communications, audit, clear, check;
  };
  // "filial +1" has left the branch list (and needs encoding): it still filters.
  const Case cases[] = {
      {u"all"_s, "/api/monitor/communications?limit=80",
       "/api/monitor/products/audit-logs?pageSize=100", "/api/monitor/communications",
       "/api/monitor/brivex/returns/check-now"},
      {u"2"_s, "/api/monitor/communications?limit=80&branchId=2",
       "/api/monitor/products/audit-logs?pageSize=100&branchId=2",
       "/api/monitor/communications?branchId=2",
       "/api/monitor/brivex/returns/check-now?branchId=2"},
      {u"filial +1"_s, "/api/monitor/communications?limit=80&branchId=filial%20%2B1",
       "/api/monitor/products/audit-logs?pageSize=100&branchId=filial%20%2B1",
       "/api/monitor/communications?branchId=filial%20%2B1",
       "/api/monitor/brivex/returns/check-now?branchId=filial%20%2B1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection.toStdString());
    // The first case is the selection the screen opens with, and its load has already sent the
    // requests compared below.
    if (c.selection != m.selectedBranchId()) {
      m.selectBranch(c.selection);
      EXPECT_EQ(m.selectedBranchId(), c.selection);
      settle();
    }
    // The latest request is compared, since earlier cases have left theirs in the record.
    EXPECT_EQ(targets("GET", kCommunications).last(), c.communications);
    EXPECT_EQ(targets("GET", kAuditLogs).last(), c.audit);

    QCoro::waitFor(m.clearCommunications());
    EXPECT_EQ(targets("DELETE", kCommunications).last(), c.clear);

    QCoro::waitFor(m.checkBrivexReturns());
    // The check is a POST that carries its branch in the query alone, so it must have no body and
    // no content type.
    const Request check = app.monitor.requests("POST", kReturnsCheck).last();
    EXPECT_EQ(check.target, c.check);
    EXPECT_TRUE(check.body.isEmpty());
    EXPECT_FALSE(check.header("Content-Type"));
    const std::optional<QByteArray> length = check.header("Content-Length");
    // Either form is accepted for an empty body: no length header, or a length of 0.
    EXPECT_TRUE(!length || *length == "0");
  }
}

// Only the communications route is changed in each case, so the five audit entries also show that
// trouble with one list does not disturb the other.
TEST_F(EventsTest, AReadableListReplacesItsListAndAnythingElseKeepsIt) {
  startWithEvents();
  EventsModel& m = open();
  // 80 is the limit the request asks for.
  ASSERT_EQ(m.communications().size(), 80);
  ASSERT_EQ(m.auditEntries().size(), 5);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  const QStringList shown = communicationTitles();

  // The last field tells whether the reply counts as unreadable and so must raise the toast.
  struct Case {
    const char* name;
    Reply reply;
    bool toasts;
  };
  // Silently kept: a refusal and a body that is no list. Said: no answer, a body that is not
  // JSON, an id or a duration of the wrong kind (the whole reply then counts as unreadable).
  const Case cases[] = {
      {"refused", FakeHttpService::text(500, "falhou"), false},
      {"an object", FakeHttpService::json(200, Json{{"items", Json::array()}}), false},
      {"not JSON", FakeHttpService::text(200, "[{", "application/json"), true},
      {"no answer", Reply::reset(), true},
      {"text id", FakeHttpService::json(200, Json::array({{{"id", 1}}, {{"id", "2"}}})), true},
      {"real id", FakeHttpService::json(200, Json::array({{{"id", 2.0}}})), true},
      {"real duration", FakeHttpService::json(200, Json::array({{{"durationMs", 1.5}}})), true},
      {"text duration", FakeHttpService::json(200, Json::array({{{"durationMs", "12"}}})), true},
  };
  // The cases can run in any order, because none of them may change the lists: the titles taken
  // after opening stay the reference throughout.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.ui.toasts.clear();
    // Every time, not once: the network layer resends a request whose connection was reset.
    app.monitor.route("GET", kCommunications, c.reply);
    QCoro::waitFor(m.loadEventsData());
    app.monitor.clearRoutes();
    EXPECT_EQ(communicationTitles(), shown);
    EXPECT_EQ(m.auditEntries().size(), 5);
    // Comparing the whole list of toasts also catches a second toast or an unexpected one.
    EXPECT_EQ(toastTexts(), c.toasts ? QStringList{communicationFailed()} : QStringList{});
    EXPECT_FALSE(m.loading());
  }

  // Elements that are no objects are skipped; a null id or duration is no id or duration.
  app.monitor.routeOnce(
      "GET", kCommunications,
      FakeHttpService::json(200, Json::array({1,
                                              {{"title", "a"}, {"id", nullptr}},
                                              "x",
                                              {{"title", "b"}, {"durationMs", nullptr}}})));
  app.ui.toasts.clear();
  QCoro::waitFor(m.loadEventsData());
  // The array had four elements; the number 1 and the text "x" are dropped without making the
  // reply unreadable, and the two objects keep their order.
  EXPECT_EQ(communicationTitles(), (QStringList{u"a"_s, u"b"_s}));
  // The null must arrive as no duration rather than 0, as 0 would be shown as "0 ms".
  EXPECT_EQ(m.communications()[1].durationMs, std::nullopt);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

// The two replies fail in different ways, one as text that is not JSON and one through an id of
// the wrong type, yet the user is told only once for the whole load.
TEST_F(EventsTest, BothListsUnreadableGiveOneToastAfterBothEnded) {
  startWithEvents();
  app.monitor.route("GET", kCommunications, FakeHttpService::text(200, "nada"));
  app.monitor.route("GET", kAuditLogs, FakeHttpService::json(200, Json::array({{{"id", "x"}}})));
  EventsModel& m = open();
  // One entry, not two: each list load only returns false, and the load that waits for both raises
  // the toast.
  EXPECT_EQ(toastTexts(), QStringList{communicationFailed()});
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error);
  // Nothing had been loaded before, so keeping the old lists means they stay empty.
  EXPECT_TRUE(m.communications().isEmpty());
  EXPECT_TRUE(m.auditEntries().isEmpty());
}

// The ids fall while the product codes rise, so sorting by id in ascending order would show at
// once.
TEST_F(EventsTest, AHundredAuditEntriesAreAllKeptInTheirOrder) {
  startWithEvents();
  Json entries = Json::array();
  for (int i = 0; i < 100; ++i) entries.push_back({{"id", 1000 - i}, {"productCode", i}});
  app.monitor.route("GET", kAuditLogs, FakeHttpService::json(200, entries));
  EventsModel& m = open();
  ASSERT_EQ(m.auditEntries().size(), 100);
  // The code is sent as the number 0 and must be read as the text "0", not as missing.
  EXPECT_EQ(m.auditEntries().first().productCode, u"0"_s);
  // The last entry has i = 99, so its id is 1000 - 99 = 901.
  EXPECT_EQ(m.auditEntries().last().id, 901);
}

TEST_F(EventsTest, ClearingABranchRemovesItsCommunicationsAndReloadsOnlyThem) {
  startWithEvents();
  EventsModel& m = open();
  m.selectBranch(u"2"_s);
  settle();
  ASSERT_FALSE(m.communications().isEmpty());
  // Counts taken before the clearing, so that only the requests it causes are judged.
  const qsizetype auditLoads = targets("GET", kAuditLogs).size();
  const qsizetype communicationLoads = targets("GET", kCommunications).size();

  auto clearing = m.clearCommunications();
  // The flag can be checked before waiting, because the coroutine runs at once up to its first
  // wait.
  EXPECT_TRUE(m.clearing());
  QCoro::waitFor(std::move(clearing));
  EXPECT_FALSE(m.clearing());
  EXPECT_EQ(targets("GET", kAuditLogs).size(), auditLoads);
  // Skipping the earlier requests leaves exactly one, the reload, which keeps the chosen branch.
  EXPECT_EQ(targets("GET", kCommunications).mid(communicationLoads),
            QList<QByteArray>{"/api/monitor/communications?limit=80&branchId=2"});
  EXPECT_TRUE(m.communications().isEmpty());
  // Branch 1's stay at the backend.
  for (const Json& left : app.monitor.communications())
    EXPECT_NE(left.value("branchId", std::string()), "2");
  // Without this the loop above could pass on an empty backend, and clearing too much would go
  // unnoticed.
  EXPECT_FALSE(app.monitor.communications().empty());
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Success);
  EXPECT_EQ(app.ui.toasts[0].message, u"Eventos limpos da base."_s);
}

// Covers both stages of a clearing. If the DELETE fails the list must stay; if only the reload
// after it fails, the list is already emptied and must not come back.
TEST_F(EventsTest, AClearingThatFailsSaysWhyAndKeepsTheList) {
  startWithEvents();
  EventsModel& m = open();
  const QStringList shown = communicationTitles();
  struct Case {
    const char* name;
    Reply reply;
    QString toast;
  };
  // The refusal text is expected with its leading space and line end, since a clearing shows the
  // backend's words unchanged. Without a text the general failure message takes its place.
  const Case cases[] = {
      {"refused with a text", FakeHttpService::text(409, " Limpeza bloqueada.\n"),
       u" Limpeza bloqueada.\n"_s},
      {"refused without one", FakeHttpService::text(500, ""), communicationFailed()},
      {"no answer", Reply::reset(), communicationFailed()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.ui.toasts.clear();
    // The reload after a clearing uses GET on the same path, so only the DELETE is routed to fail.
    app.monitor.route("DELETE", kCommunications, c.reply);
    QCoro::waitFor(m.clearCommunications());
    app.monitor.clearRoutes();
    // The list is emptied only after a successful reply, so a failed clearing must not have
    // touched it.
    EXPECT_EQ(communicationTitles(), shown);
    ASSERT_EQ(app.ui.toasts.size(), 1);
    EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error);
    EXPECT_EQ(app.ui.toasts[0].message, c.toast);
    EXPECT_FALSE(m.clearing());
  }

  // Cleared, but the reload cannot be read: the list is empty and only the failure is said.
  app.ui.toasts.clear();
  // Only the next GET is broken, which is the reload, as the DELETE itself succeeds.
  app.monitor.routeOnce("GET", kCommunications, FakeHttpService::text(200, "{"));
  QCoro::waitFor(m.clearCommunications());
  EXPECT_TRUE(m.communications().isEmpty());
  // The success text must be absent although the clearing worked, because it is said only after a
  // readable reload.
  EXPECT_EQ(toastTexts(), QStringList{communicationFailed()});
}

// Follows a successful check from its start entry to its finish entry and the reload after it.
TEST_F(EventsTest, AReturnsCheckReportsToTheActivityAndReloadsBothLists) {
  startWithEvents();
  EventsModel& m = open();
  m.selectBranch(u"1"_s);
  settle();
  // Moves the clock away from the time of opening, so a start time taken too early would not
  // match.
  app.clock.advanceSeconds(90);
  const qsizetype auditLoads = targets("GET", kAuditLogs).size();
  const qsizetype communicationLoads = targets("GET", kCommunications).size();

  auto check = m.checkBrivexReturns();
  EXPECT_TRUE(m.checkingReturns());
  // The activity starts before the request is awaited, so its entry exists while the check is
  // still running.
  ASSERT_EQ(activity.size(), 1);
  EXPECT_TRUE(activity[0].started);
  EXPECT_EQ(activity[0].title, u"Buscando respostas"_s);
  EXPECT_EQ(activity[0].message, u"Consultando a Brivex e aplicando retornos no Trelmo."_s);
  EXPECT_EQ(activity[0].progressKey, u"brivex"_s);
  EXPECT_EQ(activity[0].startedAt, app.clock.now());
  QCoro::waitFor(std::move(check));

  EXPECT_FALSE(m.checkingReturns());
  ASSERT_EQ(activity.size(), 2);
  EXPECT_FALSE(activity[1].started);
  EXPECT_EQ(activity[1].title, u"Respostas buscadas"_s);
  // "returnedItems" 0: the counts of the branch's endpoints, 3 + 1, go to the summary.
  EXPECT_EQ(activity[1].message,
            u"4 item(ns) recebidos da Brivex. 7 de 7 produto(s) analisado(s): 4 atualizado(s), "
            u"3 ja correto(s). 1 filial(is), 6 busca(s), 5 com resposta, 1 falha(s)."_s);
  // One more request for each list: the reload belongs to the check and runs before its flag is
  // cleared.
  EXPECT_EQ(targets("GET", kAuditLogs).size(), auditLoads + 1);
  EXPECT_EQ(targets("GET", kCommunications).size(), communicationLoads + 1);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

// Pairs each ending with its texts and with whether the lists reload. The last two cases are not
// failures: any readable JSON means the check ran, even if it holds no counts.
TEST_F(EventsTest, AReturnsCheckThatFailsFinishesTheActivityWithItsReason) {
  startWithEvents();
  EventsModel& m = open();
  // Longer than the 180 characters kept, so the cut shows.
  const QString longBody = QString(300, u'x');
  struct Case {
    const char* name;
    Reply reply;
    QString title, message;
    bool reloads;
  };
  // In the first case the outer spaces go before the cut: the message is 180 letters and then
  // "...", with no leading blanks. An array is shown as its raw text "[1,2]", and an empty object
  // gives four zero counts with no summary before them.
  const Case cases[] = {
      {"refused with a long text", FakeHttpService::text(500, "  " + longBody.toUtf8() + "  "),
       u"Busca de respostas falhou"_s, longBody.left(180) + u"..."_s, false},
      {"refused without a text", FakeHttpService::text(502, ""), u"Busca de respostas falhou"_s,
       communicationFailed(), false},
      {"not JSON", FakeHttpService::text(200, "pronto"), u"Busca falhou"_s, communicationFailed(),
       false},
      {"no answer", Reply::reset(), u"Busca falhou"_s, communicationFailed(), false},
      {"other JSON", FakeHttpService::json(200, Json::array({1, 2})), u"Respostas buscadas"_s,
       u"[1,2]"_s, true},
      {"no counts", FakeHttpService::json(200, Json::object()), u"Respostas buscadas"_s,
       u"0 filial(is), 0 busca(s), 0 com resposta, 0 falha(s)."_s, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each check adds a start and a finish entry; clearing them keeps the finish at index 1 for
    // every case.
    activity.clear();
    // The audit requests stand for the reload here: one more when the check ran, none otherwise.
    const qsizetype loads = targets("GET", kAuditLogs).size();
    app.monitor.route("POST", kReturnsCheck, c.reply);
    QCoro::waitFor(m.checkBrivexReturns());
    app.monitor.clearRoutes();
    ASSERT_EQ(activity.size(), 2);
    EXPECT_EQ(activity[1].title, c.title);
    EXPECT_EQ(activity[1].message, c.message);
    EXPECT_EQ(targets("GET", kAuditLogs).size(), loads + (c.reloads ? 1 : 0));
    // The flag must be cleared on the failing paths too, or the button would go on waiting.
    EXPECT_FALSE(m.checkingReturns());
  }
  // Checked once after the loop, as the toasts of all cases would have piled up by then.
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}
