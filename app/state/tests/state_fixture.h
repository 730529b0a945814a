#pragma once

#include <gtest/gtest.h>
#include <QCoroTask>
#include <QTest>
#include <memory>

#include "app/state/integration_monitor_state.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

// A central state over the fake backend, the in-memory preferences and the fake keyring.
class StateTest : public testing::Test {
 protected:
  using Json = nlohmann::ordered_json;

  // Stores an ERP login the way a previous run would have left it.
  void storeLogin(const QString& user, const QString& password) {
    app.preferences.values.insert(QStringLiteral("trelmo_user"), user);
    app.preferences.values.insert(QStringLiteral("trelmo_password"),
                                  FakeSecretProtector::tokenFor(password));
  }

  // The state as the window would start it, password read from the keyring first.
  IntegrationMonitorState& start() {
    InitialSecrets secrets = QCoro::waitFor(readInitialSecrets(app.preferences, protector));
    state = std::make_unique<IntegrationMonitorState>(app.context, protector, std::move(secrets));
    state->initialise();
    return *state;
  }

  // Starts and waits until the start-up has settled (validation over).
  IntegrationMonitorState& startSettled() {
    start();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !state->validatingTrelmo(); }, 10000));
    return *state;
  }

  TestApp app;
  FakeSecretProtector protector;
  std::unique_ptr<IntegrationMonitorState> state;
};
