#pragma once

#include <gtest/gtest.h>
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "app/features/common/view/screen_view.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/navigation/navigation.h"
#include "app/state/settings/settings_form.h"
#include "app/theme/delmora_theme.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/support/app/test_app.h"

// The live state parts the monitoring screens show, filled from the fake backend, and a window
// under the light theme to show a screen in.
class MonitorViewsTest : public testing::Test {
 protected:
  using Json = nlohmann::ordered_json;

  MonitorViewsTest()
      : navigation(app.context),
        branches(app.context, form),
        activity(app.context, form, navigation) {
    delmora::Theme theme = AppDelmoraTheme::forBrightness(delmora::Brightness::Light);
    theme.motion = delmora::Motion::still();
    delmora::ThemeScope::install(window, theme);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
  }

  // The screen alone in the window, shown at `size`.
  template <class View>
  View* show(View* view, QSize size) {
    window.layout()->addWidget(view);
    window.resize(size);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return view;
  }

  void resizeWindow(QSize size) {
    window.resize(size);
    QTest::qWait(1);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }

  // Runs `change` and waits for the screen's render that follows it.
  template <class Change>
  bool renderedAfter(ScreenView* view, Change change) {
    QSignalSpy spy(view, &ScreenView::rendered);
    change();
    const bool rendered = QTest::qWaitFor([&] { return spy.count() > 0; }, 5000);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return rendered;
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
  QWidget window;
};
