#include "app/features/dashboard/view/dashboard_view.h"
#include "app/features/events/model/events_model.h"
#include "app/features/events/view/audit_log_toolbar.h"
#include "app/features/events/view/events_page.h"
#include "app/features/events/view/events_view.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "tests/gui/render_wait.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/app/replies_delivered.h"

// The events screen as the routing builds it: its returns check drives the window's activity,
// and leaving the screen while the check runs leaves the activity to the progress poll.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {
constexpr char kReturnsCheck[] = "/api/monitor/brivex/returns/check-now";
}

TEST_F(ShellTest, LeavingTheEventsScreenDuringAReturnsCheckLeavesItsEndToTheProgressPoll) {
  app.monitor.loadScenario(u"events_80"_s);
  app.preferences.values.insert(u"settings_dismissed"_s, true);
  storeLogin();
  open({1600, 900});
  state->navigation().selectView(MonitorView::Events);
  auto* events = bodyAs<EventsView>();
  ASSERT_NE(events, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !events->model().loading(); }, 10000));

  // With its start time: a sync that reads the busy routine restarts the activity from it, so
  // a sync in flight when the clock moves on cannot make the routine look just started.
  const std::string startedAt = app.clock.now().toUTC().toString(Qt::ISODateWithMs).toStdString();
  app.monitor.setActivity(Json{{"isBusy", true}, {"status", "running"}, {"startedAt", startedAt}});
  app.monitor.route("POST", kReturnsCheck, Reply::held(FakeHttpService::text(500, "recusado")));
  events->page().toolbar()->checkButton()->click();
  const BrivexActivity& activity = state->activity();
  EXPECT_EQ(activity.activityTitle(), u"Buscando respostas"_s);
  EXPECT_EQ(activity.activityProgressKey(), u"brivex"_s);
  EXPECT_EQ(activity.activityStartedAt(), app.clock.now());
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kReturnsCheck));

  state->navigation().selectView(MonitorView::Dashboard);
  ASSERT_NE(bodyAs<DashboardView>(), nullptr);
  app.monitor.releaseHolds();
  ASSERT_TRUE(repliesDelivered(*app.http));
  ASSERT_TRUE(paintedAfter(*home));
  // The refusal reached no one: no toast, and the activity still runs.
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_TRUE(activity.activityRunning());
  EXPECT_EQ(activity.activityTitle(), u"Buscando respostas"_s);

  // The backend reports the routine over: the poll ends the activity with its own words. They
  // are read as it ends, as a sync that follows at once writes the idle backend's own.
  QString endedWith;
  QObject::connect(&activity, &StatePart::changed, [&] {
    if (endedWith.isEmpty() && !activity.activityRunning()) endedWith = activity.activityTitle();
  });
  app.monitor.setActivity(Json{{"isBusy", false}, {"status", "done"}, {"message", "Fim."}});
  app.clock.advanceSeconds(10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !activity.activityRunning(); }, 10000));
  EXPECT_EQ(endedWith, u"Busca de respostas concluida"_s);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}
