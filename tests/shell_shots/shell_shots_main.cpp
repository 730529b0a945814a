// Pictures of the shell for looking at: the gate, the desktop, dense and compact shells, the
// pill's states, the theme menu and the keyboard focus, in light and dark, on the design's sizes
// and on the screens the app was tried on, against the in-process fake backend with the clock
// frozen at 05/03/2025 14:07 in America/Sao_Paulo. Usage: tolvara_shell_shots OUTPUT_DIR [PREFIX]
// (with a prefix, only the pictures whose names start with it)
#include <time.h>

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTextStream>
#include <QTimeZone>
#include <algorithm>
#include <functional>

#include "app/features/events/model/events_model.h"
#include "app/features/events/view/communication_timeline.h"
#include "app/features/events/view/events_page.h"
#include "app/features/events/view/events_view.h"
#include "app/features/products/model/products_model.h"
#include "app/features/products/view/products_view.h"
#include "app/main/app_root.h"
#include "app/shell/model/window_placement.h"
#include "app/shell/monitor_home.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_session.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/app_style.h"
#include "app/widgets/lists/page_list.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/delmora_fonts.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/render_wait.h"
#include "tests/shell_shots/monitor_view_shots.h"
#include "tests/shell_shots/shell_shot.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/replies_delivered.h"
#include "tests/support/app/temporary_home.h"
#include "tests/support/app/test_app.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

void threeBranches(TestApp& app, Json activity) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  storeLogin(app);
  if (activity.is_null())
    app.monitor.route("GET", "/api/monitor/activity/brivex", FakeHttpService::text(503, "x"));
  else
    app.monitor.setActivity(std::move(activity));
}

bool take(const Shot& shot, bool dark, const QString& folder) {
  TestApp app;
  app.durations = Durations::base();  // no sync during the picture
  app.clock.set(QDateTime(QDate(2025, 3, 5), QTime(14, 7), QTimeZone("America/Sao_Paulo")));
  if (shot.prepare) shot.prepare(app);
  FakeSecretProtector protector;
  InitialSecrets secrets = QCoro::waitFor(readInitialSecrets(app.preferences, protector));
  IntegrationMonitorState state(app.context, protector, std::move(secrets));
  state.initialise();
  if (!QTest::qWaitFor(
          [&] { return !state.session().validatingTrelmo() && (!shot.ready || shot.ready(state)); },
          10000))
    return false;
  QWidget window;
  delmora::Theme theme =
      AppDelmoraTheme::forBrightness(dark ? delmora::Brightness::Dark : delmora::Brightness::Light);
  theme.motion = delmora::Motion::still();
  delmora::ThemeScope::install(window, theme);
  window.resize(shot.size);
  auto* home = new MonitorHome(
      state, app.clock, dark ? ThemeMode::Dark : ThemeMode::Light, [](ThemeMode) {}, {}, &window);
  home->setGeometry(QRect(QPoint(), shot.size));
  window.show();
  // Active, so a control given the focus shows its ring.
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return false;
  if (shot.act) shot.act(state, *home);
  // The body follows on the event loop's next turns: wait until it shows the state's choice.
  if (!QTest::qWaitFor([&] { return home->bodyHost().choice() == state.bodyChoice(); }, 5000))
    return false;
  // The replies to what the screen asked for as it opened have arrived and are drawn, then the
  // replies to what those led it to ask, each drawn twice in a row so that what the first
  // paint queued is in the picture.
  for (int round = 0; round < 2; ++round)
    if (!repliesDelivered(*app.http) || !settledPaint(window)) return false;
  QPixmap picture = window.grab();
  if (auto* menu = home->topBar().themeButton().menu(); menu->isVisible()) {
    // The menu is a window of its own: draw it where it opened.
    QPainter painter(&picture);
    // The offscreen screen is small, so the menu may have been pushed aside: draw it under
    // its button, where a real screen shows it.
    const QWidget& button = home->topBar().themeButton();
    const QPoint at = button.mapTo(&window, QPoint(0, button.height() + 4));
    painter.drawPixmap(at, menu->grab());
    menu->close();
  }
  const QString path = folder + u'/' + shot.name + (dark ? u"_dark.png"_s : u"_light.png"_s);
  state.dispose();
  return picture.save(path);
}

}  // namespace

