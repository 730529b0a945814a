/*
 * Drives a started state against the fake monitor backend and checks what the activity part shows:
 * when an activity starts, changes or ends, and when the countdown may run. A test sets the
 * backend's answer, then runs the event loop until a sync or poll has carried it over. Real time
 * moves those timers, while elapsed and due times come from the fixture's clock, which a test
 * advances by hand. Replies can therefore arrive while the elapsed time stays put, and durations
 * can be compared exactly.
 */
#include <QSignalSpy>

#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/state/tests/state_fixture.h"
#include "tests/support/app/replies_delivered.h"

// The activity mirrored from the backend, the progress poll, the lock and the countdown, with
// the tests' durations (sync every 100 ms, progress every 40 ms) and the frozen clock.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;

namespace {

constexpr auto kActivityPath = "/api/monitor/activity/brivex";

qsizetype activityRequests(const FakeMonitorBackend& monitor) {
  return monitor.requests("GET", kActivityPath).size();
}

// Waits until the fake has seen `more` further activity requests: syncs and polls answered.
bool waitForActivityRequests(const FakeMonitorBackend& monitor, qsizetype more) {
  // The target is relative to the log at the time of the call. A request is logged when it
  // arrives, even if its reply is held, so callers ask for several more to be sure that earlier
  // replies have come back.
  const qsizetype target = activityRequests(monitor) + more;
  return QTest::qWaitFor([&] { return activityRequests(monitor) >= target; }, 10000);
}

}  // namespace

// With `isBusy` as the sole field, title, message and progress key come from defaults. A message
// sent empty is not a missing one: the second answer replaces the default text with nothing.
TEST_F(StateTest, ABusyBackendWithoutTitleStartsTheDefaultActivity) {
  app.monitor.setActivity({{"isBusy", true}});
  IntegrationMonitorState& s = start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.activity().activityRunning(); }, 10000));
  EXPECT_EQ(s.activity().activityTitle(), u"Buscando respostas"_s);
  EXPECT_EQ(s.activity().activityMessage(), u"Consultando a Brivex."_s);
  EXPECT_EQ(s.activity().activityProgressKey(), u"brivex"_s);
  // The countdown waits while an activity runs.
  EXPECT_FALSE(s.activity().nextReturnCheckAt());

  // The backend's start time carries over: the elapsed time runs on unbroken.
  app.monitor.setActivity({{"isBusy", true},
                           {"message", ""},
                           {"title", " Retornos "},
                           {"startedAt", "2025-03-05T14:05:00-03:00"}});
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return s.activity().activityTitle() == u"Retornos"_s; }, 10000));
  EXPECT_EQ(s.activity().activityMessage(), QString());
  // The clock stands at 14:07 in the -03:00 offset, so a start at 14:05 gives two minutes, not the
  // zero of a fresh local start.
  EXPECT_EQ(s.activity().activityElapsed(), std::chrono::minutes(2));
}

TEST_F(StateTest, AFinishedProgressInsideTheGuardIsIgnoredAndHonouredAfterIt) {
  IntegrationMonitorState& s = startSettled();
  app.monitor.setActivity({{"isBusy", false}, {"status", "failed"}, {"message", " Sem retorno "}});
  s.activity().start(u"Buscando respostas"_s, u"Consultando a Brivex."_s, u"brivex"_s);
  // The clock stands still at the start: every "finished" falls inside the guard.
  ASSERT_TRUE(waitForActivityRequests(app.monitor, 4));
  EXPECT_TRUE(s.activity().activityRunning());
  EXPECT_EQ(s.activity().activityTitle(), u"Buscando respostas"_s);

  // Taken at the change that ends it: under load the short test timers may already have
  // cleared the finished activity by the time the wait below looks.
  struct Finish {
    QString title, message;
    std::chrono::milliseconds elapsed;
    bool progressKey;
  };
  // Empty until the first change that finds no activity running; later changes, such as the
  // clearing of the finished text, cannot overwrite it.
  std::optional<Finish> finish;
  QObject::connect(&s.activity(), &StatePart::changed, &s, [&] {
    if (!finish && !s.activity().activityRunning())
      finish =
          Finish{s.activity().activityTitle(), s.activity().activityMessage(),
                 s.activity().activityElapsed(), s.activity().activityProgressKey().has_value()};
  });
  // Four seconds take the activity past the guard: the same answer that was ignored at zero
  // seconds now ends it, with four seconds as its elapsed time.
  app.clock.advanceSeconds(4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return finish.has_value(); }, 10000));
  EXPECT_EQ(finish->title, u"Busca de respostas falhou"_s);
  EXPECT_EQ(finish->message, u"Sem retorno"_s);
  EXPECT_EQ(finish->elapsed, std::chrono::seconds(4));
  EXPECT_FALSE(finish->progressKey);
  EXPECT_TRUE(countdownTicks());
}

