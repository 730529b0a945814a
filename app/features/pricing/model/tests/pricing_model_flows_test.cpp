/*
 * Runs PricingModel against a scripted monitor service, a clock the tests move by hand and a
 * record of the toasts. A test sets up a reply, starts a flow, and then checks the model's state,
 * the toasts and the requests that went out. A held reply stops a flow midway until releaseHolds,
 * which gives room to look at the busy marks or to press a second time. The countdown ticks on a
 * timer but reads the test clock, so a test moves the clock first and then waits for a tick to
 * notice.
 */
#include <QSignalSpy>

#include "app/features/pricing/model/tests/pricing_test_fixture.h"
#include "tests/support/app/later_ticks.h"

// The pricing screen's flows against the fake backend: the load sequence and the countdown, the
// list load and its failures, the ticks, the approvals, the search and the screen left while a
// reply is due.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The tests' minute (see `Durations::forTests`).
constexpr std::chrono::milliseconds kMinute = 1200ms;

}  // namespace

// Holding the settings reply stops the load sequence at its first step. The countdown is armed as
// the last step, so until then each tick finds no due time and returns without a change.
TEST_F(PricingTest, ThePillStandsAtFiveMinutesUntilTheLoadSequenceEnds) {
  app.monitor.loadScenario(u"pricing_three_statuses"_s);
  app.monitor.route("GET", kSettings,
                    Reply::held(FakeHttpService::json(
                        200, Json{{"pricing", Json{{"priceCheckIntervalMinutes", 2}}}})));
  PricingModel& m = enter();
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kSettings));
  // The model starts out as loading, so this is true before the list has even been asked for.
  EXPECT_TRUE(m.loading());
  // Ticks go by, and the clock with them: nothing moves before the sequence has ended.
  app.clock.advanceSeconds(30);
  // The settings stay held.
  ASSERT_TRUE(repliesDeliveredAfterTicks(*app.http, app.durations[Dur::CountdownTick], 1));
  // These are 300 real seconds, not five test minutes, which would be 6 s. The 30 s the clock has
  // moved would have shown here had the countdown been running.
  EXPECT_EQ(m.remaining(), 300s);
  EXPECT_FALSE(m.nextCheckAt().has_value());
  EXPECT_TRUE(app.monitor.requests("GET", kList).isEmpty());

  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.nextCheckAt().has_value(); }, 10000));
  // Exactly one request per step, in this order, shows that each step waited for the one before
  // it.
  QList<QByteArray> order;
  for (const Request& request : app.monitor.requests()) order << request.path();
  EXPECT_EQ(order, (QList<QByteArray>{kSettings, kFilters, kList}));
  EXPECT_EQ(m.priceCheckIntervalMinutes(), 2);
  // Two test minutes of 1200 ms, so 2400 ms.
  EXPECT_EQ(m.remaining(), 2 * kMinute);
  EXPECT_FALSE(m.loading());
  EXPECT_EQ(m.counts(), (PricingCounts{3, 2, 1}));
}

// The number 0 is raised to the least interval of 1, the text "7" is read as 7, and 7.5 falls back
// to 5 as it is no whole number. Settings without a "pricing" object, a refusal and broken JSON
// give no interval, so the 5 the model starts with stays.
TEST_F(PricingTest, TheIntervalIsReadOnceFromTheSettingsAndFailuresKeepFiveMinutes) {
  const std::pair<Reply, int> cases[] = {
      {FakeHttpService::json(200, Json{{"pricing", Json{{"priceCheckIntervalMinutes", 0}}}}), 1},
      {FakeHttpService::json(200, Json{{"pricing", Json{{"priceCheckIntervalMinutes", "7"}}}}), 7},
      {FakeHttpService::json(200, Json{{"pricing", Json{{"priceCheckIntervalMinutes", 7.5}}}}), 5},
      {FakeHttpService::json(200, Json{{"enabled", true}}), 5},
      {FakeHttpService::text(500, "falhou"), 5},
      {FakeHttpService::text(200, "{", "application/json"), 5},
  };
  for (const auto& [settings, minutes] : cases) {
    app.monitor.route("GET", kSettings, settings);
    app.ui.toasts.clear();
    PricingModel& m = open();
    EXPECT_EQ(m.priceCheckIntervalMinutes(), minutes) << settings.body;
    EXPECT_EQ(m.remaining(), minutes * kMinute) << settings.body;
    // A failed settings load is silent, so even the refusal and the broken JSON must leave no
    // toast.
    EXPECT_TRUE(app.ui.toasts.isEmpty()) << settings.body;
  }
}

