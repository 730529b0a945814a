// The real window for end-to-end runs and demonstrations: base URLs from the arguments, or,
// with --scenario, the in-process fake monitor backend and SPED service loaded with it.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <optional>

#include "app/api/failure_texts/failure_text.h"
#include "app/widgets/app_style.h"
#include "gallery/src/theme/delmora_fonts.h"
#include "tests/support/app/temporary_home.h"
#include "tests/testhost/demo_shots.h"
#include "tests/testhost/request_log.h"
#include "tests/testhost/test_host.h"
#include "tests/testhost/view_names.h"

using namespace Qt::StringLiterals;

namespace {

// A wrong argument ends the program before anything is shown.
constexpr int kBadArgument = 2;

// An absolute http or https address with a host, as the services are reached.
bool isServiceUrl(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
         !url.host().isEmpty();
}

int refuse(const QString& why) {
  QTextStream(stderr) << "tolvara_testhost: " << why << Qt::endl;
  return kBadArgument;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(u"tolvara_testhost"_s);
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  // The arguments are read before the window's application exists, so --help and a refusal
  // need no display.
  QCommandLineParser parser;
  parser.setApplicationDescription(u"tolvara against given or fake services"_s);
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption monitorUrl(u"monitor-url"_s, u"monitor backend base URL"_s, u"url"_s);
  const QCommandLineOption spedUrl(u"sped-url"_s, u"SPED service base URL"_s, u"url"_s);
  const QCommandLineOption updateUrl(
      u"update-url"_s, u"update manifest URL, https (without it: no update check)"_s, u"url"_s);
  const QCommandLineOption scenario(u"scenario"_s, u"fake services loaded with a scenario"_s,
                                    u"name"_s);
  const QCommandLineOption view(
      u"view"_s, u"start on this view, the settings dismissed: one of "_s + viewNameList(),
      u"name"_s);
  const QCommandLineOption preferences(
      u"preferences"_s,
      u"keep the preferences in DIR/preferences.ini (an empty folder is a first start)"_s,
      u"DIR"_s);
  const QCommandLineOption shots(
      u"shots"_s,
      u"show the unlock toast and a dialog, save the window as DIR/toast.png and DIR/dialog.png, then end"_s,
      u"DIR"_s);
  const QCommandLineOption requestLog(
      u"request-log"_s,
      u"with --scenario, write every request the fakes receive to FILE, a JSON line each"_s,
      u"FILE"_s);
  const QCommandLineOption quitAfter(u"quit-after-ms"_s, u"close the window after a while"_s,
                                     u"ms"_s);
  parser.addOptions(
      {monitorUrl, spedUrl, updateUrl, scenario, view, preferences, shots, requestLog, quitAfter});
  if (!parser.parse(arguments)) return refuse(parser.errorText());
  if (parser.isSet(help)) {
    const QCoreApplication withoutDisplay(argc, argv);
    parser.showHelp(0);
  }

  HostSetup setup{
      {parser.value(monitorUrl), parser.value(spedUrl), parser.value(updateUrl)}, {}, {}, {}};
  if (parser.isSet(updateUrl) && QUrl(setup.urls.update, QUrl::StrictMode).scheme() != u"https")
    return refuse(u"--update-url takes an https URL, not \""_s + setup.urls.update + u'"');
  const bool givenUrls = parser.isSet(monitorUrl) || parser.isSet(spedUrl);
  if (parser.isSet(scenario) && givenUrls)
    return refuse(u"--scenario runs its own services: give it or the two URLs, not both"_s);
  if (!parser.isSet(scenario) &&
      (!isServiceUrl(setup.urls.monitor) || !isServiceUrl(setup.urls.sped)))
    return refuse(u"give --scenario NAME, or --monitor-url and --sped-url as http(s) URLs"_s);
  std::optional<int> quitAfterMs;
  if (parser.isSet(quitAfter)) {
    bool number = false;
    quitAfterMs = parser.value(quitAfter).toInt(&number);
    if (!number || *quitAfterMs < 0)
      return refuse(u"--quit-after-ms takes a whole number of milliseconds, not \""_s +
                    parser.value(quitAfter) + u'"');
  }
  if (parser.isSet(scenario)) {
    setup.scenario = parser.value(scenario);
    if (!QFileInfo::exists(FakeHttpService::scenarioPath(*setup.scenario)))
      return refuse(u"no scenario "_s + FakeHttpService::scenarioPath(*setup.scenario));
  }
  if (parser.isSet(view)) {
    setup.view = viewNamed(parser.value(view));
    if (!setup.view)
      return refuse(u"unknown view \""_s + parser.value(view) + u"\"; the views are "_s +
                    viewNameList());
  }
  if (parser.isSet(requestLog) && !parser.isSet(scenario))
    return refuse(u"--request-log records the fakes' requests: it needs --scenario"_s);
  if (parser.isSet(preferences)) setup.preferencesFolder = parser.value(preferences);

  // Without a display, as under ctest, this is a test process and takes a home of its own like
  // every test's; on a display it is a demonstration and keeps the session's runtime folder and
  // display authority.
  std::optional<TemporaryHome> home;
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    home.emplace();
    if (!home->isValid()) return home->reportFailure();
  }
  QApplication application(argc, argv);
  QLocale::setDefault(frameLocale());
  QApplication::setStyle(new AppStyle);
  delmora::registerBundledFonts();

  // Made before the host, so it outlives the fakes that write to it.
  RequestLog log;
  if (parser.isSet(requestLog) && !log.open(parser.value(requestLog)))
    return refuse(u"the request log cannot be written: "_s + log.errorString());
  auto started = TestHost::start(setup);
  if (!started) {
    QTextStream(stderr) << "tolvara_testhost: " << failureText(started.failure()) << Qt::endl;
    return 1;
  }
  const std::unique_ptr<TestHost> host = std::move(started).value();
  if (parser.isSet(requestLog)) {
    host->monitor()->observeRequests(
        [&log](const FakeHttpService::Request& request) { log.record("monitor", request); });
    host->sped()->observeRequests(
        [&log](const FakeHttpService::Request& request) { log.record("sped", request); });
  }
  QTextStream(stdout) << "monitor backend: " << host->urls().monitor
                      << "\nSPED service: " << host->urls().sped << Qt::endl;
  if (parser.isSet(shots)) {
    // Started from the event loop, so its end can end the loop.
    QTimer::singleShot(0, &application, [&] {
      QCoro::connect(takeDemoShots(*host, QDir(parser.value(shots))), &application,
                     [](const Result<void>& taken) {
                       if (!taken)
                         QTextStream(stderr)
                             << "tolvara_testhost: " << failureText(taken.failure()) << Qt::endl;
                       QCoreApplication::exit(taken ? 0 : 1);
                     });
    });
  }
  if (quitAfterMs) QTimer::singleShot(*quitAfterMs, &host->window(), &QWidget::close);
  return QApplication::exec();
}
