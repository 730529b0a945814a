#pragma once

#include <memory>

#include "app/api/http_client.h"
#include "app/platform/app_context.h"
#include "tests/support/app/fake_monitor_backend.h"
#include "tests/support/app/fake_platform.h"
#include "tests/support/app/fake_sped_service.h"
#include "tests/support/app/fake_ui.h"
#include "tests/support/app/fake_update_installer.h"
#include "tests/support/app/in_memory_preferences.h"
#include "tests/support/app/manual_clock.h"

// Everything a core or GUI test needs in one place: the fakes, an HTTP client and an
// `AppContext` whose URLs point at the fakes and whose durations are the tests' table.
struct TestApp {
  TestApp();
  explicit TestApp(TlsTrust trust);

  // The same context with another operator's side: the window's real dialogs instead of the
  // scripted answers.
  AppContext contextWith(UiPort& otherUi) const;

  FakeMonitorBackend monitor;
  FakeSpedService sped;
  Durations durations = Durations::forTests();
  ManualClock clock;
  InMemoryPreferences preferences;
  FakeUi ui;
  FakePlatform platform;
  FakeUpdateInstaller installer;
  std::unique_ptr<HttpClient> http;
  AppContext context;
};
