#include <QSignalSpy>
#include <bit>

#include "app/state/settings/icms_texts.h"
#include "app/state/settings/settings_document.h"
#include "app/state/tests/state_fixture.h"
#include "tests/support/app/later_ticks.h"

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;

TEST_F(StateTest, FirstStartShowsLoadingThenAsksForTheLogin) {
  app.monitor.route("GET", "/api/monitor/settings/current",
                    Reply::held(FakeHttpService::json(200, Json::object())));
  IntegrationMonitorState& s = start();

  // What the first frame sees: the load is running, every field at its initial value.
  EXPECT_TRUE(s.session().validatingTrelmo());
  EXPECT_EQ(s.session().trelmoMessage(), u"Carregando configuracao salva..."_s);
  EXPECT_FALSE(s.session().trelmoValidated());
  EXPECT_FALSE(s.navigation().settingsDismissed());
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Products);
  EXPECT_TRUE(s.branchDirectory().branches().isEmpty());
  EXPECT_EQ(s.settingsForm().webhookText().text(), QString());
  EXPECT_EQ(s.settingsForm().pollingText().text(), u"5"_s);
  EXPECT_EQ(s.settingsForm().send0200Time1Text().text(), u"08:00"_s);
  EXPECT_EQ(s.settingsForm().send0200Time2Text().text(), u"18:00"_s);
  EXPECT_EQ(s.settingsForm().pricingIntervalText().text(), u"20"_s);
  EXPECT_EQ(s.settingsForm().fiscalEntryIntervalText().text(), u"30"_s);
  EXPECT_EQ(s.settingsForm().fiscalEntryPageSizeText().text(), u"100"_s);
  EXPECT_EQ(s.settingsForm().icmsCfopRulesText().text(), defaultIcmsCfopRulesText());
  EXPECT_EQ(s.settingsForm().icmsCstCsosnMappingsText().text(), defaultIcmsCstCsosnMappingsText());
  EXPECT_EQ(s.settingsForm().lc224InclusionText().text(), QString());
  EXPECT_EQ(s.settingsForm().pricingBaseUrlText().text(), defaultBrivexBaseUrl());
  EXPECT_EQ(s.settingsForm().pricingPriceCheckIntervalText().text(), u"5"_s);
  EXPECT_EQ(s.settingsForm().trelmoUserText().text(), QString());
  EXPECT_EQ(s.settingsForm().trelmoPasswordText().text(), QString());
  EXPECT_EQ(s.lc224().lc224Filter(), u"all"_s);
  EXPECT_EQ(s.activity().lockStatus().message, u"Status do lock ainda nao carregado."_s);

  // The countdown is armed silently and the sync runs; the first activity sync waits for the
  // event loop, after the settings load went out, and the next ones follow on their timer.
  EXPECT_EQ(s.activity().returnCheckRemaining(), app.durations[Dur::CountdownMinute] * 5);
  EXPECT_TRUE(app.monitor.requests("GET", "/api/monitor/activity/brivex").isEmpty());
  ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/settings/current"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return app.monitor.requests("GET", "/api/monitor/activity/brivex").size() >= 3; },
      10000));
  EXPECT_TRUE(countdownTicks());
  EXPECT_TRUE(s.session().validatingTrelmo());

  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.session().validatingTrelmo(); }, 10000));
  EXPECT_EQ(s.session().trelmoMessage(), u"Informe usuario e senha do Trelmo."_s);
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Settings);
  EXPECT_TRUE(app.monitor.requests("POST", "/api/monitor/bootstrap/validate").isEmpty());
}

TEST_F(StateTest, StoredLoginIsValidatedAndTheBackendBranchesArrive) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  app.preferences.values.insert(u"settings_dismissed"_s, true);
  storeLogin(u"operador"_s, u"senha"_s);
  IntegrationMonitorState& s = start();
  EXPECT_TRUE(s.navigation().settingsDismissed());
  EXPECT_EQ(s.settingsForm().trelmoPasswordText().text(), u"senha"_s);

  ASSERT_TRUE(QTest::qWaitFor([&] { return s.session().trelmoValidated(); }, 10000));
  EXPECT_EQ(s.session().trelmoMessage(), u"Trelmo conectado."_s);
  ASSERT_EQ(s.branchDirectory().branches().size(), 3);
  EXPECT_EQ(s.settingsForm().pollingText().text(), u"15"_s);
  EXPECT_EQ(s.settingsForm().branchTexts(BranchField::Name).value(u"2"_s)->text(),
            u"Filial Norte"_s);
  EXPECT_EQ(s.settingsForm().branchEnabled().value(u"3"_s), false);
  // The validation sent the login it found; the pending rules followed the full success.
  const auto validation = app.monitor.requests("POST", "/api/monitor/bootstrap/validate");
  ASSERT_EQ(validation.size(), 1);
  EXPECT_EQ(
      validation[0].body,
      QByteArray(R"({"host":"","port":0,"database":"","user":"operador","password":"senha"})"));
  ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/fiscal-rules/pending-cfop"));
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Products);
}

