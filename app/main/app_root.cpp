#include "app/main/app_root.h"

#include <QGuiApplication>
#include <QPalette>

#include <QPointer>

#include "app/services/preferences.h"
#include "app/theme/delmora_theme.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;

namespace {

// Qt 6.4 cannot tell the system's colour scheme: the platform palette's lightness stands for it.
delmora::Brightness brightnessOf(ThemeMode mode) {
  if (mode == ThemeMode::Dark) return delmora::Brightness::Dark;
  if (mode == ThemeMode::System &&
      QGuiApplication::palette().color(QPalette::Window).lightness() < 128)
    return delmora::Brightness::Dark;
  return delmora::Brightness::Light;
}

delmora::Theme frameTheme(ThemeMode mode) {
  const delmora::Brightness brightness = brightnessOf(mode);
  return AppDelmoraTheme::build(brightness == delmora::Brightness::Dark ? AppDelmoraColors::dark()
                                                                        : AppDelmoraColors::light(),
                                brightness, delmora::DelmoraTheme::light());
}

}  // namespace

IntegrationMonitor::IntegrationMonitor(Preferences& preferences, ThemeMode themeMode,
                                       QWidget* parent)
    : QMainWindow(parent), m_preferences(preferences), m_themeMode(themeMode) {
  setObjectName(u"IntegrationMonitor"_s);
  setWindowTitle(u"Monitor Brivex by Delmora"_s);
  setMinimumSize(960, 640);
  resize(1600, 900);
  delmora::ThemeScope::install(*this, frameTheme(themeMode));
}

void IntegrationMonitor::setThemeMode(ThemeMode mode) {
  m_themeMode = mode;
  delmora::ThemeScope::on(this)->animateTo(frameTheme(mode));
}

BrivexApp::BrivexApp(Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_themeMode(readThemeMode(preferences)) {
  m_window = std::make_unique<IntegrationMonitor>(m_preferences, m_themeMode);
}

BrivexApp::~BrivexApp() = default;

void BrivexApp::show() {
  m_window->show();
}

QCoro::Task<> BrivexApp::setThemeMode(ThemeMode mode) {
  QPointer<BrivexApp> alive(this);
  const auto written = co_await m_preferences.setString(kThemeModeKey, themeModeText(mode));
  if (!alive || !written) co_return;
  m_themeMode = mode;
  m_window->setThemeMode(mode);
  emit themeModeChanged(mode);
}
