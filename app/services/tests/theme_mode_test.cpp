/*
 * Checks readThemeMode on stored values and themeModeText as its inverse. Each case puts its value
 * straight into a new in-memory store, and whatever is not recognised must read as Light.
 */
#include <gtest/gtest.h>

#include "app/services/theme_mode.h"
#include "tests/support/app/in_memory_preferences.h"

using namespace Qt::StringLiterals;

TEST(ThemeMode, ReadsOnlyTheThreeExactWords) {
  // No trimming or case folding takes place: "Dark" and " dark" read as Light, not Dark.
  const struct {
    std::optional<QString> stored;
    ThemeMode mode;
  } cases[] = {
      {std::nullopt, ThemeMode::Light}, {u""_s, ThemeMode::Light},
      {u"light"_s, ThemeMode::Light},   {u"dark"_s, ThemeMode::Dark},
      {u"system"_s, ThemeMode::System}, {u"Dark"_s, ThemeMode::Light},
      {u"SYSTEM"_s, ThemeMode::Light},  {u" dark"_s, ThemeMode::Light},
  };
  for (const auto& c : cases) {
    InMemoryPreferences preferences;
    // An unset value leaves the key out, which is a different case from the stored empty text.
    if (c.stored) preferences.values.insert(u"theme_mode"_s, *c.stored);
    EXPECT_EQ(readThemeMode(preferences), c.mode) << c.stored.value_or(u"(absent)"_s).toStdString();
  }
  InMemoryPreferences flagged;
  // A flag under the key is no text, so even true falls back to Light.
  flagged.values.insert(u"theme_mode"_s, true);
  EXPECT_EQ(readThemeMode(flagged), ThemeMode::Light);
}

TEST(ThemeMode, TextsRoundTrip) {
  for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark, ThemeMode::System}) {
    InMemoryPreferences preferences;
    preferences.values.insert(u"theme_mode"_s, themeModeText(mode));
    EXPECT_EQ(readThemeMode(preferences), mode);
  }
  EXPECT_EQ(themeModeText(ThemeMode::Dark), u"dark"_s);
}
