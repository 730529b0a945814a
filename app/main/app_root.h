#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QLocale>
#include <QMainWindow>
#include <QMargins>
#include <QObject>
#include <functional>
#include <memory>

#include "app/services/theme_mode.h"

class Clock;
class IntegrationMonitorState;
class Preferences;

// The home window; its central monitor state and shell come with the screens that use them.
class IntegrationMonitor final : public QMainWindow {
  Q_OBJECT
 public:
  using ThemeModeChange = std::function<QCoro::Task<>(ThemeMode)>;

  IntegrationMonitor(Preferences& preferences, ThemeMode themeMode,
                     ThemeModeChange onThemeModeChanged, QWidget* parent = nullptr);
  ~IntegrationMonitor() override;

  ThemeMode themeMode() const { return m_themeMode; }
  // What the shell's theme-mode menu calls: stores the choice, then switches.
  QCoro::Task<> chooseThemeMode(ThemeMode mode);
  // Switches the window to the mode's theme, every colour moving over 200 ms.
  void setThemeMode(ThemeMode mode);

 signals:
  // The window is closing: what lives with it must let go of the state now.
  void closing();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void placeOnScreen(const QMargins& frame);

  Preferences& m_preferences;
  ThemeMode m_themeMode;
  ThemeModeChange m_onThemeModeChanged;
  bool m_placedWithFrame = false;
};

// The root: holds the preferences store for the life of the process, reads the theme mode once
// and owns the home window.
class BrivexApp final : public QObject {
  Q_OBJECT
 public:
  explicit BrivexApp(Preferences& preferences, QObject* parent = nullptr);
  ~BrivexApp() override;

  // The home view of `state` in the window: its shell follows the state and the theme mode,
  // and the window's closing disposes the state, which outlives the window.
  void showHome(IntegrationMonitorState& state, const Clock& clock);
  void show();
  IntegrationMonitor& window() { return *m_window; }
  ThemeMode themeMode() const { return m_themeMode; }
  // Stores the mode and only once that write succeeded applies it; a failed write leaves the
  // theme as it was and shows nothing.
  QCoro::Task<> setThemeMode(ThemeMode mode);
  // How the program ends once an update's installer has taken over (the application's exit
  // by default; a test records it instead).
  void setProgramEnd(std::function<void(int)> end) { m_endProgram = std::move(end); }

 signals:
  void themeModeChanged(ThemeMode mode);

 private:
  Preferences& m_preferences;
  ThemeMode m_themeMode;
  std::unique_ptr<IntegrationMonitor> m_window;
  std::function<void(int)> m_endProgram = [](int code) { QCoreApplication::exit(code); };
};

// The locale of the toolkit's own words (calendar names, standard buttons): English (United
// States), whatever the machine's; the app's own texts are its Portuguese literals.
QLocale frameLocale();
