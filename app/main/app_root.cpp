#include "app/main/app_root.h"

#include "app/services/preferences.h"

using namespace Qt::StringLiterals;

IntegrationMonitor::IntegrationMonitor(Preferences& preferences, ThemeMode themeMode,
                                       QWidget* parent)
    : QMainWindow(parent), m_preferences(preferences), m_themeMode(themeMode) {
  setObjectName(u"IntegrationMonitor"_s);
  setWindowTitle(u"Monitor Brivex by Delmora"_s);
  setMinimumSize(960, 640);
  resize(1600, 900);
}

BrivexApp::BrivexApp(Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_themeMode(readThemeMode(preferences)) {
  m_window = std::make_unique<IntegrationMonitor>(m_preferences, m_themeMode);
}

BrivexApp::~BrivexApp() = default;

void BrivexApp::show() {
  m_window->show();
}
