// The real window for end-to-end runs and demonstrations: base URLs from the arguments, or,
// with --scenario, the in-process fake monitor backend and SPED service loaded with it.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoroTask>
#include <QTextStream>
#include <QTimer>
#include <memory>
#include <optional>

#include "app/api/http_client.h"
#include "app/api/service_urls.h"
#include "app/main/app_root.h"
#include "app/platform/clock.h"
#include "app/state/integration_monitor_state.h"
#include "gallery/src/theme/delmora_fonts.h"
#include "tests/support/app/fake_monitor_backend.h"
#include "tests/support/app/fake_platform.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/fake_sped_service.h"
#include "tests/support/app/fake_ui.h"
#include "tests/support/app/in_memory_preferences.h"
#include "tests/support/app/temporary_home.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
  // Without a display, as under ctest, this is a test process and takes a home of its own like
  // every test's; on a display it is a demonstration and keeps the session's runtime folder and
  // display authority.
  std::optional<TemporaryHome> home;
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    home.emplace();
    if (!home->isValid()) return home->reportFailure();
  }
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName(u"tolvara_testhost"_s);
  delmora::registerBundledFonts();

  QCommandLineParser parser;
  parser.setApplicationDescription(u"tolvara against given or fake services"_s);
  parser.addHelpOption();
  const QCommandLineOption monitorUrl(u"monitor-url"_s, u"monitor backend base URL"_s, u"url"_s);
  const QCommandLineOption spedUrl(u"sped-url"_s, u"SPED service base URL"_s, u"url"_s);
  const QCommandLineOption scenario(u"scenario"_s, u"fake services loaded with a scenario"_s,
                                    u"name"_s);
  const QCommandLineOption quitAfter(u"quit-after-ms"_s, u"close the window after a while"_s,
                                     u"ms"_s);
  parser.addOptions({monitorUrl, spedUrl, scenario, quitAfter});
  parser.process(application);

  std::unique_ptr<FakeMonitorBackend> monitor;
  std::unique_ptr<FakeSpedService> sped;
  ServiceUrls urls{parser.value(monitorUrl), parser.value(spedUrl)};
  if (parser.isSet(scenario)) {
    monitor = std::make_unique<FakeMonitorBackend>();
    sped = std::make_unique<FakeSpedService>();
    monitor->loadScenario(parser.value(scenario));
    urls = {monitor->baseUrl(), sped->baseUrl()};
  }
  QTextStream(stdout) << "monitor backend: " << urls.monitor << "\nSPED service: " << urls.sped
                      << Qt::endl;

  InMemoryPreferences preferences;
  // A scenario run starts as a machine that already logged in once.
  if (parser.isSet(scenario)) {
    preferences.values.insert(u"trelmo_user"_s, u"operador"_s);
    preferences.values.insert(u"trelmo_password"_s, FakeSecretProtector::tokenFor(u"senha"_s));
    preferences.values.insert(u"settings_dismissed"_s, true);
  }
  const Durations durations = Durations::base();
  const SystemClock clock;
  HttpClient http(durations);
  FakeUi ui;
  FakePlatform platform;
  FakeSecretProtector protector;
  AppContext context{urls,     durations, clock,    http,     preferences, ui,
                     platform, platform,  platform, platform, platform};
  IntegrationMonitorState state(context, protector,
                                QCoro::waitFor(readInitialSecrets(preferences, protector)));
  BrivexApp root(preferences);
  state.initialise();
  root.showHome(state, clock);
  root.show();
  if (parser.isSet(quitAfter))
    QTimer::singleShot(parser.value(quitAfter).toInt(), &root.window(), &QWidget::close);
  return QApplication::exec();
}
