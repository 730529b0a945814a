#include <QApplication>
#include <QCoroTask>
#include <QLocale>

#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/sped_api_config.h"
#include "app/shell/monitor_home.h"
#include "app/main/app_root.h"
#include "app/state/integration_monitor_state.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/gui/desktop_platform.h"
#include "app/platform/gui/window_ui.h"
#include "app/platform/linux/detached_process_launcher.h"
#include "app/platform/linux/keyring_secret_protector.h"
#include "app/platform/linux/settings_preferences.h"
#include "app/widgets/app_style.h"
#include "gallery/src/theme/delmora_fonts.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QCoreApplication::setOrganizationName(u"Delmora"_s);
  QCoreApplication::setApplicationName(u"tolvara"_s);
  QLocale::setDefault(frameLocale());
  QApplication::setStyle(new AppStyle);
  delmora::registerBundledFonts();

  // Without its preferences the program ends before showing anything.
  auto preferences = SettingsPreferences::open();
  if (!preferences) return 1;

  // The keyring answers asynchronously; the state starts with the password already read.
  KeyringSecretProtector protector;
  InitialSecrets secrets = QCoro::waitFor(readInitialSecrets(**preferences, protector));

  const Durations durations = Durations::base();
  const SystemClock clock;
  HttpClient http(durations);
  BrivexApp root(**preferences);
  WindowUi ui(root.window(), durations);
  DesktopPlatform platform(root.window());
  DetachedProcessLauncher launcher;
  AppContext context{ServiceUrls{monitorApiBaseUrl(), spedApiBaseUrl()},
                     durations,
                     clock,
                     http,
                     **preferences,
                     ui,
                     platform,
                     platform,
                     platform,
                     platform,
                     launcher};
  IntegrationMonitorState state(context, protector, std::move(secrets));
  state.initialise();
  auto* home = new MonitorHome(state, clock, root.themeMode(),
                               [&root](ThemeMode mode) { root.setThemeMode(mode); });
  root.window().setCentralWidget(home);
  QObject::connect(&root, &BrivexApp::themeModeChanged, home, &MonitorHome::setThemeMode);
  // The window's close ends every timer and drops the replies still on their way.
  QObject::connect(&application, &QCoreApplication::aboutToQuit, &state,
                   &IntegrationMonitorState::dispose);
  root.show();
  return QApplication::exec();
}
