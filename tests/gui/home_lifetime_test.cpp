#include <gtest/gtest.h>
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/main/app_root.h"
#include "app/shell/monitor_home.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/settings/settings_form.h"
#include "app/state/update/self_update.h"
#include "gallery/src/theme/theme.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

// The order the program builds and ends in: the state before the window and after it, disposed
// when the window closes.

using namespace Qt::StringLiterals;

TEST(HomeWindow, ClosingTheWindowDisposesTheStateWhichOutlivesIt) {
  TestApp app;
  FakeSecretProtector protector;
  IntegrationMonitorState state(app.context, protector, InitialSecrets{});
  QSignalSpy changes(&state.activity(), &StatePart::changed);
  {
    BrivexApp root(app.preferences);
    state.initialise();
    root.showHome(state, app.clock);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root.window()));
    ASSERT_TRUE(state.alive());

    ASSERT_TRUE(root.window().close());
    EXPECT_FALSE(state.alive());
  }
  // The window and its shell are gone; the state is whole, announces nothing and its
  // text models still answer whoever reads them last.
  changes.clear();
  state.activity().start(u"Depois"_s, QString());
  EXPECT_TRUE(changes.isEmpty());
  // The elapsed-time tick `start` set going has come, twice: a timer of the same period started
  // after it times out after it.
  QTimer tick;
  tick.setInterval(app.context.durations[Dur::ElapsedTick]);
  const QSignalSpy ticks(&tick, &QTimer::timeout);
  tick.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 2; }, 5000));
  EXPECT_TRUE(changes.isEmpty());
  EXPECT_EQ(state.settingsForm().pollingText().text(), u"5"_s);
}

// Once the update's installer has taken over, the window closes, letting go of the state, and
// the program ends with code 0.
TEST(HomeWindow, TheInstallersStartClosesTheWindowAndEndsTheProgram) {
  TestApp app;
  FakeSecretProtector protector;
  IntegrationMonitorState state(app.context, protector, InitialSecrets{});
  BrivexApp root(app.preferences);
  QList<int> ended;
  root.setProgramEnd([&](int code) {
    EXPECT_FALSE(root.window().isVisible());
    ended.append(code);
  });
  state.initialise();
  root.showHome(state, app.clock);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root.window()));

  emit const_cast<SelfUpdate&>(state.selfUpdate()).installerStarted();
  EXPECT_EQ(ended, QList<int>{0});
  EXPECT_FALSE(state.alive());
}

// The shell is made before the window holds it: once placed there, and shown at whatever size
// the screen allows, it draws under the window's theme, not the design system's default.
TEST(HomeWindow, TheShellTakesTheWindowsThemeOncePlacedInIt) {
  TestApp app;
  app.preferences.values.insert(u"theme_mode"_s, u"dark"_s);
  FakeSecretProtector protector;
  IntegrationMonitorState state(app.context, protector, InitialSecrets{});
  BrivexApp root(app.preferences);
  state.initialise();
  root.showHome(state, app.clock);
  auto* home = qobject_cast<MonitorHome*>(root.window().centralWidget());
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(delmora::Theme::of(home).brightness, delmora::Brightness::Dark);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root.window()));
  EXPECT_EQ(delmora::Theme::of(&home->topBar()).brightness, delmora::Brightness::Dark);
}
