/*
 * Sets up and tears down the products screen for one picture. The constructor prepares the fake
 * backend, clock and saved login, starts the monitor state over them, waits for the login check,
 * and only then builds and shows the view in a themed window. The destructor undoes this in an
 * order that keeps the state alive while the view exists.
 */
#include "tests/shots/products_screen_stage.h"

#include <QCoroTask>
#include <QCursor>
#include <QTimeZone>
#include <QVBoxLayout>

#include "app/state/branches/branch_directory.h"
#include "app/state/session/erp_session.h"
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/shot_gallery.h"

ProductsScreenStage::ProductsScreenStage(Brightness brightness, QSize size, bool dense) {
  app.durations = Durations::base();
  app.clock.set(QDateTime(QDate(2025, 3, 5), QTime(14, 7), QTimeZone("America/Sao_Paulo")));
  app.monitor.loadScenario(u"products_120"_s);
  app.preferences.values.insert(u"trelmo_user"_s, u"operador"_s);
  // Both login values must be stored before the secrets are read below, as the monitor starts from
  // what that read returns.
  app.preferences.values.insert(u"trelmo_password"_s, FakeSecretProtector::tokenFor(u"senha"_s));
  InitialSecrets secrets = QCoro::waitFor(readInitialSecrets(app.preferences, protector));
  monitor = std::make_unique<IntegrationMonitorState>(app.context, protector, std::move(secrets));
  monitor->initialise();
  if (!QTest::qWaitFor([&] { return !monitor->session().validatingTrelmo(); }, 10000))
    qWarning("a picture is taken before its screen settled");

  Theme theme = AppDelmoraTheme::forBrightness(brightness);
  if (dense) theme = denseViewportTheme(theme);
  window = themedWindow(theme, size);
  auto* column = new QVBoxLayout(window.get());
  column->setContentsMargins(0, 0, 0, 0);
  // The view keeps a raw pointer to the monitor through this callback, so the monitor must outlive
  // it.
  view = new ProductsView(app.context, monitor->branchDirectory(),
                          [s = monitor.get()] { return s->refreshMonitorData(); });
  // The window stands for the whole screen, as the table's own pictures take it.
  view->setScreenSize(size);
  column->addWidget(view);
  window->resize(size);
  // Past the pointer parked in the screen's corner, so no row shows a hover.
  window->move(QCursor::pos() + QPoint(1, 1));
  showExposed(*window);
}

// Held replies are released before the state is disposed of, and the window, with the view in it,
// goes while the monitor object still exists.
ProductsScreenStage::~ProductsScreenStage() {
  app.monitor.releaseHolds();
  monitor->dispose();
  window.reset();
}
