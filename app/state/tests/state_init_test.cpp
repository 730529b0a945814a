#include <QSignalSpy>

#include "app/features/settings/model/icms_texts.h"
#include "app/state/settings/settings_document.h"
#include "app/state/tests/state_fixture.h"

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;

TEST_F(StateTest, FirstStartShowsLoadingThenAsksForTheLogin) {
  app.monitor.route("GET", "/api/monitor/settings/current",
                    Reply::held(FakeHttpService::json(200, Json::object())));
  IntegrationMonitorState& s = start();

  // What the first frame sees: the load is running, every field at its initial value.
  EXPECT_TRUE(s.validatingTrelmo());
  EXPECT_EQ(s.trelmoMessage(), u"Carregando configuracao salva..."_s);
  EXPECT_FALSE(s.trelmoValidated());
  EXPECT_FALSE(s.settingsDismissed());
  EXPECT_EQ(s.currentView(), MonitorView::Products);
  EXPECT_TRUE(s.branches().isEmpty());
  EXPECT_EQ(s.webhookController().text(), QString());
  EXPECT_EQ(s.pollingController().text(), u"5"_s);
  EXPECT_EQ(s.send0200Time1Controller().text(), u"08:00"_s);
  EXPECT_EQ(s.send0200Time2Controller().text(), u"18:00"_s);
  EXPECT_EQ(s.pricingIntervalController().text(), u"20"_s);
  EXPECT_EQ(s.fiscalEntryIntervalController().text(), u"30"_s);
  EXPECT_EQ(s.fiscalEntryPageSizeController().text(), u"100"_s);
  EXPECT_EQ(s.icmsCfopRulesController().text(), defaultIcmsCfopRulesText());
  EXPECT_EQ(s.icmsCstCsosnMappingsController().text(), defaultIcmsCstCsosnMappingsText());
  EXPECT_EQ(s.lc224InclusionController().text(), QString());
  EXPECT_EQ(s.pricingBaseUrlController().text(), defaultBrivexBaseUrl());
  EXPECT_EQ(s.pricingPriceCheckIntervalController().text(), u"5"_s);
  EXPECT_EQ(s.trelmoUserController().text(), QString());
  EXPECT_EQ(s.trelmoPasswordController().text(), QString());
  EXPECT_EQ(s.lc224Filter(), u"all"_s);
  EXPECT_EQ(s.lockStatus().message, u"Status do lock ainda nao carregado."_s);

  // The countdown is armed silently and the sync timer runs; the first activity sync waits for
  // the event loop, after the settings load went out.
  EXPECT_TRUE(s.returnCheckCountdownTimer().isActive());
  EXPECT_TRUE(s.activitySyncTimer().isActive());
  EXPECT_EQ(s.returnCheckRemaining(), app.durations[Dur::CountdownMinute] * 5);
  EXPECT_FALSE(s.syncingActivity());
  ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/settings/current"));
  ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/activity/brivex"));
  EXPECT_TRUE(s.validatingTrelmo());

  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.validatingTrelmo(); }, 10000));
  EXPECT_EQ(s.trelmoMessage(), u"Informe usuario e senha do Trelmo."_s);
  EXPECT_EQ(s.currentView(), MonitorView::Settings);
  EXPECT_TRUE(app.monitor.requests("POST", "/api/monitor/bootstrap/validate").isEmpty());
}

TEST_F(StateTest, StoredLoginIsValidatedAndTheBackendBranchesArrive) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  app.preferences.values.insert(u"settings_dismissed"_s, true);
  storeLogin(u"operador"_s, u"senha"_s);
  IntegrationMonitorState& s = start();
  EXPECT_TRUE(s.settingsDismissed());
  EXPECT_EQ(s.trelmoPasswordController().text(), u"senha"_s);

  ASSERT_TRUE(QTest::qWaitFor([&] { return s.trelmoValidated(); }, 10000));
  EXPECT_EQ(s.trelmoMessage(), u"Trelmo conectado."_s);
  ASSERT_EQ(s.branches().size(), 3);
  EXPECT_EQ(s.pollingController().text(), u"15"_s);
  EXPECT_EQ(s.branchControllers(BranchField::Name).value(u"2"_s)->text(), u"Filial Norte"_s);
  EXPECT_EQ(s.branchEnabled().value(u"3"_s), false);
  // The validation sent the login it found; the pending rules followed the full success.
  const auto validation = app.monitor.requests("POST", "/api/monitor/bootstrap/validate");
  ASSERT_EQ(validation.size(), 1);
  EXPECT_EQ(
      validation[0].body,
      QByteArray(R"({"host":"","port":0,"database":"","user":"operador","password":"senha"})"));
  ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/fiscal-rules/pending-cfop"));
  EXPECT_EQ(s.currentView(), MonitorView::Products);
}

