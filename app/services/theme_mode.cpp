/*
 * Turns the stored theme text into a mode and a mode into text; both use the same three words, so
 * what themeModeText gives reads back as the same mode.
 */
#include "app/services/theme_mode.h"

#include "app/services/preferences.h"

using namespace Qt::StringLiterals;

ThemeMode readThemeMode(const Preferences& preferences) {
  const QString text = preferences.string(kThemeModeKey).value_or(QString());
  if (text == u"dark") return ThemeMode::Dark;
  if (text == u"system") return ThemeMode::System;
  return ThemeMode::Light;
}

QString themeModeText(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::Dark:
      return u"dark"_s;
    case ThemeMode::System:
      return u"system"_s;
    case ThemeMode::Light:
      break;
  }
  return u"light"_s;
}
