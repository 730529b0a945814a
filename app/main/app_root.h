#pragma once

#include <QCoro/QCoroTask>
#include <QMainWindow>
#include <QObject>
#include <memory>

#include "app/services/theme_mode.h"

class Preferences;

// The home window; its central monitor state and shell come with the screens that use them.
class IntegrationMonitor final : public QMainWindow {
  Q_OBJECT
 public:
  IntegrationMonitor(Preferences& preferences, ThemeMode themeMode, QWidget* parent = nullptr);

  ThemeMode themeMode() const { return m_themeMode; }
  // Switches the window to the mode's theme, every colour moving over 200 ms.
  void setThemeMode(ThemeMode mode);

 private:
  Preferences& m_preferences;
  ThemeMode m_themeMode;
};

// The root: holds the preferences store for the life of the process, reads the theme mode once
// and owns the home window.
class BrivexApp final : public QObject {
  Q_OBJECT
 public:
  explicit BrivexApp(Preferences& preferences, QObject* parent = nullptr);
  ~BrivexApp() override;

  void show();
  IntegrationMonitor& window() { return *m_window; }
  ThemeMode themeMode() const { return m_themeMode; }

  // Stores the mode, then applies it; a write that fails leaves the theme as it was.
  QCoro::Task<> setThemeMode(ThemeMode mode);

 signals:
  void themeModeChanged(ThemeMode mode);

 private:
  Preferences& m_preferences;
  ThemeMode m_themeMode;
  std::unique_ptr<IntegrationMonitor> m_window;
};