TEST_F(PricingTest, TheCountdownFollowsTheClockAndItsExpiryOnlyReloadsTheList) {
  PricingModel& m = open();
  EXPECT_EQ(m.remaining(), 5 * kMinute);
  app.clock.advanceSeconds(2);
  // Five test minutes are 6000 ms; with 2 s gone, 4000 ms remain. The wait is for the next tick,
  // since moving the clock alone does not update the model.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.remaining() == 5 * kMinute - 2s; }, 5000));

  const qsizetype loads = app.monitor.requests("GET", kList).size();
  // At the due time nothing is left, which is below the one second the tick asks for to keep
  // counting, so it re-arms the countdown and reloads.
  app.clock.set(*m.nextCheckAt());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return app.monitor.requests("GET", kList).size() == loads + 1; }, 5000));
  settle();
  EXPECT_EQ(m.nextCheckAt(), app.clock.now().addMSecs((5 * kMinute).count()));
  EXPECT_EQ(m.remaining(), 5 * kMinute);
  // Expiry reads the stored list again; the request that makes the backend fetch prices belongs to
  // searchNow.
  EXPECT_TRUE(app.monitor.requests("POST", kCheckNow).isEmpty());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  // Past due counts as due too: one more reload, not one per missed tick.
  app.clock.advanceSeconds(60);
  // 60 s hold ten intervals of 6 s, yet one reload follows, because the next due time is counted
  // from now and not from the one missed.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return app.monitor.requests("GET", kList).size() == loads + 2; }, 5000));
  // Lets further ticks pass, so that a surplus reload would have had time to show up in the count.
  ASSERT_TRUE(repliesDeliveredAfterTicks(*app.http, app.durations[Dur::CountdownTick]));
  EXPECT_EQ(app.monitor.requests("GET", kList).size(), loads + 2);
}

// The due time moves in two places, resetCountdown and the expiry in updateCountdown. Of the
// actions here, only the accepted search reaches the first, and the clock stays short of the
// second.
TEST_F(PricingTest, OnlyASuccessfulSearchReArmsTheCountdown) {
  PricingModel& m = open();
  const std::pair<const char*, std::function<QCoro::Task<>()>> untouched[] = {
      {"Atualizar", [&]() -> QCoro::Task<> { co_await m.loadItems(); }},
      {"approval", [&]() -> QCoro::Task<> { co_await m.approve(m.items()[0]); }},
      {"filter", [&] { return m.setPricingFilter(PricingFilterLevel::Group, u"20"_s); }},
      {"refused search",
       [&]() -> QCoro::Task<> {
         app.monitor.routeOnce("POST", kCheckNow, FakeHttpService::text(500, "ocupado"));
         co_await m.searchNow();
       }},
  };
  for (const auto& [what, action] : untouched) {
    const std::optional<QDateTime> due = m.nextCheckAt();
    // Moving the clock makes a wrong re-arm visible, as the new due time would be a second later.
    // Four cases and the search after them add up to 5 s of the 6 s interval, so one whole second
    // is left and the countdown does not fall due by itself.
    app.clock.advanceSeconds(1);
    QCoro::waitFor(action());
    EXPECT_EQ(m.nextCheckAt(), due) << what;
  }
  app.clock.advanceSeconds(1);
  QCoro::waitFor(m.searchNow());
  EXPECT_EQ(m.nextCheckAt(), app.clock.now().addMSecs((5 * kMinute).count()));
  EXPECT_EQ(m.remaining(), 5 * kMinute);
  EXPECT_EQ(toastTexts().last(), u"Busca de precos concluida."_s);
}