TEST_F(StateTest, AProgressWithoutIsBusyOnlyUpdatesTheMessage) {
  IntegrationMonitorState& s = startSettled();
  app.monitor.route("GET", kActivityPath,
                    FakeHttpService::json(200, {{"productsTotal", 10}, {"productsAnalyzed", 4}}));
  s.activity().start(u"Buscando respostas"_s, u"Consultando a Brivex."_s, u"brivex"_s);
  // Ten seconds are well past the guard, so the activity stays running because the reply says
  // nothing about `isBusy`, not because a finish was held back.
  app.clock.advanceSeconds(10);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return s.activity().activityMessage() ==
               u"4 de 10 produto(s) analisado(s): nenhuma alteracao necessaria."_s;
      },
      10000));
  EXPECT_TRUE(s.activity().activityRunning());
}

TEST_F(StateTest, AFinishedActivityIsShownThenCleared) {
  IntegrationMonitorState& s = startSettled();
  s.activity().start(u"Enviando produtos"_s, u"Envio em andamento."_s);
  // Advanced before the finish, so the finished activity keeps showing 61 seconds until the
  // clearing drops title, elapsed time and start together.
  app.clock.advanceSeconds(61);
  s.activity().finish(u"Envio concluido"_s, u"3 produto(s) enviado(s)."_s);
  EXPECT_FALSE(s.activity().activityRunning());
  EXPECT_EQ(s.activity().activityTitle(), u"Envio concluido"_s);
  EXPECT_EQ(s.activity().activityElapsed(), std::chrono::seconds(61));
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.activity().activityTitle().isEmpty(); }, 10000));
  EXPECT_EQ(s.activity().activityElapsed(), std::chrono::milliseconds(0));
  EXPECT_FALSE(s.activity().activityStartedAt());
}

TEST_F(StateTest, AnIdleSyncShowsTheLockExceptOnPricingAndNeverOverwritesALocalCommand) {
  // The lock ends at 14:07:40 and the clock stands at 14:07:00, hence the 40 seconds in the
  // message. This counts as waiting, not as a running activity.
  app.monitor.route("GET", "/api/monitor/diagnostics/brivex-lock",
                    FakeHttpService::json(
                        200, {{"isActive", true}, {"lockedUntil", "2025-03-05T14:07:40-03:00"}}));
  IntegrationMonitorState& s = startSettled();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return s.activity().activityTitle() == u"Brivex aguardando liberar"_s; }, 10000));
  EXPECT_EQ(s.activity().activityMessage(),
            u"Fila reservada por outra rotina. Libera automaticamente em 40s."_s);
  EXPECT_TRUE(s.activity().lockStatus().isActive);
  EXPECT_FALSE(s.activity().activityRunning());
  EXPECT_TRUE(s.activity().activityWaiting());

  s.navigation().selectView(MonitorView::Pricing);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return s.activity().activityTitle() == u"Backend ocioso"_s; }, 10000));
  EXPECT_EQ(s.activity().activityMessage(), u"Aguardando proximo timer."_s);
  EXPECT_FALSE(s.activity().activityWaiting());

  s.activity().start(u"Enviando produtos"_s, u"Envio em andamento."_s);
  ASSERT_TRUE(waitForActivityRequests(app.monitor, 3));
  EXPECT_TRUE(s.activity().activityRunning());
  EXPECT_EQ(s.activity().activityTitle(), u"Enviando produtos"_s);
  EXPECT_EQ(s.activity().activityMessage(), u"Envio em andamento."_s);
}

TEST_F(StateTest, AFailedLockReadKeepsTheLastStatus) {
  app.monitor.route("GET", "/api/monitor/diagnostics/brivex-lock", FakeHttpService::text(503, "x"));
  app.monitor.setActivity({{"isBusy", false}, {"title", "Retornos"}, {"status", "attention"}});
  IntegrationMonitorState& s = startSettled();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.activity().activityTitle().isEmpty(); }, 10000));
  // The state words the title itself from an idle answer and does not show `Retornos`. The lock
  // text is still the initial one, since no read has succeeded.
  EXPECT_EQ(s.activity().activityTitle(), u"Respostas processadas"_s);
  EXPECT_EQ(s.activity().lockStatus().message, u"Status do lock ainda nao carregado."_s);
}

