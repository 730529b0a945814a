#pragma once

#include <gtest/gtest.h>
#include <QCoroTask>
#include <QTest>

#include "app/features/common/view/screen_view.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/navigation/navigation.h"
#include "app/state/settings/settings_form.h"
#include "tests/gui/column_window.h"
#include "tests/gui/render_wait.h"
#include "tests/support/app/test_app.h"

// The live state parts the monitoring screens show, filled from the fake backend, and a window
// under the light theme to show a screen in.
class MonitorViewsTest : public testing::Test {
 protected:
  using Json = nlohmann::ordered_json;

  MonitorViewsTest()
      : navigation(app.context),
        branches(app.context, form),
        activity(app.context, form, navigation) {}

  // The screen alone in the window, shown at `size`.
  template <class View>
  View* show(View* view, QSize size) {
    return window.showWith(view, size);
  }

  // The window at `size`, laid out and drawn.
  bool resizeWindow(QSize size) {
    return paintedAfter(window, [&] { window.resize(size); });
  }

  void setDiagnostics(const Json& reply) {
    app.monitor.route("GET", "/api/monitor/diagnostics/branches",
                      FakeHttpService::json(200, reply));
    QCoro::waitFor(branches.loadBranchDiagnostics());
  }

  void setLock(const Json& reply) {
    app.monitor.route("GET", "/api/monitor/diagnostics/brivex-lock",
                      FakeHttpService::json(200, reply));
    QCoro::waitFor(activity.loadLockStatus());
  }

  TestApp app;
  SettingsForm form;
  Navigation navigation;
  BranchDirectory branches;
  BrivexActivity activity;
  ThemedWindow window;
};