// Covers the ways a list load can fall short: a refusal with a body, which is trimmed, a refusal
// with none, which gives the status instead, a JSON reply that is no list, and no reply within the
// time-out. Each must leave the old list in place.
TEST_F(PricingTest, AFailedLoadKeepsTheListAndSaysWhyInTheExceptionForm) {
  PricingModel& m = open();
  const QList<qint64> shown = shownIds();
  const struct {
    Reply reply;
    QString text;
    bool outOfTime = false;
  } cases[] = {
      {FakeHttpService::text(500, " Banco indisponivel \n"), u"Exception: Banco indisponivel"_s},
      {FakeHttpService::text(500, ""), u"Exception: HTTP 500"_s},
      {FakeHttpService::json(200, Json{{"items", Json::array()}}),
       u"Exception: Resposta inesperada do monitor."_s},
      {Reply::held(FakeHttpService::json(200, Json::array())),
       u"TimeoutException after 0:00:00.150000: Future not completed"_s, true},
  };
  for (const auto& [reply, text, outOfTime] : cases) {
    // Short only for the reply that never comes: an answer a loaded machine delays past a short
    // time-out would read as the time-out.
    app.durations.set(Dur::TimeoutPriceReturns,
                      outOfTime ? 150ms : Durations::forTests()[Dur::TimeoutPriceReturns]);
    // Good for one request, so the loads after it get the usual reply again.
    app.monitor.routeOnce("GET", kList, reply);
    app.ui.toasts.clear();
    EXPECT_FALSE(QCoro::waitFor(m.loadItems()));
    const QString message = u"Nao foi possivel carregar o Pricing: "_s + text;
    EXPECT_EQ(m.loadError(), message);
    ASSERT_EQ(app.ui.toasts.size(), 1) << text.toStdString();
    EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error);
    EXPECT_EQ(app.ui.toasts[0].message, message);
    EXPECT_EQ(shownIds(), shown);
    // The model stops loading before it looks at the outcome, so a failure cannot leave the screen
    // waiting.
    EXPECT_FALSE(m.loading());
    // Lets go of the reply that the time-out case left held.
    app.monitor.releaseHolds();
  }
  app.durations.set(Dur::TimeoutPriceReturns, Durations::forTests()[Dur::TimeoutPriceReturns]);
  // Without its toast the failure is only recorded; the next load clears it.
  app.monitor.routeOnce("GET", kList, FakeHttpService::text(500, "x"));
  app.ui.toasts.clear();
  EXPECT_FALSE(QCoro::waitFor(m.loadItems(false)));
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  // The one-time refusal is used up, so this load succeeds; loadItems drops the old error before
  // it sends its request.
  EXPECT_TRUE(QCoro::waitFor(m.loadItems()));
  EXPECT_FALSE(m.loadError().has_value());
}

// After a reload the ticks are cut down to the ids still listed, without a look at the status.
// Price 101 stays with a new status and 102 disappears, so {101, 102} becomes {101}.
TEST_F(PricingTest, ATickStaysWhileItsPriceIsListedWhateverItsStatus) {
  PricingModel& m = open();
  m.toggleSelected(101, true);
  m.toggleSelected(102, true);
  EXPECT_EQ(m.selectedCount(), 2);
  Json prices = app.monitor.priceReturns();
  prices[0]["status"] = "approved_manual";  // 101
  prices.erase(prices.begin() + 1);         // 102
  app.monitor.setPriceReturns(prices);
  ASSERT_TRUE(QCoro::waitFor(m.loadItems()));
  EXPECT_EQ(m.selectedIds(), (QSet<qint64>{101}));
  // Kept, but no longer counted: only prices awaiting review count as selected.
  EXPECT_EQ(m.selectedCount(), 0);
}

TEST_F(PricingTest, TheHeaderTickSelectsEveryAwaitingPriceAndNothingElse) {
  PricingModel& m = open();
  EXPECT_FALSE(m.allVisibleSelected());
  m.toggleAllVisible(true);
  // These are the three prices awaiting review in the test data; the applied and approved ones are
  // passed over.
  EXPECT_EQ(m.selectedIds(), (QSet<qint64>{101, 102, 105}));
  EXPECT_TRUE(m.allVisibleSelected());
  m.toggleSelected(102, false);
  EXPECT_FALSE(m.allVisibleSelected());
  m.toggleAllVisible(false);
  EXPECT_TRUE(m.selectedIds().isEmpty());

  // With nothing awaiting review, ticking it selects nothing and it stays unticked.
  Json prices = app.monitor.priceReturns();
  for (Json& price : prices) price["status"] = "applied_automatic";
  app.monitor.setPriceReturns(prices);
  ASSERT_TRUE(QCoro::waitFor(m.loadItems()));
  m.toggleAllVisible(true);
  EXPECT_TRUE(m.selectedIds().isEmpty());
  // With nothing awaiting, 0 ticked equals 0 awaiting, so the model asks for at least one awaiting
  // price before it says that all are ticked.
  EXPECT_FALSE(m.allVisibleSelected());
}