int main(int argc, char** argv) {
  // The pictures' times are Sao Paulo's whatever the machine's zone: set before Qt reads it.
  qputenv("TZ", "America/Sao_Paulo");
  tzset();
  // A home of its own for the run's caches and runtime files, gone after the application.
  const TemporaryHome home;
  if (!home.isValid()) return home.reportFailure();
  QApplication application(argc, argv);
  // Drawn as the program draws: its locale, its style (scroll bars, menus, tool tips).
  QLocale::setDefault(frameLocale());
  QApplication::setStyle(new AppStyle);
  delmora::registerBundledFonts();
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"shots/shell"_s;
  QDir().mkpath(folder);

  const QSize desktop{1600, 900}, dense{1280, 720}, compact{960, 720};
  const auto lockActive = [](TestApp& app) {
    threeBranches(app, {{"isBusy", false}, {"status", "idle"}});
    app.monitor.route("GET", "/api/monitor/diagnostics/brivex-lock",
                      FakeHttpService::json(200, {{"isActive", true},
                                                  {"ownerName", "Envio de precos"},
                                                  {"lockedUntil", "2025-03-05T14:09:05-03:00"}}));
  };
  const auto running = [](TestApp& app) {
    threeBranches(app, {{"isBusy", true},
                        {"title", "Buscando respostas"},
                        {"startedAt", "2025-03-05T14:04:30-03:00"},
                        {"productsTotal", 10},
                        {"productsAnalyzed", 4},
                        {"productsChanged", 1},
                        {"productsApplied", 3},
                        {"currentProductIndex", 5},
                        {"currentProductDescription", "Arroz tipo 1"},
                        {"currentProductCode", "789"}});
  };
  std::vector<Shot> shots{
      {u"gate_desktop"_s, desktop, nullptr, nullptr,
       [](IntegrationMonitorState& s, MonitorHome&) {
         s.navigation().selectView(MonitorView::Products);
       }},
      {u"gate_six_branches_compact"_s, compact,
       [](TestApp& app) {
         app.monitor.loadScenario(u"six_branches_without_keys"_s);
         app.preferences.values.insert(u"trelmo_user"_s, u"operador"_s);
         app.preferences.values.insert(u"trelmo_password"_s,
                                       FakeSecretProtector::tokenFor(u"senha"_s));
       },
       nullptr, nullptr},
      {u"shell_desktop_idle"_s, desktop, [](TestApp& app) { threeBranches(app, nullptr); }, nullptr,
       nullptr},
      {u"shell_dense_running"_s, dense, running,
       [](IntegrationMonitorState& s) { return s.activity().activityRunning(); }, nullptr},
      {u"shell_compact_running"_s, compact, running,
       [](IntegrationMonitorState& s) { return s.activity().activityRunning(); }, nullptr},
      {u"shell_desktop_running"_s, desktop, running,
       [](IntegrationMonitorState& s) { return s.activity().activityRunning(); }, nullptr},
      // Dense and narrow: the top bar takes two rows.
      {u"shell_two_row_bar"_s,
       {1100, 800},
       running,
       [](IntegrationMonitorState& s) { return s.activity().activityRunning(); },
       nullptr},
      {u"settings_desktop"_s, desktop, [](TestApp& app) { threeBranches(app, nullptr); }, nullptr,
       [](IntegrationMonitorState& s, MonitorHome&) {
         s.navigation().selectView(MonitorView::Settings);
       }},
      {u"shell_desktop_finished"_s, desktop, [](TestApp& app) { threeBranches(app, nullptr); },
       nullptr,
       [](IntegrationMonitorState& s, MonitorHome&) {
         s.activity().start(u"Enviando produtos"_s, u"Envio em andamento."_s);
         s.activity().finish(
             u"Respostas buscadas"_s,
             u"4 de 10 produto(s) analisado(s): 1 atualizado(s), 3 ja correto(s)."_s);
       }},
      {u"shell_desktop_lock"_s, desktop, lockActive,
       [](IntegrationMonitorState& s) { return s.activity().lockStatus().isActive; }, nullptr},
      {u"dashboard_desktop_lock"_s, desktop, lockActive,
       [](IntegrationMonitorState& s) { return s.activity().lockStatus().isActive; },
       [](IntegrationMonitorState& s, MonitorHome&) {
         s.navigation().selectView(MonitorView::Dashboard);
       }},
      {u"products_dense"_s, dense, [](TestApp& app) { threeBranches(app, nullptr); }, nullptr,
       [](IntegrationMonitorState& s, MonitorHome&) {
         s.navigation().selectView(MonitorView::Products);
       }},
      {u"theme_menu"_s, desktop, [](TestApp& app) { threeBranches(app, nullptr); }, nullptr,
       [](IntegrationMonitorState&, MonitorHome& h) { h.topBar().themeButton().openMenu(); }},
      // Compact, on the settings: no navigation item is marked.
      {u"settings_800x600"_s,
       {800, 600},
       [](TestApp& app) { threeBranches(app, nullptr); },
       nullptr,
       [](IntegrationMonitorState& s, MonitorHome&) {
         s.navigation().selectView(MonitorView::Settings);
       }},
  };
  // The events screen in the window, once its first load has shown the 80 communications.
  const auto events = [](TestApp& app) {
    app.monitor.loadScenario(u"events_80"_s);
    storeLogin(app);
  };
  const auto openEvents = [](IntegrationMonitorState& s, MonitorHome& h) {
    s.navigation().selectView(MonitorView::Events);
    // Drawn once the first load's rows are shown at their full height.
    if (!QTest::qWaitFor(
            [&] {
              const auto* view = dynamic_cast<EventsView*>(h.bodyHost().body());
              if (!view || view->model().loading()) return false;
              const PageList& rows = view->page().timeline()->list();
              return rows.model()->rowCount() > 0 && rows.isVisible() &&
                     rows.height() >= rows.heightForWidth(rows.width());
            },
            5000))
      qWarning("a picture is taken before its screen settled");
  };
  for (const auto& [name, size] : {std::pair{u"events_desktop"_s, desktop},
                                   {u"events_dense"_s, dense},
                                   {u"events_compact"_s, compact},
                                   {u"events_800x600"_s, QSize(800, 600)}})
    shots.push_back({name, size, events, nullptr, openEvents});
  // The products screen with its indicators open over the 120 products: the company selector's
  // dashboard loaded and the indicator cards, in one row or paged.
  const auto products = [](TestApp& app) {
    app.monitor.loadScenario(u"products_120"_s);
    storeLogin(app);
  };
  const auto openIndicators = [](IntegrationMonitorState& s, MonitorHome& h) {
    s.navigation().selectView(MonitorView::Products);
    if (!QTest::qWaitFor([&] { return dynamic_cast<ProductsView*>(h.bodyHost().body()); }, 5000))
      qWarning("a picture is taken before its screen settled");
    ProductsModel& model = static_cast<ProductsView*>(h.bodyHost().body())->model();
    if (!QTest::qWaitFor([&] { return !model.loadingProducts(); }, 5000))
      qWarning("a picture is taken before its screen settled");
    model.toggleProductIndicators();
    if (!QTest::qWaitFor([&] { return !model.loadingTaxDashboard(); }, 5000))
      qWarning("a picture is taken before its screen settled");
  };
  for (const auto& [name, size] : {std::pair{u"products_indicators_desktop"_s, desktop},
                                   {u"products_indicators_dense"_s, dense},
                                   {u"products_indicators_compact"_s, compact}})
    shots.push_back({name, size, products, nullptr, openIndicators});
  // The products, pricing and events screens on the sizes the app was tried on, with the
  // signature line below them.
  const auto pricing = [](TestApp& app) {
    app.monitor.loadScenario(u"pricing_three_statuses"_s);
    storeLogin(app);
  };
  const auto openOn = [](MonitorView view) {
    return [view](IntegrationMonitorState& s, MonitorHome& h) {
      s.navigation().selectView(view);
      if (!QTest::qWaitFor([&] { return h.bodyHost().choice() == s.bodyChoice(); }, 5000))
        qWarning("a picture is taken before its screen settled");
    };
  };
  for (const QSize size : {QSize(1600, 900), QSize(1024, 700), QSize(800, 600)}) {
    const QString at = u'_' + QString::number(size.width()) + u'x' + QString::number(size.height());
    shots.push_back(
        {u"signature_products"_s + at, size, products, nullptr, openOn(MonitorView::Products)});
    shots.push_back(
        {u"signature_pricing"_s + at, size, pricing, nullptr, openOn(MonitorView::Pricing)});
    shots.push_back({u"signature_events"_s + at, size, events, nullptr, openEvents});
  }
  const auto isRunning = [](IntegrationMonitorState& s) { return s.activity().activityRunning(); };
  const auto isLocked = [](IntegrationMonitorState& s) { return s.activity().activityWaiting(); };
  const auto sixBranchesGate = [](TestApp& app) {
    app.monitor.loadScenario(u"six_branches_without_keys"_s);
    app.preferences.values.insert(u"trelmo_user"_s, u"operador"_s);
    app.preferences.values.insert(u"trelmo_password"_s, FakeSecretProtector::tokenFor(u"senha"_s));
  };
  // The screens the app was tried on, and the smallest window it allows.
  for (const QSize size :
       {QSize(1440, 900), QSize(1024, 700), QSize(800, 600), kMinimumWindowSize}) {
    const QString at = u'_' + QString::number(size.width()) + u'x' + QString::number(size.height());
    shots.push_back(
        {u"gate"_s + at, size, nullptr, nullptr, [](IntegrationMonitorState& s, MonitorHome&) {
           s.navigation().selectView(MonitorView::Products);
         }});
    shots.push_back({u"gate_six_branches"_s + at, size, sixBranchesGate, nullptr, nullptr});
    shots.push_back({u"shell_running"_s + at, size, running, isRunning, nullptr});
    shots.push_back({u"shell_lock"_s + at, size, lockActive, isLocked, nullptr});
  }
  // The keyboard focus on each kind of control the shell paints itself, and on the gear.
  const auto withBranches = [](TestApp& app) { threeBranches(app, nullptr); };
  const struct {
    const char16_t* name;
    QSize size;
    std::function<QWidget*(MonitorHome&)> control;
  } focused[] = {
      {u"focus_nav_1440x900",
       {1440, 900},
       [](MonitorHome& h) { return h.sidePanel().navButtons()[1]; }},
      {u"focus_selected_nav_1440x900",
       {1440, 900},
       [](MonitorHome& h) { return h.sidePanel().navButtons()[0]; }},
      {u"focus_tile_1440x900",
       {1440, 900},
       [](MonitorHome& h) -> QWidget* {
         // The second branch, reached by the keys.
         QListView& branches = h.sidePanel().branchList();
         branches.setCurrentIndex(branches.model()->index(1, 0));
         return &branches;
       }},
      {u"focus_side_version_1440x900",
       {1440, 900},
       [](MonitorHome& h) -> QWidget* { return &h.sidePanel().versionPill(); }},
      {u"focus_theme_1024x700",
       {1024, 700},
       [](MonitorHome& h) -> QWidget* { return &h.topBar().themeButton(); }},
      {u"focus_version_1024x700",
       {1024, 700},
       [](MonitorHome& h) -> QWidget* { return &h.topBar().versionPill(); }},
      {u"focus_settings_1024x700",
       {1024, 700},
       [](MonitorHome& h) -> QWidget* { return &h.topBar().settingsButton(); }},
  };
  for (const auto& f : focused)
    shots.push_back({QString::fromUtf16(f.name), f.size, withBranches, nullptr,
                     [control = f.control](IntegrationMonitorState&, MonitorHome& h) {
                       control(h)->setFocus(Qt::TabFocusReason);
                     }});
  shots.push_back({u"focus_compact_nav_800x600"_s,
                   {800, 600},
                   withBranches,
                   nullptr,
                   [](IntegrationMonitorState&, MonitorHome& h) {
                     h.compactNavigation().setFocus(Qt::TabFocusReason);
                     QTest::keyClick(&h.compactNavigation(), Qt::Key_Right);
                     QTest::keyClick(&h.compactNavigation(), Qt::Key_Right);
                   }});
  addMonitorViewShots(shots);
  const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  int failures = 0;
  for (const Shot& shot : shots) {
    if (!shot.name.startsWith(only)) continue;
    for (bool dark : {false, true})
      if (!take(shot, dark, folder)) {
        QTextStream(stderr) << "shot failed: " << shot.name << Qt::endl;
        ++failures;
      }
  }
  return failures == 0 ? 0 : 1;
}
