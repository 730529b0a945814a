/*
 * Drives the navigation, the settings form and the activity of a freshly started state directly,
 * mostly without any server reply in play. The view, the stored dismissal and the incomplete setup
 * together decide what bodyChoice gives, either the gate or a view. The other tests check that a
 * setter or a tap changes its own value and nothing beside it.
 */
#include <QSignalSpy>

#include "app/state/tests/state_fixture.h"

// The shell's view changes, the closing of the settings, the editing unlock and the setters.

using namespace Qt::StringLiterals;

TEST_F(StateTest, ClosingTheSettingsDismissesTheGateForGood) {
  IntegrationMonitorState& s = startSettled();
  s.navigation().selectView(MonitorView::Products);
  // With the setup incomplete, the gate stands in front of Products but not in front of Settings,
  // where the setup is completed.
  ASSERT_TRUE(s.bodyChoice().gate);
  s.navigation().selectView(MonitorView::Settings);
  EXPECT_EQ(s.bodyChoice(), (BodyChoice{false, MonitorView::Settings}));

  QCoro::waitFor(s.navigation().closeSettings());
  EXPECT_TRUE(s.navigation().settingsDismissed());
  EXPECT_EQ(app.preferences.values.value(u"settings_dismissed"_s), QVariant(true));
  // Closing from the settings view itself has to lead somewhere else, and that is Products.
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Products);
  // Setup is still incomplete, yet the screen shows.
  EXPECT_TRUE(s.session().hasStartupSetupIssues());
  EXPECT_EQ(s.bodyChoice(), (BodyChoice{false, MonitorView::Products}));
}

// Only the settings view is left on closing. From Events the dismissal is recorded just the same,
// but the view stays.
TEST_F(StateTest, ClosingTheSettingsFromAnotherViewKeepsIt) {
  IntegrationMonitorState& s = startSettled();
  s.navigation().selectView(MonitorView::Events);
  QCoro::waitFor(s.navigation().closeSettings());
  EXPECT_TRUE(s.navigation().settingsDismissed());
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Events);
}

TEST_F(StateTest, AFailedDismissalWriteChangesNothing) {
  IntegrationMonitorState& s = startSettled();
  // When the preference cannot be stored, neither the flag nor the view may move, so the session
  // does not claim a dismissal that would be gone at the next start.
  app.preferences.failWrites = true;
  QCoro::waitFor(s.navigation().closeSettings());
  EXPECT_FALSE(s.navigation().settingsDismissed());
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Settings);
}

TEST_F(StateTest, TapsOnTheVersionUnlockEditingOnce) {
  IntegrationMonitorState& s = startSettled();
  // Taps 1 to 6 must neither unlock nor show a toast; the seventh, after the loop, does both.
  for (int tap = 1; tap < 7; ++tap) {
    s.navigation().handleVersionTap();
    EXPECT_FALSE(s.navigation().editingUnlocked());
    // However far apart: the count has no time window.
    app.clock.advanceSeconds(3600);
  }
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  s.navigation().handleVersionTap();
  EXPECT_TRUE(s.navigation().editingUnlocked());
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Info);
  EXPECT_EQ(app.ui.toasts[0].message, u"Dados liberados para alteracao nesta sessao."_s);
  EXPECT_EQ(app.ui.toasts[0].title, u"Alteracao liberada"_s);
  // Taps 8 and 9 come after the unlock and must not announce it again.
  s.navigation().handleVersionTap();
  s.navigation().handleVersionTap();
  EXPECT_EQ(app.ui.toasts.size(), 1);
}

TEST_F(StateTest, SettersStoreTheirValuesAndTheFilterDropsThePreview) {
  IntegrationMonitorState& s = startSettled();
  const SettingFlag flags[] = {
      SettingFlag::FiscalDocumentsEnabled,      SettingFlag::SkipFiscalDocumentsWithoutAccessKey,
      SettingFlag::ApplyReleasedProductPrices,  SettingFlag::RequireProductPriceApproval,
      SettingFlag::StoreInTrelmoManifestTables, SettingFlag::ApplyTaxCorrectionsToItems,
      SettingFlag::FiscalEntryEnabled,          SettingFlag::FiscalEntryAutomaticMode};
  for (SettingFlag flag : flags) s.settingsForm().setFlag(flag, true);
  EXPECT_TRUE(s.settingsForm().flag(SettingFlag::FiscalDocumentsEnabled) &&
              s.settingsForm().flag(SettingFlag::SkipFiscalDocumentsWithoutAccessKey) &&
              s.settingsForm().flag(SettingFlag::ApplyReleasedProductPrices) &&
              s.settingsForm().flag(SettingFlag::RequireProductPriceApproval) &&
              s.settingsForm().flag(SettingFlag::StoreInTrelmoManifestTables) &&
              s.settingsForm().flag(SettingFlag::ApplyTaxCorrectionsToItems) &&
              s.settingsForm().flag(SettingFlag::FiscalEntryEnabled) &&
              s.settingsForm().flag(SettingFlag::FiscalEntryAutomaticMode));
  // The flags are independent: switching the fiscal entry off leaves its automatic mode as it was.
  s.settingsForm().setFlag(SettingFlag::FiscalEntryEnabled, false);
  EXPECT_FALSE(s.settingsForm().flag(SettingFlag::FiscalEntryEnabled));
  EXPECT_TRUE(s.settingsForm().flag(SettingFlag::FiscalEntryAutomaticMode));
  // Setting a flag changes the form alone; nothing is sent until a save is asked for.
  EXPECT_TRUE(app.monitor.requests("PUT", "/api/monitor/settings").isEmpty());

  // Made just before the filter is set, so a signal it counts comes from that call.
  QSignalSpy changes(&s.lc224(), &StatePart::changed);
  s.lc224().setLc224Filter(u"2"_s);
  EXPECT_EQ(s.lc224().lc224Filter(), u"2"_s);
  EXPECT_TRUE(s.lc224().lc224Preview().isEmpty());
  EXPECT_FALSE(s.lc224().lc224PreviewFingerprint());
  EXPECT_TRUE(s.lc224().lc224Message().isEmpty());
  EXPECT_FALSE(changes.isEmpty());
}

// No command runs here. An activity started by anything at all must raise the flag, and its finish
// must drop it.
TEST_F(StateTest, TheBrivexBusyFlagFollowsTheActivity) {
  IntegrationMonitorState& s = startSettled();
  EXPECT_FALSE(s.commands().brivexBusy());
  s.activity().start(u"Enviando"_s, QString());
  EXPECT_TRUE(s.commands().brivexBusy());
  s.activity().finish(u"Pronto"_s, QString());
  EXPECT_FALSE(s.commands().brivexBusy());
}
