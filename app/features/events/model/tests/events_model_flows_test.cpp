/*
 * Drives the model through replies that are held, slowed or never arrive in time, then checks what
 * is shown, which flags remain and which toasts or activity entries appear. A test routes a held
 * reply, starts an action, waits until the request has reached the fake backend, changes something
 * (leaves, or picks another branch) and only then releases the reply. Waiting for the request
 * first matters, since otherwise the change could come before the request was sent.
 */
#include <QSignalSpy>

#include "app/features/events/model/tests/events_test_fixture.h"

// The events screen's waiting flows: time-outs of one load or of the returns check, and the
// screen left while a reply is due.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using std::chrono::milliseconds;

// Both lists load side by side, so the audit time-out costs only the audit list. The toast comes
// once, after both have ended.
TEST_F(EventsTest, AnAuditLoadPastItsTimeOutStillShowsTheCommunicationsWithOneToast) {
  startWithEvents();
  app.durations.set(Dur::TimeoutAuditLogs, milliseconds(150));
  app.monitor.route("GET", kAuditLogs, Reply::held(FakeHttpService::json(200, Json::array())));
  // Entered without waiting for the load, so that the loading flag can be seen while the audit
  // reply is held.
  EventsModel& m = enter();
  EXPECT_TRUE(m.loading());
  settle();
  EXPECT_EQ(m.communications().size(), 80);
  EXPECT_TRUE(m.auditEntries().isEmpty());
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error);
  EXPECT_EQ(app.ui.toasts[0].message, communicationFailed());
  app.monitor.releaseHolds();
}

// A time-out has its own title and message, apart from other failures, because the backend may go
// on working after the client stops waiting.
TEST_F(EventsTest, AReturnsCheckPastItsTimeOutSaysTheMonitorMayStillFinish) {
  startWithEvents();
  EventsModel& m = open();
  app.durations.set(Dur::TimeoutLongRoutine, milliseconds(150));
  app.monitor.route("POST", kReturnsCheck, Reply::held(FakeHttpService::json(200, Json{})));
  QCoro::waitFor(m.checkBrivexReturns());
  ASSERT_EQ(activity.size(), 2);
  EXPECT_EQ(activity[1].title, u"Busca demorou demais"_s);
  EXPECT_EQ(activity[1].message,
            u"Passou do tempo esperado. O monitor pode terminar sozinho; atualize os eventos em "
            u"instantes."_s);
  EXPECT_FALSE(m.checkingReturns());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  app.monitor.releaseHolds();
}

// The held reply is a refusal, which would finish the activity with an error if the model still
// handled it. After leaving, the model must return before touching the activity, its flag or its
// lists.
TEST_F(EventsTest, LeavingWhileAReturnsCheckIsHeldLeavesItsEndToTheProgressPoll) {
  startWithEvents();
  EventsModel& m = open();
  // Adds the requests of both lists, so a reload of either one would change the number.
  const auto loads = [this] {
    return app.monitor.requests("GET", kCommunications).size() +
           app.monitor.requests("GET", kAuditLogs).size();
  };
  const qsizetype before = loads();
  app.monitor.route("POST", kReturnsCheck,
                    Reply::held(FakeHttpService::text(500, "a Brivex recusou")));
  auto check = m.checkBrivexReturns();
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kReturnsCheck));
  leave();
  // Attached after leaving, so the notification sent when the check started is not counted.
  QSignalSpy changes(&m, &StatePart::changed);
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(check));

  ASSERT_EQ(activity.size(), 1);  // started, never finished by the screen
  EXPECT_TRUE(activity[0].started);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  // The flag stays set because the coroutine returns at its life guard, ahead of the line that
  // would reset it.
  EXPECT_TRUE(m.checkingReturns());
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(loads(), before);  // no reload either
}