TEST_F(StateTest, SyncKeepsAnEditThatMatchesAndResetsOneThatDiffers) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  IntegrationMonitorState& s = startSettled();
  ASSERT_EQ(s.branches().size(), 3);

  TextModel& name = s.branchController(BranchField::Name, u"1"_s);
  name.edit(u"Matriz Centro"_s, 3);  // same text, cursor mid-word
  TextModel& city = s.branchController(BranchField::City, u"1"_s);
  city.edit(u"Sao Pa"_s, 6);  // an unsaved edit
  QSignalSpy nameChanges(&name, &TextModel::changed);

  s.syncControllers();
  EXPECT_EQ(name.cursor(), 3);
  EXPECT_TRUE(nameChanges.isEmpty());
  EXPECT_EQ(city.text(), s.branches()[0].city);
  EXPECT_EQ(city.cursor(), int(city.text().size()));
}

TEST_F(StateTest, ControllersOfRemovedBranchesStayUntilDisposal) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  IntegrationMonitorState& s = startSettled();
  ASSERT_EQ(s.branches().size(), 3);
  TextModel* removed = s.branchControllers(BranchField::Token).value(u"3"_s);
  ASSERT_TRUE(removed);

  Json settings = app.monitor.settings();
  settings["branches"].erase(2);
  app.monitor.setSettings(settings);
  ASSERT_TRUE(QCoro::waitFor(s.loadSettingsFromBackend()));
  EXPECT_EQ(s.branches().size(), 2);
  EXPECT_EQ(s.branchControllers(BranchField::Token).value(u"3"_s), removed);
  for (std::size_t field = 0; field < kBranchFieldCount; ++field)
    EXPECT_EQ(s.branchControllers(BranchField(field)).size(), 3) << field;

  QSignalSpy gone(removed, &QObject::destroyed);
  s.dispose();
  EXPECT_EQ(gone.size(), 1);
  EXPECT_TRUE(s.branchControllers(BranchField::Token).isEmpty());
  EXPECT_TRUE(s.branchEnabled().isEmpty());
}

TEST_F(StateTest, DisposalStopsTimersAndReleasesControllersInOrder) {
  IntegrationMonitorState& s = startSettled();
  QStringList released;
  const auto watch = [&](TextModel& controller, QString name) {
    QObject::connect(&controller, &QObject::destroyed, [&released, name] { released << name; });
  };
  watch(s.webhookController(), u"webhook"_s);
  watch(s.pricingPriceCheckIntervalController(), u"price check"_s);
  watch(s.trelmoUserController(), u"user"_s);
  watch(s.trelmoPasswordController(), u"password"_s);
  watch(s.branchController(BranchField::District, u"x"_s), u"branch"_s);

  s.dispose();
  EXPECT_EQ(released,
            (QStringList{u"webhook"_s, u"price check"_s, u"user"_s, u"password"_s, u"branch"_s}));
  for (const QTimer* timer :
       {&s.returnCheckCountdownTimer(), &s.activityClearTimer(), &s.activityElapsedTimer(),
        &s.activityProgressTimer(), &s.activitySyncTimer()})
    EXPECT_FALSE(timer->isActive());
  EXPECT_FALSE(s.alive());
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
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.loadingCfopPendingRules(); }, 5000));
  QList<StateGroups> seen;
  QObject::connect(&s, &IntegrationMonitorState::changed,
                   [&seen](StateGroups groups) { seen << groups; });

  // Countdown ticks repaint the top bar's pill only.
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 2; }, 5000));
  for (const StateGroups groups : std::as_const(seen)) EXPECT_EQ(groups, StateGroup::Activity);

  seen.clear();
  ASSERT_TRUE(QCoro::waitFor(s.loadSettingsFromBackend()));
  bool sawSettings = false;
  for (const StateGroups groups : std::as_const(seen)) {
    if (groups.testFlag(StateGroup::SettingsForm)) {
      sawSettings = true;
      EXPECT_TRUE(groups.testFlag(StateGroup::Branches));
      EXPECT_FALSE(groups.testFlag(StateGroup::Activity));
    }
  }
  EXPECT_TRUE(sawSettings);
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
  EXPECT_FALSE(s.trelmoValidated());
  EXPECT_TRUE(s.trelmoMessage().startsWith(u"Nao foi possivel conectar ao Trelmo dentro"_s))
      << s.trelmoMessage().toStdString();
  EXPECT_EQ(s.currentView(), MonitorView::Settings);
  EXPECT_EQ(s.trelmoUserController().text(), u"operador"_s);
}
