#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "app/api/http_client.h"
#include "app/api/service_urls.h"
#include "app/helpers/result.h"
#include "app/main/app_root.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/gui/desktop_platform.h"
#include "app/platform/gui/window_ui.h"
#include "app/platform/linux/detached_process_launcher.h"
#include "app/platform/linux/posix_update_installer.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/monitor_view.h"
#include "tests/support/app/fake_monitor_backend.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/fake_sped_service.h"

// How the host starts: against the services at `urls`, or, with a scenario, against the
// in-process fake monitor backend and SPED service loaded with it; the update manifest at
// `urls.update` either way (empty: no update check).
struct HostSetup {
  ServiceUrls urls;
  std::optional<QString> scenario;
  // The view shown first; the settings then count as dismissed, so no gate stands before it.
  std::optional<MonitorView> view;
  // A real preferences file, "preferences.ini", in this folder (an empty one is a first start;
  // a scenario's stored preferences are then not used); without it, preferences in memory
  // holding the scenario's.
  std::optional<QString> preferencesFolder;
};

// The app's window over the given or fake services, built as the program builds it and in the
// same order: the window's own toasts and in-window dialogs, the desktop's pickers, browser and
// clipboard on the window, the real process launcher and update installer. Only the keyring is a
// stand-in, so a run never reads or writes the machine's. The window is shown once `start` returns.
class TestHost {
 public:
  // Fails when the scenario does not exist or the preferences cannot be opened or written.
  static Result<std::unique_ptr<TestHost>> start(const HostSetup& setup);
  ~TestHost();

  const ServiceUrls& urls() const { return m_context.urls; }
  IntegrationMonitorState& state() { return m_state; }
  IntegrationMonitor& window() { return m_root.window(); }
  // The fakes of a scenario run; none otherwise.
  FakeMonitorBackend* monitor() const { return m_monitor.get(); }
  FakeSpedService* sped() const { return m_sped.get(); }

 private:
  struct Services {
    std::unique_ptr<FakeMonitorBackend> monitor;
    std::unique_ptr<FakeSpedService> sped;
    ServiceUrls urls;
  };
  TestHost(Services services, std::unique_ptr<Preferences> preferences,
           std::optional<MonitorView> view);

  // Declared in the order the program makes them; they go in reverse: the window first, then
  // the state, then the HTTP layer, the fakes last of all.
  std::unique_ptr<FakeMonitorBackend> m_monitor;
  std::unique_ptr<FakeSpedService> m_sped;
  std::unique_ptr<Preferences> m_preferences;
  FakeSecretProtector m_protector;
  const Durations m_durations = Durations::base();
  const SystemClock m_clock;
  HttpClient m_http;
  WindowUi m_ui;
  DesktopPlatform m_platform;
  DetachedProcessLauncher m_launcher;
  PosixUpdateInstaller m_installer;
  AppContext m_context;
  IntegrationMonitorState m_state;
  BrivexApp m_root;
};
