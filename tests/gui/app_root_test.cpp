#include <gtest/gtest.h>
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include "app/main/app_root.h"
#include "app/theme/delmora_theme.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/support/app/in_memory_preferences.h"

using namespace Qt::StringLiterals;

TEST(BrivexApp, WindowOpensWithItsTitleAndCloses) {
  InMemoryPreferences preferences;
  BrivexApp root(preferences);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root.window()));
  EXPECT_EQ(root.window().windowTitle(), u"Monitor Brivex by Delmora"_s);
  EXPECT_TRUE(root.window().close());
  EXPECT_FALSE(root.window().isVisible());
}

TEST(BrivexApp, ReadsTheStoredThemeModeOnce) {
  InMemoryPreferences preferences;
  preferences.values.insert(u"theme_mode"_s, u"dark"_s);
  BrivexApp root(preferences);
  EXPECT_EQ(root.themeMode(), ThemeMode::Dark);
  EXPECT_EQ(root.window().themeMode(), ThemeMode::Dark);
}

TEST(BrivexApp, TheFrameDrawsInTheModesThemeAndChangesItOver200Ms) {
  InMemoryPreferences preferences;
  preferences.values.insert(u"theme_mode"_s, u"dark"_s);
  BrivexApp root(preferences);
  IntegrationMonitor& window = root.window();
  EXPECT_EQ(DelmoraThemeContext::delmora(&window).background, AppDelmoraColors::dark()->background);

  window.setThemeMode(ThemeMode::Light);
  delmora::ThemeScope* scope = delmora::ThemeScope::on(&window);
  ASSERT_NE(scope, nullptr);
  EXPECT_TRUE(scope->animating());
  EXPECT_EQ(scope->theme().motion.themeChange, 200);
  QTRY_VERIFY_WITH_TIMEOUT(!scope->animating(), 10000);
  EXPECT_EQ(DelmoraThemeContext::delmora(&window).background,
            AppDelmoraColors::light()->background);
  EXPECT_EQ(window.palette().color(QPalette::Window), AppDelmoraColors::light()->background);
}

TEST(BrivexApp, ChoosingAThemeStoresItThenApplies) {
  InMemoryPreferences preferences;
  {
    BrivexApp root(preferences);
    QSignalSpy changes(&root, &BrivexApp::themeModeChanged);
    QCoro::waitFor(root.setThemeMode(ThemeMode::Dark));
    EXPECT_EQ(preferences.values.value(u"theme_mode"_s).toString(), u"dark"_s);
    EXPECT_EQ(root.themeMode(), ThemeMode::Dark);
    EXPECT_EQ(root.window().themeMode(), ThemeMode::Dark);
    EXPECT_EQ(changes.count(), 1);
  }
  // The next start opens dark again.
  BrivexApp restarted(preferences);
  EXPECT_EQ(restarted.themeMode(), ThemeMode::Dark);

  // A failed write changes nothing.
  preferences.failWrites = true;
  QSignalSpy changes(&restarted, &BrivexApp::themeModeChanged);
  QCoro::waitFor(restarted.setThemeMode(ThemeMode::System));
  EXPECT_EQ(restarted.themeMode(), ThemeMode::Dark);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(preferences.values.value(u"theme_mode"_s).toString(), u"dark"_s);
}