// Each filter change reloads the options, and loadFilters then checks the choices against what
// came back. The steps build on each other: the choices and options of one are the starting point
// of the next.
TEST_F(PricingTest, AFilterChangeClearsTheTicksAndChoicesTheBackendNoLongerOffers) {
  PricingModel& m = open();
  m.toggleSelected(101, true);
  QCoro::waitFor(m.setPricingFilter(PricingFilterLevel::Group, u"10"_s));
  EXPECT_TRUE(m.selectedIds().isEmpty());
  // Choosing a subgroup leaves the group as it is, whereas choosing a group would clear the
  // subgroup.
  QCoro::waitFor(m.setPricingFilter(PricingFilterLevel::Subgroup, u"101"_s));
  EXPECT_EQ(m.groupId(), u"10"_s);
  EXPECT_EQ(m.subgroupId(), u"101"_s);

  const auto offering = [](Json groups, Json subgroups) {
    return FakeHttpService::json(200, Json{{"groups", groups}, {"subgroups", subgroups}});
  };
  const Json group10 = Json::array({Json{{"id", "10"}, {"description", "Bebidas"}}});
  const Json sub102 = Json::array({Json{{"id", "102"}, {"description", "Aguas"}}});
  // The subgroup vanished: only it goes.
  app.monitor.route("GET", kFilters, offering(group10, sub102));
  // Choosing 101 again is what triggers the reload; the reply now offers 102 alone, so the choice
  // is dropped once it arrives.
  QCoro::waitFor(m.setPricingFilter(PricingFilterLevel::Subgroup, u"101"_s));
  EXPECT_EQ(m.groupId(), u"10"_s);
  EXPECT_EQ(m.subgroupId(), std::nullopt);
  EXPECT_EQ(m.filterOptions().subgroups.size(), 1);
  // The group vanished: both go.
  QCoro::waitFor(m.setPricingFilter(PricingFilterLevel::Subgroup, u"102"_s));
  // Subgroup 102 is still on offer, so its loss below comes from the group's disappearance and not
  // from its own check.
  app.monitor.route("GET", kFilters, offering(Json::array(), sub102));
  QCoro::waitFor(m.setPricingFilter(PricingFilterLevel::Subgroup, u"102"_s));
  EXPECT_EQ(m.groupId(), std::nullopt);
  EXPECT_EQ(m.subgroupId(), std::nullopt);
  // A refused options reply changes nothing.
  app.monitor.route("GET", kFilters, FakeHttpService::text(500, "x"));
  QCoro::waitFor(m.setPricingFilter(PricingFilterLevel::Group, u"20"_s));
  // Group 20 is not among the options held, but a refused reply ends loadFilters before the check,
  // so the choice stands.
  EXPECT_EQ(m.groupId(), u"20"_s);
  // Still the empty group list from the last reply that was accepted.
  EXPECT_TRUE(m.filterOptions().groups.isEmpty());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(PricingTest, ApprovingOnePriceReloadsThenSaysSoAndRunsOncePerId) {
  PricingModel& m = open();
  const PricingPriceReturn first = m.items()[0];
  app.monitor.routeOnce("POST", approvePath(101),
                        Reply::held(FakeHttpService::json(200, Json{{"id", 101}})));
  // A QCoro task runs at once up to its first real wait, so the id is already marked when the call
  // returns.
  auto running = m.approve(first);
  EXPECT_EQ(m.approvingIds(), (QSet<qint64>{101}));
  ASSERT_TRUE(app.monitor.waitForRequest("POST", approvePath(101)));
  // A second press while the first runs sends nothing.
  QCoro::waitFor(m.approve(first));
  // The second call found the id in the approving set and ended before sending anything.
  EXPECT_EQ(app.monitor.requests("POST", approvePath(101)).size(), 1);
  const qsizetype loads = app.monitor.requests("GET", kList).size();
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(running));
  // The one extra list request is the reload that follows an accepted approval.
  EXPECT_EQ(app.monitor.requests("GET", kList).size(), loads + 1);
  EXPECT_TRUE(m.approvingIds().isEmpty());
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Success);
  EXPECT_EQ(app.ui.toasts[0].message, u"Preco aprovado e aplicado na filial."_s);

  // Also said when the reload fails, after that failure's own toast.
  app.ui.toasts.clear();
  app.monitor.routeOnce("GET", kList, FakeHttpService::text(500, "grade"));
  QCoro::waitFor(m.approve(m.items()[1]));
  // The order follows the code: loadItems shows its own failure while approve waits for it, and
  // the approval is announced afterwards.
  EXPECT_EQ(toastTexts(), (QStringList{u"Nao foi possivel carregar o Pricing: Exception: grade"_s,
                                       u"Preco aprovado e aplicado na filial."_s}));

  // A refusal: its body after the prefix, nothing reloaded.
  app.ui.toasts.clear();
  const qsizetype before = app.monitor.requests("GET", kList).size();
  QCoro::waitFor(m.approve(m.items()[2]));  // applied already: the fake refuses it
  EXPECT_EQ(toastTexts(), (QStringList{u"Nao foi possivel aprovar o preco: Exception: Preco nao "
                                       u"aguarda revisao."_s}));
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error);
  // A refusal skips the reload, as nothing has changed on the backend's side.
  EXPECT_EQ(app.monitor.requests("GET", kList).size(), before);
  EXPECT_TRUE(m.approvingIds().isEmpty());
}

