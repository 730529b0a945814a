#pragma once

#include <gtest/gtest.h>
#include <QCoroTask>
#include <QTest>
#include <memory>

#include "app/features/common/screen_model.h"
#include "app/shell/monitor_home.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/commands/long_commands.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_form.h"
#include "app/theme/delmora_theme.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

// The home window's shell over a started state, against the fake backend.
class ShellTest : public testing::Test {
 protected:
  void storeLogin() {
    app.preferences.values.insert(QStringLiteral("trelmo_user"), QStringLiteral("operador"));
    app.preferences.values.insert(QStringLiteral("trelmo_password"),
                                  FakeSecretProtector::tokenFor(QStringLiteral("senha")));
  }

  // The state started and settled, inside a window of `size` carrying the app's light theme.
  MonitorHome& open(QSize size, ScreenFactory factory = {}) {
    InitialSecrets secrets = QCoro::waitFor(readInitialSecrets(app.preferences, protector));
    state = std::make_unique<IntegrationMonitorState>(*context, protector, std::move(secrets));
    state->initialise();
    // Settled: a validated start goes on to load the pending CFOP rules, and a test counting
    // those requests must not meet that one still on its way.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
          return !state->session().validatingTrelmo() &&
                 !state->cfopRules().loadingCfopPendingRules();
        },
        10000));
    window = std::make_unique<QWidget>();
    delmora::ThemeScope::install(*window,
                                 AppDelmoraTheme::forBrightness(delmora::Brightness::Light));
    home = new MonitorHome(
        *state, app.clock, ThemeMode::Light, [this](ThemeMode mode) { chosenModes << mode; },
        std::move(factory), window.get());
    resize(size);
    window->show();
    return *home;
  }

  void resize(QSize size) {
    window->resize(size);
    home->setGeometry(QRect(QPoint(), size));
  }

  // A validated ERP with three branches, the window open on the view; with the settings once
  // closed, no start-up gate is in the way.
  MonitorHome& openValidatedOn(MonitorView view, bool settingsDismissed = false) {
    app.monitor.loadScenario(QStringLiteral("validated_three_branches"));
    if (settingsDismissed)
      app.preferences.values.insert(QStringLiteral("settings_dismissed"), true);
    storeLogin();
    MonitorHome& h = open({1600, 900});
    state->navigation().selectView(view);
    return h;
  }

  // The body once it is a `Screen`: the body host renders on the event loop's next turn.
  template <class Screen>
  Screen* bodyAs() {
    Screen* screen = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
          screen = dynamic_cast<Screen*>(home->bodyHost().body());
          return screen != nullptr;
        },
        5000);
    return shown ? screen : nullptr;
  }

  TestApp app;
  // What the state reaches the outside through; a test may hand it one with the window's own
  // dialogs before it opens.
  AppContext* context = &app.context;
  FakeSecretProtector protector;
  std::unique_ptr<IntegrationMonitorState> state;
  std::unique_ptr<QWidget> window;
  MonitorHome* home = nullptr;
  QList<ThemeMode> chosenModes;
};
