/*
 * Ties the fakes, the test durations and one HTTP client into an application context.
 */
#include "tests/support/app/test_app.h"

TestApp::TestApp() : TestApp(TlsTrust{}) {}

// The client and the context are declared last in the struct, so the servers whose URLs are read
// here are already built. `platform` stands in for five ports.
TestApp::TestApp(TlsTrust trust)
    : http(std::make_unique<HttpClient>(durations, std::move(trust))),
      context{ServiceUrls{monitor.baseUrl(), sped.baseUrl(), {}},
              durations,
              clock,
              *http,
              preferences,
              ui,
              platform,
              platform,
              platform,
              platform,
              platform,
              installer} {}

AppContext TestApp::contextWith(UiPort& otherUi) const {
  return AppContext{context.urls,       context.durations,       context.clock,
                    context.http,       context.preferences,     otherUi,
                    context.filePicker, context.folderPicker,    context.urlLauncher,
                    context.clipboard,  context.processLauncher, context.updateInstaller};
}
