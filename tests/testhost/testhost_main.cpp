// The real window for end-to-end runs and demonstrations: base URLs from the arguments, or,
// with --scenario, the in-process fake monitor backend and SPED service loaded with it.
#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>
#include <memory>

#include "app/api/service_urls.h"
#include "app/main/app_root.h"
#include "gallery/src/theme/delmora_fonts.h"
#include "tests/support/app/fake_monitor_backend.h"
#include "tests/support/app/fake_sped_service.h"
#include "tests/support/app/in_memory_preferences.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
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
  BrivexApp root(preferences);
  root.show();
  if (parser.isSet(quitAfter))
    QTimer::singleShot(parser.value(quitAfter).toInt(), &root.window(), &QWidget::close);
  return QApplication::exec();
}
