#include <QApplication>
#include <QCoroTask>
#include <QLocale>

#include "app/api/http_client.h"
#include "app/api/service_urls.h"
#include "app/main/app_root.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/gui/desktop_platform.h"
#include "app/platform/gui/window_ui.h"
#include "app/platform/linux/detached_process_launcher.h"
#include "app/platform/linux/keyring_secret_protector.h"
#include "app/platform/linux/settings_preferences.h"
#ifdef Q_OS_WIN
#include "app/platform/windows/powershell_update_installer.h"
#else
#include "app/platform/linux/posix_update_installer.h"
#endif
#include "app/state/integration_monitor_state.h"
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

  // Made in the order they go in reverse: the window first, then the state, then the HTTP
  // layer, which aborts what is still in flight so every waiting flow ends.
  const Durations durations = Durations::base();
  const SystemClock clock;
  HttpClient http(durations);
  WindowUi ui(durations);
  DesktopPlatform platform;
  DetachedProcessLauncher launcher;
#ifdef Q_OS_WIN
  PowerShellUpdateInstaller installer(launcher, PowerShellUpdateInstaller::Target::runningApp());
#else
  PosixUpdateInstaller installer(launcher, durations, PosixUpdateInstaller::Target::runningApp());
#endif
  AppContext context{ServiceUrls::fromBuild(),
                     durations,
                     clock,
                     http,
                     **preferences,
                     ui,
                     platform,
                     platform,
                     platform,
                     platform,
                     launcher,
                     installer};
  IntegrationMonitorState state(context, protector, std::move(secrets));
  BrivexApp root(**preferences);
  ui.attach(root.window());
  platform.attach(root.window());
  state.initialise();
  root.showHome(state, clock);
  root.show();
  return QApplication::exec();
}