// The toast's numbers come from the reply when it is an object and from the number of ids sent
// when it is other JSON, so the array reply reports 3. A partial outcome still counts as an answer
// and clears the ticks; an empty body and a refusal are failures and keep them.
TEST_F(PricingTest, TheBulkApprovalReadsItsReplyAndKeepsTheTicksWhenItFails) {
  struct Case {
    const char* what;
    std::optional<Reply> reply;  // none: the fake's own
    ToastKind kind;
    QString toast;
    bool ticksCleared;
  } const cases[] = {
      {"default", std::nullopt, ToastKind::Success, u"3 preco(s) aprovado(s)."_s, true},
      {"array", FakeHttpService::json(200, Json::array({1})), ToastKind::Success,
       u"3 preco(s) aprovado(s)."_s, true},
      {"partial", FakeHttpService::json(200, Json{{"approved", 2}, {"failed", 1}}),
       ToastKind::Error, u"2 aprovado(s), 1 com pendencia."_s, true},
      {"empty", FakeHttpService::text(200, ""), ToastKind::Error,
       u"Nao foi possivel aprovar os selecionados: FormatException: "_s, false},
      {"refused", FakeHttpService::text(500, "lote recusado"), ToastKind::Error,
       u"Nao foi possivel aprovar os selecionados: Exception: lote recusado"_s, false},
  };
  for (const Case& c : cases) {
    // Drops the routes set by the case before, so that each case starts from the fake's own
    // replies.
    app.monitor.clearRoutes();
    PricingModel& m = open();
    m.toggleAllVisible(true);
    const QSet<qint64> ticked = m.selectedIds();
    const qsizetype sent = app.monitor.requests("POST", kBulk).size();
    if (c.reply) app.monitor.routeOnce("POST", kBulk, Reply::held(*c.reply));
    app.ui.toasts.clear();
    auto running = m.approveSelected();
    EXPECT_TRUE(m.approvingSelected()) << c.what;
    // Every ticked price awaits review here, so the ids marked as approving are the same set as
    // the ticks.
    EXPECT_EQ(m.approvingIds(), ticked) << c.what;
    // A second press while it runs sends nothing more.
    QCoro::waitFor(m.approveSelected());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app.monitor.requests("POST", kBulk).size() == sent + 1; }, 10000));
    app.monitor.releaseHolds();
    QCoro::waitFor(std::move(running));
    ASSERT_EQ(app.ui.toasts.size(), 1) << c.what;
    EXPECT_EQ(app.ui.toasts[0].kind, c.kind) << c.what;
    // Only the start is compared, because the wording after "FormatException: " is not part of
    // what this test fixes.
    EXPECT_TRUE(app.ui.toasts[0].message.startsWith(c.toast))
        << c.what << ": " << app.ui.toasts[0].message.toStdString();
    EXPECT_EQ(m.selectedIds().isEmpty(), c.ticksCleared) << c.what;
    EXPECT_FALSE(m.approvingSelected());
    EXPECT_TRUE(m.approvingIds().isEmpty());
    EXPECT_EQ(app.monitor.requests("POST", kBulk).size(), sent + 1) << c.what;
  }
}

TEST_F(PricingTest, NothingTickedSendsNoBulkApproval) {
  PricingModel& m = open();
  // The tick itself is accepted, but approveSelected filters by status, ends up with no ids and
  // returns before it sets its busy mark.
  m.toggleSelected(103, true);  // applied: not approvable
  QCoro::waitFor(m.approveSelected());
  EXPECT_TRUE(app.monitor.requests("POST", kBulk).isEmpty());
  EXPECT_FALSE(m.approvingSelected());
}