TEST_F(StateTest, ThePollingFieldSetsTheCountdownPeriod) {
  IntegrationMonitorState& s = startSettled();
  // Text is trimmed and limited to 1 to 1440 minutes: 0 becomes 1 and 5000 becomes 1440, while
  // text that is no number gives 5.
  const std::pair<QString, int> cases[] = {
      {u"0"_s, 1}, {u"abc"_s, 5}, {u"5000"_s, 1440}, {u" 7 "_s, 7}};
  for (const auto& [text, minutes] : cases) {
    s.settingsForm().pollingText().setText(text);
    EXPECT_EQ(s.settingsForm().pollingMinutes(), minutes) << text.toStdString();
    // A running activity sets the remaining time to zero, and its finish begins a full period from
    // the text typed just before: with 7, seven times `CountdownMinute`. The still clock lets the
    // due time match to the millisecond.
    s.activity().start(u"x"_s, u"y"_s);
    EXPECT_EQ(s.activity().returnCheckRemaining(), std::chrono::milliseconds(0));
    s.activity().finish(u"x"_s, u"y"_s);
    EXPECT_EQ(s.activity().returnCheckRemaining(), app.durations[Dur::CountdownMinute] * minutes);
    ASSERT_TRUE(s.activity().nextReturnCheckAt());
    EXPECT_EQ(app.clock.now().msecsTo(*s.activity().nextReturnCheckAt()),
              (app.durations[Dur::CountdownMinute] * minutes).count());
  }
}

TEST_F(StateTest, TheSyncKeepsBeingAnsweredWhileSevenLongCommandsAreHeld) {
  // Each held reply keeps its request open, so the syncs have to get through beside the seven
  // commands, not after them.
  app.monitor.route("POST", "/api/monitor/sped/0200/send-now",
                    Reply::held(FakeHttpService::json(200, {{"status", "success"}})));
  IntegrationMonitorState& s = startSettled();
  int finished = 0;
  for (int i = 0; i < 7; ++i) {
    QCoro::connect(callService(app.context, Service::Monitor, monitor_api::kSend0200Now), &s,
                   [&finished](const Result<HttpResponse>&) { ++finished; });
  }
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return app.monitor.requests("POST", "/api/monitor/sped/0200/send-now").size() == 7; },
      10000));
  // All seven wait at the fake; the syncs go on and are answered.
  app.monitor.setActivity({{"isBusy", true}, {"title", "Envio 0200"}});
  ASSERT_TRUE(waitForActivityRequests(app.monitor, 5));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return s.activity().activityTitle() == u"Envio 0200"_s; }, 10000));
  EXPECT_EQ(finished, 0);
  // In the log the syncs came after the seventh command arrived.
  const auto log = app.monitor.requests();
  // The last POST of any kind marks the start of the count, so a further POST could lower the
  // count but not raise it.
  qsizetype lastCommand = -1, syncsAfter = 0;
  for (qsizetype i = 0; i < log.size(); ++i)
    if (log[i].method == "POST") lastCommand = i;
  for (qsizetype i = lastCommand + 1; i < log.size(); ++i)
    if (log[i].path() == kActivityPath) ++syncsAfter;
  EXPECT_GE(syncsAfter, 5);
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 7; }, 10000));
}

TEST_F(StateTest, AfterDisposalRepliesChangeNothing) {
  app.monitor.route("GET", kActivityPath,
                    Reply::held(FakeHttpService::json(200, {{"isBusy", true}})));
  IntegrationMonitorState& s = start();
  // The disposal has to find a request under way: its busy answer would start the default activity
  // if it were still taken.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kActivityPath));
  s.dispose();
  QSignalSpy changes(&s.activity(), &StatePart::changed);
  app.monitor.releaseHolds();
  // Without this wait the checks below could pass merely because the reply had not come back yet.
  // The spy is set after the disposal, so signals from the disposal itself do not count.
  ASSERT_TRUE(repliesDelivered(*app.http));
  EXPECT_FALSE(s.activity().activityRunning());
  EXPECT_EQ(changes.count(), 0);
}
