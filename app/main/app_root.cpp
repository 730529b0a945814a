#include "app/main/app_root.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "app/services/preferences.h"
#include "app/shell/model/window_placement.h"
#include "app/shell/monitor_home.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/update/self_update.h"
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
  return AppDelmoraTheme::forBrightness(brightnessOf(mode));
}

}  // namespace

QLocale frameLocale() {
  return QLocale(QLocale::English, QLocale::UnitedStates);
}

IntegrationMonitor::IntegrationMonitor(Preferences& preferences, ThemeMode themeMode,
                                       ThemeModeChange onThemeModeChanged, QWidget* parent)
    : QMainWindow(parent),
      m_preferences(preferences),
      m_themeMode(themeMode),
      m_onThemeModeChanged(std::move(onThemeModeChanged)) {
  setObjectName(u"IntegrationMonitor"_s);
  setWindowTitle(u"Monitor Brivex by Delmora"_s);
  setLocale(frameLocale());
  placeOnScreen({});
  delmora::ThemeScope::install(*this, frameTheme(themeMode));
  // A change of the system's palette is told to the application object alone, never to its
  // windows, so the window listens there.
  QCoreApplication::instance()->installEventFilter(this);
}

IntegrationMonitor::~IntegrationMonitor() {
  QCoreApplication::instance()->removeEventFilter(this);
}

QCoro::Task<> IntegrationMonitor::chooseThemeMode(ThemeMode mode) {
  if (m_onThemeModeChanged) co_await m_onThemeModeChanged(mode);
}

void IntegrationMonitor::setThemeMode(ThemeMode mode) {
  m_themeMode = mode;
  delmora::ThemeScope::on(this)->animateTo(frameTheme(mode));
}

bool IntegrationMonitor::eventFilter(QObject* watched, QEvent* event) {
  // Following the system: its palette changed, so its lightness may have too.
  if (watched == QCoreApplication::instance() &&
      event->type() == QEvent::ApplicationPaletteChange && m_themeMode == ThemeMode::System) {
    delmora::ThemeScope* scope = delmora::ThemeScope::on(this);
    const delmora::Theme next = frameTheme(ThemeMode::System);
    if (scope && scope->theme().brightness != next.brightness) scope->animateTo(next);
  }
  return QMainWindow::eventFilter(watched, event);
}

// Inside the screen's free area, centred; `frame` keeps the title bar on the screen too.
void IntegrationMonitor::placeOnScreen(const QMargins& frame) {
  const QScreen* on = screen();
  if (!on) return;
  const WindowPlacement placement = windowPlacementFor(on->availableGeometry(), frame);
  setMinimumSize(placement.minimum);
  setGeometry(placement.geometry);
}

void IntegrationMonitor::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (m_placedWithFrame || event->spontaneous()) return;
  m_placedWithFrame = true;
  // The window manager tells the frame only once the window is up: placed again with it when
  // the title bar would leave the screen's free area.
  QTimer::singleShot(0, this, [this] {
    const QRect outer = frameGeometry();
    const QScreen* on = screen();
    if (!on || on->availableGeometry().contains(outer)) return;
    const QRect inner = geometry();
    placeOnScreen(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom()));
  });
}

void IntegrationMonitor::closeEvent(QCloseEvent* event) {
  emit closing();
  QMainWindow::closeEvent(event);
}

BrivexApp::BrivexApp(Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_themeMode(readThemeMode(preferences)) {
  m_window = std::make_unique<IntegrationMonitor>(
      m_preferences, m_themeMode, [this](ThemeMode mode) { return setThemeMode(mode); });
}

BrivexApp::~BrivexApp() = default;

void BrivexApp::showHome(IntegrationMonitorState& state, const Clock& clock) {
  auto* home =
      new MonitorHome(state, clock, m_themeMode, [this](ThemeMode mode) { setThemeMode(mode); });
  m_window->setCentralWidget(home);
  connect(this, &BrivexApp::themeModeChanged, home, &MonitorHome::setThemeMode);
  connect(m_window.get(), &IntegrationMonitor::closing, &state, &IntegrationMonitorState::dispose);
  // The update's installer has taken over: the window closes, letting go of the state, and the
  // program ends for the installer to replace it.
  connect(&state.selfUpdate(), &SelfUpdate::installerStarted, this, [this] {
    m_window->close();
    m_endProgram(0);
  });
}

void BrivexApp::show() {
  m_window->show();
}

QCoro::Task<> BrivexApp::setThemeMode(ThemeMode mode) {
  QPointer<BrivexApp> alive(this);
  const Result<void> stored = co_await m_preferences.setString(kThemeModeKey, themeModeText(mode));
  if (!alive || !stored) co_return;
  m_themeMode = mode;
  m_window->setThemeMode(mode);
  emit themeModeChanged(mode);
}
