#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include "app/main/app_root.h"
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