// Each held reply would leave a trace if it were handled: the empty array would replace the
// communications, the text "nada" would raise the load's toast, and the refused clearing would
// raise its own.
TEST_F(EventsTest, LeavingWhileALoadOrAClearingIsHeldChangesNothing) {
  startWithEvents();
  EventsModel& m = open();
  const QStringList shown = communicationTitles();
  const qsizetype audit = m.auditEntries().size();
  const Reply empty = Reply::held(FakeHttpService::json(200, Json::array()));
  app.monitor.route("GET", kCommunications, empty);
  app.monitor.route("GET", kAuditLogs, Reply::held(FakeHttpService::text(200, "nada")));
  app.monitor.route("DELETE", kCommunications, Reply::held(FakeHttpService::text(500, "")));
  auto load = m.loadEventsData();
  auto clearing = m.clearCommunications();
  ASSERT_TRUE(app.monitor.waitForRequest([](const Request& r) { return r.method == "DELETE"; }));
  // Two requests: the one sent on opening and the one of the load now held.
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.monitor.requests("GET", kAuditLogs).size() == 2; }));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return app.monitor.requests("GET", kCommunications).size() == 2; }));
  leave();
  QSignalSpy changes(&m, &StatePart::changed);
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(load));
  QCoro::waitFor(std::move(clearing));

  EXPECT_EQ(communicationTitles(), shown);
  EXPECT_EQ(m.auditEntries().size(), audit);
  // Both flags stay as they were when the screen was left, since neither coroutine reaches its
  // last lines.
  EXPECT_TRUE(m.loading());
  EXPECT_TRUE(m.clearing());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_EQ(changes.count(), 0);
}

// Plays both orders of two overlapping loads: first the older one ends last, then the older one
// ends while the newer is still waiting. The counts given to requested() are totals since the
// screen opened.
TEST_F(EventsTest, ABranchChosenDuringALoadShowsOnlyItsOwnListsWhicheverReplyComesLast) {
  startWithEvents();
  EventsModel& m = open();
  const auto holdNextLoad = [this] {
    // The title marks the held list. It has no branchId, so showsBranch2 fails if it is shown in
    // place of branch 2's list.
    const Json late = Json::array({{{"title", "atrasada"}}});
    app.monitor.routeOnce("GET", kCommunications, Reply::held(FakeHttpService::json(200, late)));
    app.monitor.routeOnce("GET", kAuditLogs,
                          Reply::held(FakeHttpService::json(200, Json::array({{{"id", 1}}}))));
  };
  // Waits until both lists have been asked for this many times in total.
  const auto requested = [this](qsizetype loads) {
    return QTest::qWaitFor([&] {
      return targets("GET", kAuditLogs).size() == loads &&
             targets("GET", kCommunications).size() == loads;
    });
  };
  const auto showsBranch2 = [&] {
    // An empty list would pass the loop below without proving anything.
    if (m.communications().isEmpty()) return false;
    for (const CommunicationEvent& event : m.communications())
      if (event.branchId != u"2"_s) return false;
    return true;
  };

  // The load for every branch answers after the one for branch 2: it is dropped.
  holdNextLoad();
  auto first = m.loadEventsData();
  // Opening sent the first pair. Both one-time held routes must be used up here, or the branch 2
  // load would take them instead.
  ASSERT_TRUE(requested(2));
  m.selectBranch(u"2"_s);
  settle();
  EXPECT_TRUE(showsBranch2());
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(first));
  EXPECT_TRUE(showsBranch2());
  for (const AuditLogEntry& entry : m.auditEntries()) EXPECT_EQ(entry.branchId, u"2"_s);
  EXPECT_FALSE(m.loading());

  // The load for branch 2 is still on its way when the older one ends: it still loads. The older
  // one's replies are slowed down long enough for the newer one to be sent before they come.
  m.selectBranch(u"all"_s);
  settle();
  Reply slow = FakeHttpService::json(200, Json::array());
  slow.delay = std::chrono::seconds(1);
  app.monitor.route("GET", kCommunications, slow);
  app.monitor.route("GET", kAuditLogs, slow);
  auto older = m.loadEventsData();
  // The fifth pair: opening, the held load, branch 2, back to "all", and this slow load.
  ASSERT_TRUE(requested(5));
  // The slow replies belong to requests already sent; the next load must get the held replies
  // instead.
  app.monitor.clearRoutes();
  holdNextLoad();
  m.selectBranch(u"2"_s);
  ASSERT_TRUE(requested(6));
  QCoro::waitFor(std::move(older));
  // The older load has ended but is not the latest, so it must leave the loading flag to the newer
  // one.
  EXPECT_TRUE(m.loading());
  EXPECT_FALSE(m.communications().isEmpty());  // the older, empty lists were dropped
  app.monitor.releaseHolds();
  settle();
  // The held list appears this time, because its request is the latest one.
  EXPECT_EQ(communicationTitles(), QStringList{u"atrasada"_s});
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}
