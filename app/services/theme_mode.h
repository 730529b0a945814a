#pragma once

#include <QString>

class Preferences;

enum class ThemeMode { System, Light, Dark };

// "light", "dark" or "system" exactly; absent or anything else (other letter case included)
// reads as light.
ThemeMode readThemeMode(const Preferences& preferences);
QString themeModeText(ThemeMode mode);

inline const QString kThemeModeKey = QStringLiteral("theme_mode");
