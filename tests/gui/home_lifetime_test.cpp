#include <gtest/gtest.h>
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include "app/main/app_root.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/settings/settings_form.h"
#include "app/state/update/self_update.h"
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
  // controllers still answer whoever reads them last.
  changes.clear();
  state.activity().start(u"Depois"_s, QString());
  QTest::qWait(100);
  EXPECT_TRUE(changes.isEmpty());
  EXPECT_EQ(state.settingsForm().pollingController().text(), u"5"_s);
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
