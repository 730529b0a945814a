#pragma once

#include <gtest/gtest.h>
#include <QCoroTask>
#include <QTest>
#include <memory>

#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/commands/long_commands.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/certificates_card_model.h"
#include "app/state/settings/lc224_card_model.h"
#include "app/state/settings/lc224_list.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_form.h"
#include "app/state/settings/settings_payload.h"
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
    EXPECT_TRUE(QTest::qWaitFor([this] { return !state->session().validatingTrelmo(); }, 10000));
    return *state;
  }

  // The settings document the state sends for the branches as edited now.
  Result<Json> settingsNow() const {
    const SettingsForm& form = state->settingsForm();
    return settingsPayload(form, form.branchesAsEdited(state->branchDirectory().branches()));
  }

  // Whether the countdown to the next return check runs: with the clock moved on, its next tick
  // shows less time left.
  bool countdownTicks() {
    const auto before = state->activity().returnCheckRemaining();
    app.clock.advanceSeconds(1);
    return QTest::qWaitFor([&] { return state->activity().returnCheckRemaining() < before; }, 5000);
  }

  TestApp app;
  FakeSecretProtector protector;
  std::unique_ptr<IntegrationMonitorState> state;
};