// The first call sets the searching mark before it waits, so the second returns at once and adds
// neither a request nor a toast.
TEST_F(PricingTest, TwoQuickSearchesSendOneRequest) {
  PricingModel& m = open();
  app.monitor.routeOnce("POST", kCheckNow, Reply::held(FakeHttpService::json(200, Json::object())));
  auto first = m.searchNow();
  auto second = m.searchNow();
  EXPECT_TRUE(m.searching());
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kCheckNow));
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(first));
  QCoro::waitFor(std::move(second));
  EXPECT_EQ(app.monitor.requests("POST", kCheckNow).size(), 1);
  EXPECT_FALSE(m.searching());
  EXPECT_EQ(toastTexts(), (QStringList{u"Busca de precos concluida."_s}));
}

TEST_F(PricingTest, AFailedSearchSaysWhyOnceAndLeavesTheCountdown) {
  PricingModel& m = open();
  // The time-out is short only for the search that never answers: an answer a loaded machine
  // delays past a short time-out would read as the time-out.
  const std::pair<std::function<void()>, QString> cases[] = {
      {[&] { app.monitor.routeOnce("POST", kCheckNow, FakeHttpService::text(502, "Brivex fora")); },
       u"Exception: Brivex fora"_s},
      {[&] {
         app.durations.set(Dur::TimeoutPriceCheck, 150ms);
         app.monitor.routeOnce("POST", kCheckNow, Reply::held(FakeHttpService::json(200, {})));
       },
       u"TimeoutException after 0:00:00.150000: Future not completed"_s},
      // The search went through but the list did not come: the load's own text, no toast of its
      // own.
      {[&] { app.monitor.routeOnce("GET", kList, FakeHttpService::text(500, "grade")); },
       u"Exception: Nao foi possivel carregar o Pricing: Exception: grade"_s},
  };
  for (const auto& [script, text] : cases) {
    // Puts back the usual time-out, which the second case shortens and the third must not inherit.
    app.durations.set(Dur::TimeoutPriceCheck, Durations::forTests()[Dur::TimeoutPriceCheck]);
    script();
    const std::optional<QDateTime> due = m.nextCheckAt();
    // Three cases move the clock 3 s in all, less than the 6 s interval, so no automatic reload
    // gets in and the due time can change only through a wrong re-arm.
    app.clock.advanceSeconds(1);
    app.ui.toasts.clear();
    QCoro::waitFor(m.searchNow());
    ASSERT_EQ(app.ui.toasts.size(), 1) << text.toStdString();
    EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error);
    // For the failed reload the text is nested: the load's recorded error gets "Exception: " in
    // front of it and then the search's own prefix.
    EXPECT_EQ(app.ui.toasts[0].message, u"Nao foi possivel buscar os precos: "_s + text);
    EXPECT_EQ(m.nextCheckAt(), due);
    EXPECT_FALSE(m.searching());
    app.monitor.releaseHolds();
  }
}

// Leaving the screen does not cancel a request that is under way. The reply still arrives and
// wakes the flow, which must then end at its life guard without a toast, a reload or a change
// signal.
TEST_F(PricingTest, LeavingWhileABulkApprovalOrASearchIsHeldDropsTheReply) {
  const std::pair<const char*, const char*> held[] = {{"POST", kBulk}, {"POST", kCheckNow}};
  for (const auto& [method, path] : held) {
    PricingModel& m = open();
    m.toggleAllVisible(true);
    app.monitor.routeOnce(method, path, Reply::held(FakeHttpService::json(200, Json::object())));
    const qsizetype sent = app.monitor.requests(method, path).size();
    // Wrapping the path in a QByteArray compares the text and not the pointer.
    auto running = QByteArray(path) == kBulk ? m.approveSelected() : m.searchNow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app.monitor.requests(method, path).size() == sent + 1; }, 10000));
    const qsizetype loads = app.monitor.requests("GET", kList).size();
    app.ui.toasts.clear();

    m.markLeft();
    // The timer is stopped by the next tick that finds the screen left, so this takes a moment.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.countdownRunning(); }, 5000)) << path;
    // Attached after the countdown has stopped, so a signal counted here could come only from the
    // flow being released.
    QSignalSpy changes(&m, &StatePart::changed);
    app.monitor.releaseHolds();
    QCoro::waitFor(std::move(running));
    ASSERT_TRUE(repliesDelivered(*app.http)) << path;
    EXPECT_TRUE(app.ui.toasts.isEmpty()) << path;
    EXPECT_EQ(changes.count(), 0) << path;
    EXPECT_EQ(app.monitor.requests("GET", kList).size(), loads) << path;
    // Still as it was when the screen went.
    EXPECT_EQ(m.selectedIds().size(), 3) << path;
  }
}
