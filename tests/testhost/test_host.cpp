#include "tests/testhost/test_host.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/platform/linux/settings_preferences.h"
#include "app/services/preference_keys.h"
#include "app/state/navigation/navigation.h"
#include "tests/support/app/in_memory_preferences.h"
#include "tests/testhost/scenario_preferences.h"
#include "tests/testhost/scenario_times.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

Result<std::unique_ptr<Preferences>> openPreferences(const std::optional<QString>& folder) {
  if (!folder) return std::unique_ptr<Preferences>(std::make_unique<InMemoryPreferences>());
  auto store = SettingsPreferences::open(QDir(*folder).filePath(u"preferences.ini"_s));
  if (!store) return store.failure();
  return std::unique_ptr<Preferences>(std::move(store).value());
}

// What is written before the state reads the preferences: the scenario's machine, unless the
// preferences are a folder's own, and the dismissal that lets a named view show first.
QList<PreferenceChange> startingChanges(const HostSetup& setup, const Json& scenario) {
  QList<PreferenceChange> changes;
  if (!setup.preferencesFolder) changes = scenarioPreferences(scenario);
  if (setup.view) changes.append(PreferenceChange::setBoolean(prefkey::kSettingsDismissed, true));
  return changes;
}

}  // namespace

Result<std::unique_ptr<TestHost>> TestHost::start(const HostSetup& setup) {
  Services services{nullptr, nullptr, setup.urls};
  Json scenario = Json::object();
  if (setup.scenario) {
    scenario =
        scenarioAsOf(FakeHttpService::readScenario(*setup.scenario), QDateTime::currentDateTime());
    services.monitor = std::make_unique<FakeMonitorBackend>();
    services.sped = std::make_unique<FakeSpedService>();
    // The backend reads it as of now, from where it was written for it.
    const QTemporaryDir folder;
    if (!folder.isValid()) return Failure::badState(u"no temporary folder for the scenario"_s);
    QFile asOfNow(folder.filePath(u"scenario.json"_s));
    if (!asOfNow.open(QIODevice::WriteOnly) ||
        asOfNow.write(QByteArray::fromStdString(scenario.dump())) < 0 || !asOfNow.flush())
      return Failure::badState(u"the scenario could not be written: "_s + asOfNow.errorString());
    asOfNow.close();
    services.monitor->loadScenario(asOfNow.fileName());
    // The SPED service keeps its sample data but for the modules whose blocks the scenario gives.
    if (const auto sped = scenario.find("spedBlocks"); sped != scenario.end() && sped->is_object())
      for (const auto& [module, blocks] : sped->items())
        services.sped->setBlocks(QString::fromStdString(module), blocks);
    services.urls = {services.monitor->baseUrl(), services.sped->baseUrl(), setup.urls.update};
  }
  auto preferences = openPreferences(setup.preferencesFolder);
  if (!preferences) return preferences.failure();
  std::unique_ptr<Preferences> store = std::move(preferences).value();
  // Before any window, as the program opens its store: nothing is drawn yet that could wait.
  if (const QList<PreferenceChange> changes = startingChanges(setup, scenario);
      !changes.isEmpty()) {
    const Result<void> written = QCoro::waitFor(store->write(changes));
    if (!written) return written.failure();
  }
  return std::unique_ptr<TestHost>(new TestHost(std::move(services), std::move(store), setup.view));
}

TestHost::TestHost(Services services, std::unique_ptr<Preferences> preferences,
                   std::optional<MonitorView> view)
    : m_monitor(std::move(services.monitor)),
      m_sped(std::move(services.sped)),
      m_preferences(std::move(preferences)),
      m_http(m_durations),
      m_ui(m_durations),
      m_installer(m_launcher, m_durations, PosixUpdateInstaller::Target::runningApp()),
      m_context{services.urls, m_durations, m_clock,    m_http,     *m_preferences, m_ui,
                m_platform,    m_platform,  m_platform, m_platform, m_launcher,     m_installer},
      // The keyring answers asynchronously; the state starts with the password already read.
      m_state(m_context, m_protector,
              QCoro::waitFor(readInitialSecrets(*m_preferences, m_protector))),
      m_root(*m_preferences) {
  m_ui.attach(m_root.window());
  m_platform.attach(m_root.window());
  m_state.initialise();
  if (view) m_state.navigation().selectView(*view);
  m_root.showHome(m_state, m_clock);
  m_root.show();
}

TestHost::~TestHost() = default;