TEST_F(StateTest, BranchTextsOfRemovedBranchesStayUntilTheStateGoes) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  IntegrationMonitorState& s = startSettled();
  ASSERT_EQ(s.branchDirectory().branches().size(), 3);
  TextModel* removed = s.settingsForm().branchTexts(BranchField::Token).value(u"3"_s);
  ASSERT_TRUE(removed);

  Json settings = app.monitor.settings();
  settings["branches"].erase(2);
  app.monitor.setSettings(settings);
  ASSERT_TRUE(QCoro::waitFor(s.loadSettingsFromBackend()));
  EXPECT_EQ(s.branchDirectory().branches().size(), 2);
  EXPECT_EQ(s.settingsForm().branchTexts(BranchField::Token).value(u"3"_s), removed);
  for (std::size_t field = 0; field < kBranchFieldCount; ++field)
    EXPECT_EQ(s.settingsForm().branchTexts(BranchField(field)).size(), 3) << field;

  QSignalSpy gone(removed, &QObject::destroyed);
  s.dispose();
  EXPECT_TRUE(gone.isEmpty());
  state.reset();
  EXPECT_EQ(gone.size(), 1);
}

TEST_F(StateTest, DisposalStopsTheTimersAndTheTextModelsGoWithTheStateInOrder) {
  IntegrationMonitorState& s = startSettled();
  QStringList released;
  const auto watch = [&](TextModel& text, QString name) {
    QObject::connect(&text, &QObject::destroyed, [&released, name] { released << name; });
  };
  watch(s.settingsForm().webhookText(), u"webhook"_s);
  watch(s.settingsForm().pricingPriceCheckIntervalText(), u"price check"_s);
  watch(s.settingsForm().trelmoUserText(), u"user"_s);
  watch(s.settingsForm().trelmoPasswordText(), u"password"_s);
  watch(s.settingsForm().branchText(BranchField::District, u"x"_s), u"branch"_s);
  const auto remaining = s.activity().returnCheckRemaining();
  // The first sync goes out at the next turn of the event loop after the start.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/activity/brivex"));

  s.dispose();
  EXPECT_FALSE(s.alive());
  // A sync still on its way is counted once answered, or it would count as one after disposal.
  ASSERT_TRUE(repliesDelivered(*app.http));
  // No timer runs any more: neither the sync nor the countdown.
  const auto syncs = app.monitor.requests("GET", "/api/monitor/activity/brivex").size();
  app.clock.advanceSeconds(5);
  // The sync's period is the longer: the countdown's timer would have ticked too.
  ASSERT_TRUE(repliesDeliveredAfterTicks(*app.http, app.durations[Dur::ActivitySyncPeriod]));
  EXPECT_EQ(app.monitor.requests("GET", "/api/monitor/activity/brivex").size(), syncs);
  EXPECT_EQ(s.activity().returnCheckRemaining(), remaining);
  // A screen may still hold a text model until the window is gone: they live on with the state.
  EXPECT_TRUE(released.isEmpty());
  state.reset();
  EXPECT_EQ(released,
            (QStringList{u"webhook"_s, u"price check"_s, u"user"_s, u"password"_s, u"branch"_s}));
}

TEST_F(StateTest, ARequestHeldAtCloseIsAbandonedCleanly) {
  app.monitor.route("GET", "/api/monitor/settings/current",
                    Reply::held(FakeHttpService::json(200, Json::object())));
  start();
  ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/settings/current"));

  // The window closes: the state goes first, then the HTTP layer aborts what is in flight and
  // the waiting flow resumes, finds the state gone and ends.
  state->dispose();
  state.reset();
  app.http.reset();
  QCoreApplication::processEvents();
  app.monitor.releaseHolds();
  SUCCEED();
}

TEST_F(StateTest, ChangesNameTheGroupsTheyTouched) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  IntegrationMonitorState& s = startSettled();
  // The pending rules follow the validation; let them arrive first.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/fiscal-rules/pending-cfop"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.cfopRules().loadingCfopPendingRules(); }, 5000));
  QList<StateGroups> seen;
  QObject::connect(&s, &IntegrationMonitorState::changed,
                   [&seen](StateGroups groups) { seen << groups; });
  int ticks = 0;
  QObject::connect(&s.activity(), &StatePart::changed, [&ticks] { ++ticks; });

  // Countdown ticks reach the activity's listener (the top bar's pill) and not the body's.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
  EXPECT_TRUE(seen.isEmpty());

  ASSERT_TRUE(QCoro::waitFor(s.loadSettingsFromBackend()));
  // Each part announces its own change, named by its group alone: the load touched the form
  // and the branches.
  StateGroups touched;
  for (const StateGroups groups : std::as_const(seen)) {
    EXPECT_EQ(std::popcount(unsigned(groups.toInt())), 1) << groups.toInt();
    touched |= groups;
  }
  EXPECT_TRUE(touched.testFlag(StateGroup::SettingsForm));
  EXPECT_TRUE(touched.testFlag(StateGroup::Branches));
}

TEST_F(StateTest, ABackendThatDoesNotAnswerAtStartOpensTheSettingsWithTheReason) {
  storeLogin(u"operador"_s, u"senha"_s);
  app.durations.set(Dur::TimeoutSettingsCurrent, std::chrono::milliseconds(150));
  app.durations.set(Dur::TimeoutBootstrapValidate, std::chrono::milliseconds(150));
  app.monitor.route("GET", "/api/monitor/settings/current",
                    Reply::held(FakeHttpService::json(200, Json::object())));
  app.monitor.route("POST", "/api/monitor/bootstrap/validate",
                    Reply::held(FakeHttpService::json(200, Json::object())));
  IntegrationMonitorState& s = startSettled();
  app.monitor.releaseHolds();

  // The load failed silently; the validation's time-out is what the operator reads.
  EXPECT_FALSE(s.session().trelmoValidated());
  EXPECT_TRUE(
      s.session().trelmoMessage().startsWith(u"Nao foi possivel conectar ao Trelmo dentro"_s))
      << s.session().trelmoMessage().toStdString();
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Settings);
  EXPECT_EQ(s.settingsForm().trelmoUserText().text(), u"operador"_s);
}
