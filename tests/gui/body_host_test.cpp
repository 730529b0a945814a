#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <memory>
#include <optional>

#include "app/api/failure_texts/failure_text.h"
#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/features/dashboard/view/branch_diagnostic_panel.h"
#include "app/features/dashboard/view/dashboard_banners.h"
#include "app/features/dashboard/view/dashboard_cards.h"
#include "app/features/dashboard/view/dashboard_view.h"
#include "app/features/fiscal_entry/view/fiscal_entry_view.h"
#include "app/features/products/view/product_company_selector.h"
#include "app/features/products/view/products_view.h"
#include "app/features/settings/model/icms_cfop_rules_editor_model.h"
#include "app/features/settings/view/fiscal_rules_card.h"
#include "app/features/settings/view/icms_cfop_rule_row_view.h"
#include "app/features/settings/view/icms_cfop_rules_editor.h"
#include "app/features/settings/view/settings_compact_fields.h"
#include "app/features/settings/view/settings_overview_band.h"
#include "app/features/settings/view/settings_tabs.h"
#include "app/features/settings/view/settings_view.h"
#include "app/shell/trelmo_required_view.h"
#include "app/state/settings/certificates_card_model.h"
#include "app/state/settings/lc224_card_model.h"
#include "app/widgets/app_inputs.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/selection/delmora_selection.h"
#include "tests/gui/render_wait.h"
#include "tests/gui/shell_fixture.h"

// The body of the home window: the routing, what each screen is handed, and screens kept and
// rendered in place while their view stays chosen.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;
using Json = nlohmann::ordered_json;

namespace {

constexpr char kCommunicationsScreen[] = "/api/monitor/communications";

// Loads on behalf of a screen's model and toasts the outcome, unless the screen was left;
// `replied`, when given, turns true as the reply comes back, whatever became of the screen.
QCoro::Task<> loadFor(TestApp& app, ScreenModel* model, std::shared_ptr<bool> replied = {}) {
  const auto guard = model->lifeGuard();
  const auto reply =
      co_await callService(app.context, Service::Monitor, monitor_api::kCommunications);
  if (replied) *replied = true;
  if (!guard) co_return;
  app.ui.toast(ToastKind::Success, u"carregado"_s);
  emit model->changed();
}

// A screen whose model loads from the backend as it is built.
class LoadingScreen final : public QWidget {
 public:
  LoadingScreen(TestApp& app, std::shared_ptr<bool> replied, QWidget* parent)
      : QWidget(parent), model(new ScreenModel(this)) {
    loadFor(app, model, std::move(replied));
  }
  ScreenModel* model;
};

// Counts a screen's renders.
struct RenderCount {
  explicit RenderCount(ScreenView* screen) : spy(screen, &ScreenView::rendered) {}
  qsizetype operator()() const { return spy.count(); }
  QSignalSpy spy;
};

// What the settings' overview band shows for the backend: busy while a Brivex routine runs.
bool showsBackendBusy(const SettingsView* settings, bool busy) {
  return settings && settings->band().tiles()[3]->check().busy == busy;
}

// The company choices the products screen offers, after "Todas as empresas".
QStringList companyChoices(const ProductsView* products) {
  QStringList labels;
  if (!products) return labels;
  for (const auto& item : products->companySelector().dropdown().dropdown()->items())
    if (item.value != u"all") labels << item.label;
  return labels;
}

}  // namespace

TEST_F(ShellTest, TheGateLeadsToTheSettingsAndClosingThemShowsTheScreens) {
  open({1600, 900});
  EXPECT_NE(qobject_cast<SettingsView*>(home->bodyHost().body()), nullptr);
  state->navigation().selectView(MonitorView::Products);
  auto* gate = bodyAs<TrelmoRequiredView>();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->shownItems(), (QStringList{u"Usuario do Trelmo."_s, u"Senha do Trelmo."_s}));
  EXPECT_EQ(gate->message(), u"Informe usuario e senha do Trelmo."_s);
  EXPECT_FALSE(gate->validating());

  QTest::mouseClick(&gate->openSettingsButton(), Qt::LeftButton);
  EXPECT_EQ(state->navigation().currentView(), MonitorView::Settings);
  auto* settings = bodyAs<SettingsView>();
  ASSERT_NE(settings, nullptr);
  QTest::mouseClick(&settings->closeButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return state->navigation().settingsDismissed(); }, 5000));
  EXPECT_EQ(state->navigation().currentView(), MonitorView::Products);
  ASSERT_NE(bodyAs<ProductsView>(), nullptr);
}

// The gate's card takes the width the body gives it, up to 860, centred: its texts are not
// squeezed into a narrow column.
TEST_F(ShellTest, TheGateCardIsAsWideAsTheBodyAllowsUpTo860) {
  open({1600, 900});
  state->navigation().selectView(MonitorView::Products);
  auto* gate = bodyAs<TrelmoRequiredView>();
  ASSERT_NE(gate, nullptr);
  for (const QSize window :
       {QSize(1600, 900), QSize(1440, 860), QSize(1024, 700), QSize(800, 560)}) {
    resize(window);
    QApplication::processEvents();
    auto* card = gate->findChild<QWidget*>(u"GateCard"_s);
    ASSERT_NE(card, nullptr);
    // The scroll area's viewport, less the canvas's margins of 24.
    const QWidget* place = gate->findChild<QScrollArea*>()->viewport();
    const QRect inPlace(card->mapTo(place, QPoint()), card->size());
    EXPECT_EQ(card->width(), std::min(860, place->width() - 2 * 24)) << window.width();
    EXPECT_LE(std::abs(inPlace.left() - (place->width() - inPlace.right() - 1)), 1)
        << window.width();
  }
}

TEST_F(ShellTest, LeavingAScreenWhileItsRequestIsHeldDropsTheReply) {
  app.monitor.route("GET", kCommunicationsScreen,
                    Reply::held(FakeHttpService::json(200, Json::array())));
  app.preferences.values.insert(u"settings_dismissed"_s, true);
  const auto replied = std::make_shared<bool>(false);
  QPointer<ScreenModel> model;
  // Read as the next screen is built, in the same turn as the leaving: the old screen's
  // deferred delete has not run yet, so only the leaving itself can have stopped its model.
  std::optional<bool> leftWhenReplaced;
  open({1600, 900}, [&](const BodyChoice& choice, QWidget* parent) -> QWidget* {
    if (choice.view == MonitorView::Events) return new LoadingScreen(app, replied, parent);
    if (model && !leftWhenReplaced) leftWhenReplaced = !model->alive();
    return BodyHost::buildScreen(*state, choice, parent);
  });
  state->navigation().selectView(MonitorView::Events);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return dynamic_cast<LoadingScreen*>(home->bodyHost().body()) != nullptr; }, 5000));
  model = dynamic_cast<LoadingScreen*>(home->bodyHost().body())->model;
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kCommunicationsScreen));

  state->navigation().selectView(MonitorView::Dashboard);
  ASSERT_NE(bodyAs<DashboardView>(), nullptr);
  ASSERT_TRUE(leftWhenReplaced.has_value());
  EXPECT_TRUE(*leftWhenReplaced);
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return *replied && model.isNull(); }, 5000));
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_EQ(state->navigation().currentView(), MonitorView::Dashboard);
}

TEST_F(ShellTest, TheSettingsScreenReadsTheStatesPartsAndItsOperationsReachTheState) {
  openValidatedOn(MonitorView::Settings);
  auto* settings = bodyAs<SettingsView>();
  ASSERT_NE(settings, nullptr);
  const SettingsViewInputs& in = settings->inputs();

  // The state's own parts, not copies: what the screen reads is what the state holds now.
  EXPECT_EQ(&in.branches, &state->branchDirectory());
  EXPECT_EQ(&in.form, &state->settingsForm());
  EXPECT_EQ(&in.session, &state->session());
  EXPECT_EQ(&in.commands, &state->commands());
  EXPECT_EQ(&in.lc224, &state->lc224());
  EXPECT_EQ(&in.navigation, &state->navigation());
  EXPECT_EQ(in.branches.branches().size(), 3);
  EXPECT_EQ(&in.form.pollingText(), &state->settingsForm().pollingText());
  EXPECT_EQ(in.lc224.lc224Filter(), u"all"_s);

  // The branch form's controllers are the state's own, created there when missing.
  const QString id = in.branches.branches()[0].id;
  TextModel& name = in.branchText(BranchField::Name, id);
  EXPECT_EQ(state->settingsForm().branchTexts(BranchField::Name).value(id), &name);

  // Callbacks run the state's operations; each change re-renders the same screen.
  const SettingsViewInputs::Actions actions = in.actions;
  actions.setSwitch[std::size_t(SettingFlag::FiscalDocumentsEnabled)](true);
  actions.setSwitch[std::size_t(SettingFlag::FiscalEntryEnabled)](true);
  EXPECT_TRUE(state->settingsForm().flag(SettingFlag::FiscalDocumentsEnabled));
  actions.setLc224Filter(id);
  EXPECT_EQ(state->lc224().lc224Filter(), id);
  // The "Timers" check turns ok once both switches are on.
  ASSERT_TRUE(QTest::qWaitFor([&] { return settings->band().tiles()[2]->check().ok; }, 5000));
  EXPECT_EQ(home->bodyHost().body(), settings);

  // The start loads the pending rules once the login is validated; that load is counted first.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/fiscal-rules/pending-cfop"));
  const auto before = app.monitor.requests("GET", "/api/monitor/fiscal-rules/pending-cfop").size();
  QCoro::waitFor(actions.loadCfopPendingRules());
  EXPECT_EQ(app.monitor.requests("GET", "/api/monitor/fiscal-rules/pending-cfop").size(),
            before + 1);

  // The branch switches change the state's list, the refresh asks the backend.
  actions.setBranchMonitoring(id, false);
  EXPECT_FALSE(state->settingsForm().branchEnabled().value(id, true));
  actions.setBranchDefaultEntryOrigin(id, u" bo "_s);
  EXPECT_EQ(in.branches.branches()[0].defaultEntryOrigin, u"BO"_s);
  EXPECT_FALSE(in.branches.branches()[0].enabled);
  const auto refreshes = app.monitor.requests("POST", "/api/monitor/branches/refresh").size();
  QCoro::waitFor(actions.refreshBranchesFromTrelmo());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/branches/refresh").size(), refreshes + 1);
  EXPECT_EQ(state->session().trelmoMessage(), u"3 filiais atualizadas com os dados do Trelmo."_s);

  // A top-bar activity makes Brivex busy, and the screen shown re-renders with the flag.
  state->activity().start(u"Enviando"_s, QString());
  EXPECT_TRUE(in.commands.brivexBusy());
  ASSERT_TRUE(QTest::qWaitFor([&] { return showsBackendBusy(settings, true); }, 5000));
  EXPECT_EQ(home->bodyHost().body(), settings);
}

TEST_F(ShellTest, TheRoutingHandsTheScreensTheMonitorRefreshAndTheDiagnostics) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  app.preferences.values.insert(u"settings_dismissed"_s, true);
  storeLogin();
  open({1600, 900});
  const auto validations = [this] {
    return app.monitor.requests("POST", "/api/monitor/bootstrap/validate").size();
  };

  state->navigation().selectView(MonitorView::Products);
  auto* products = bodyAs<ProductsView>();
  ASSERT_NE(products, nullptr);
  const qsizetype before = validations();
  QTest::mouseClick(&products->refreshButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !app.ui.toasts.isEmpty() && app.ui.toasts.last().message == u"Dados atualizados."_s;
      },
      10000));
  EXPECT_EQ(validations(), before + 1);
  EXPECT_FALSE(app.monitor.requests("GET", "/api/monitor/diagnostics/branches").isEmpty());

  state->navigation().selectView(MonitorView::FiscalEntry);
  auto* fiscalEntry = bodyAs<FiscalEntryView>();
  ASSERT_NE(fiscalEntry, nullptr);
  const RefreshMonitorData entryRefresh = fiscalEntry->refreshMonitorData();
  ASSERT_TRUE(entryRefresh);
  state->settingsForm().trelmoPasswordText().setText({});
  const Result<void> refused = QCoro::waitFor(entryRefresh());
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(failureText(refused.failure()), u"Exception: Informe usuario e senha do Trelmo."_s);
  EXPECT_EQ(state->session().trelmoMessage(), u"Informe usuario e senha do Trelmo."_s);
}

TEST_F(ShellTest, TheSettingsScreenKeepsFocusScrollAndAHeldReplyThroughABrivexActivity) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  storeLogin();
  open({1600, 900});
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  state->navigation().selectView(MonitorView::Settings);
  const QPointer<SettingsView> settings = bodyAs<SettingsView>();
  ASSERT_TRUE(settings);
  for (int tap = 0; tap < 7; ++tap) state->navigation().handleVersionTap();

  // The operator is typing in a rule's CFOP down the sheet, and the screen waits for a reply.
  // Locked, the field takes no focus.
  IcmsCfopRuleRowView* rule = settings->fiscalRulesCard().cfopRulesEditor().rows()[3];
  QLineEdit& field = rule->cfopEstadual();
  EXPECT_EQ(field.focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(field.isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return field.isEnabled(); }, 5000));
  field.setFocus();
  ASSERT_TRUE(field.hasFocus());
  QScrollBar* scroll = settings->scrollArea().verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 100);
  scroll->setValue(100);
  app.monitor.route("GET", kCommunicationsScreen,
                    Reply::held(FakeHttpService::json(200, Json::array())));
  // On behalf of a model of the screen, its CFOP rules editor's.
  loadFor(app, &settings->fiscalRulesCard().cfopRulesEditor().model());
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kCommunicationsScreen));
  const RenderCount renders(settings);

  // The backend's routine starts and ends, as the periodic sync and the progress poll see it:
  // Brivex turns busy and idle again.
  // With its start time, so a sync in flight when the test clock moves on restarts the activity
  // from it rather than from the moved clock, inside the finished-poll guard for good.
  const std::string startedAt = app.clock.now().toUTC().toString(Qt::ISODateWithMs).toStdString();
  app.monitor.setActivity(
      {{"isBusy", true}, {"title", "Buscando respostas"}, {"startedAt", startedAt}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return state->commands().brivexBusy(); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return showsBackendBusy(settings, true); }, 5000));
  app.monitor.setActivity({{"isBusy", false}, {"status", "success"}});
  app.clock.advanceSeconds(4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !state->commands().brivexBusy(); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return showsBackendBusy(settings, false); }, 5000));

  // What the body host itself follows changes too: a branch switch and a setting flag.
  QSignalSpy hostHeard(state.get(), &IntegrationMonitorState::changed);
  const int rendersBefore = renders();
  state->branchDirectory().setMonitoring(u"1"_s, false);
  state->settingsForm().setFlag(SettingFlag::FiscalDocumentsEnabled, true);
  ASSERT_EQ(hostHeard.count(), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return renders() > rendersBefore; }, 5000));

  // The same screen, re-rendered: the field keeps the focus, the sheet its place, and the reply
  // still lands.
  ASSERT_TRUE(settings);
  EXPECT_EQ(home->bodyHost().body(), settings.data());
  EXPECT_GE(renders(), 2);
  EXPECT_EQ(settings->fiscalRulesCard().cfopRulesEditor().rows()[3], rule);
  EXPECT_TRUE(field.hasFocus());
  EXPECT_EQ(scroll->value(), 100);
  app.monitor.releaseHolds();
  // After the unlock's own notice.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !app.ui.toasts.isEmpty() && app.ui.toasts.last().message == u"carregado"_s; },
      5000));
}

TEST_F(ShellTest, TheDashboardKeepsItsScrollThroughLockHeartbeatsAndADiagnosticsReload) {
  openValidatedOn(MonitorView::Dashboard, true);
  resize({1280, 640});
  const QPointer<DashboardView> dashboard = bodyAs<DashboardView>();
  ASSERT_TRUE(dashboard);
  QScrollBar* scroll = dashboard->scrollArea().verticalScrollBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->maximum() > 100; }, 5000));
  scroll->setValue(100);

  // Two lock states in turn, read by the periodic sync, then the diagnostics reloaded.
  for (const char* until : {"2025-03-05T14:08:00-03:00", "2025-03-05T14:09:00-03:00"}) {
    app.monitor.route("GET", "/api/monitor/diagnostics/brivex-lock",
                      FakeHttpService::json(200, {{"isActive", true},
                                                  {"lockedUntil", until},
                                                  {"message", std::string("ate ") + until}}));
    const QString line = u"ate "_s + QString::fromLatin1(until);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dashboard && dashboard->lockPanel().line() == line; }, 10000));
  }
  app.monitor.route("GET", "/api/monitor/diagnostics/branches",
                    FakeHttpService::json(200, Json::parse(R"([
                        {"branchId": "1", "status": "healthy"}, {"branchId": "2"}])")));
  QCoro::waitFor(state->branchDirectory().loadBranchDiagnostics());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return dashboard && dashboard->diagnosticPanel().tiles().size() == 2; }, 5000));

  // And what the body host itself follows: a branch switch and a setting flag, both shown.
  const auto activeBranches = [&] { return dashboard->kpiCards()[0]->figure().value; };
  const QString fewer = QString::number(activeBranches().toInt() - 1);
  QSignalSpy hostHeard(state.get(), &IntegrationMonitorState::changed);
  state->branchDirectory().setMonitoring(u"1"_s, false);
  state->settingsForm().setFlag(SettingFlag::FiscalDocumentsEnabled, true);
  ASSERT_EQ(hostHeard.count(), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dashboard && activeBranches() == fewer; }, 5000));

  ASSERT_TRUE(dashboard);
  EXPECT_EQ(home->bodyHost().body(), dashboard.data());
  EXPECT_EQ(scroll->value(), 100);
}

TEST_F(ShellTest, ABranchRefreshStartedFromTheProductsScreenReachesItInPlace) {
  openValidatedOn(MonitorView::Products, true);
  const QPointer<ProductsView> products = bodyAs<ProductsView>();
  ASSERT_TRUE(products);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return companyChoices(products) ==
               QStringList{u"Delmora Centro"_s, u"Delmora Norte"_s, u"Delmora Litoral"_s};
      },
      5000));

  app.monitor.setBranches(Json::parse(R"([
      {"id": "1", "name": "Matriz Centro", "tokenAlias": "k1", "enabled": true},
      {"id": "4", "name": "Filial Nova", "tokenAlias": "k4", "enabled": true}])"));
  QTest::mouseClick(&products->refreshButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return companyChoices(products) == QStringList{u"Matriz Centro"_s, u"Filial Nova"_s};
      },
      5000));
  ASSERT_TRUE(products);
  EXPECT_EQ(home->bodyHost().body(), products.data());
}

TEST_F(ShellTest, FiveChangesInOneTurnGiveTheSettingsScreenOneRender) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  storeLogin();
  // No sync changes anything while the renders are counted.
  app.durations.set(Dur::ActivitySyncPeriod, std::chrono::hours(1));
  open({1600, 900});
  state->navigation().selectView(MonitorView::Settings);
  const QPointer<SettingsView> settings = bodyAs<SettingsView>();
  ASSERT_TRUE(settings);
  ASSERT_TRUE(paintedAfter(*settings));  // the visit's own render is behind
  const RenderCount renders(settings);
  StateGroups touched;
  const auto connection = QObject::connect(state.get(), &IntegrationMonitorState::changed,
                                           [&touched](StateGroups groups) { touched |= groups; });

  state->settingsForm().setFlag(SettingFlag::FiscalDocumentsEnabled, true);
  state->lc224().setLc224Filter(u"2"_s);
  state->branchDirectory().setMonitoring(u"1"_s, false);
  state->activity().start(u"Enviando"_s, QString());
  for (int tap = 0; tap < 7; ++tap) state->navigation().handleVersionTap();
  QObject::disconnect(connection);
  EXPECT_EQ(renders(), 0);  // nothing renders inside the changes
  for (StateGroup group : {StateGroup::SettingsForm, StateGroup::Branches, StateGroup::View})
    EXPECT_TRUE(touched.testFlag(group)) << int(group);

  ASSERT_TRUE(QTest::qWaitFor([&] { return renders() >= 1; }, 5000));
  // A second render would be queued with the first, ahead of the next paint.
  ASSERT_TRUE(paintedAfter(*settings));
  ASSERT_TRUE(settings);
  EXPECT_EQ(renders(), 1);
  EXPECT_EQ(settings->tabs().visibleButtons().size(), 4);
  EXPECT_FALSE(settings->saveButton().isHidden());
  EXPECT_TRUE(showsBackendBusy(settings, true));
}

TEST_F(ShellTest, TheSettingsScreensBrivexCommandsReachTheState) {
  // No activity sync replaces a finished command's texts before they are read.
  app.durations.set(Dur::ActivitySyncPeriod, std::chrono::hours(1));
  app.monitor.loadScenario(u"validated_three_branches"_s);
  app.monitor.route("POST", "/api/monitor/sped/0200/send-now",
                    FakeHttpService::json(200, {{"productsSent", 7}, {"branchesProcessed", 2}}));
  app.monitor.route("POST", "/api/monitor/brivex/returns/check-now",
                    FakeHttpService::json(200, {{"ReturnedItems", 2}}));
  app.monitor.route("POST", "/api/monitor/pricing/products/send-now",
                    FakeHttpService::json(200, {{"productsSent", 4}, {"branchesProcessed", 2}}));
  app.monitor.route("POST", "/api/monitor/fiscal-documents/send-full-load",
                    FakeHttpService::json(200, {{"documentsSent", 7}, {"branchesProcessed", 2}}));
  app.monitor.route("POST", "/api/monitor/fiscal-documents/resend-period",
                    FakeHttpService::json(200, {{"documentsSent", 3}, {"branchesProcessed", 2}}));
  storeLogin();
  open({1600, 900});
  state->navigation().selectView(MonitorView::Settings);
  auto* settings = bodyAs<SettingsView>();
  ASSERT_NE(settings, nullptr);
  const SettingsViewInputs::Actions actions = settings->inputs().actions;
  actions.setSwitch[std::size_t(SettingFlag::FiscalDocumentsEnabled)](true);
  const BrivexActivity& activity = state->activity();

  QCoro::waitFor(actions.send0200Now());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/sped/0200/send-now").size(), 1);
  EXPECT_EQ(activity.activityTitle(), u"Produtos enviados"_s);
  EXPECT_EQ(activity.activityMessage(), u"7 produtos enviados em 2 filial(is). 0 ignorado(s)."_s);

  QCoro::waitFor(actions.sendPricingNow());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/pricing/products/send-now").size(), 1);
  EXPECT_EQ(activity.activityTitle(), u"Documentos enviados"_s);

  QCoro::waitFor(actions.checkProductReturnsNow());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/brivex/returns/check-now").size(), 1);
  EXPECT_EQ(activity.activityTitle(), u"Retornos buscados"_s);

  app.ui.answer(true);
  QCoro::waitFor(actions.sendFiscalDocumentsFullLoad());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/fiscal-documents/send-full-load").size(), 1);
  EXPECT_EQ(activity.activityTitle(), u"Carga geral enviada"_s);

  app.ui.answer(QDate(2025, 3, 1));
  app.ui.answer(QDate(2025, 3, 5));
  QCoro::waitFor(actions.resendFiscalDocumentsPeriod());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/fiscal-documents/resend-period").size(), 1);
  EXPECT_EQ(activity.activityTitle(), u"Periodo reenviado"_s);
  EXPECT_EQ(app.ui.dialogTitles,
            (QStringList{u"Enviar carga geral"_s, u"Data inicial"_s, u"Data final"_s}));
}

TEST_F(ShellTest, TheSettingsScreensCertificateAndLc224OperationsReachTheState) {
  openValidatedOn(MonitorView::Settings);
  auto* settings = bodyAs<SettingsView>();
  ASSERT_NE(settings, nullptr);
  const SettingsViewInputs& in = settings->inputs();
  const SettingsViewInputs::Actions actions = in.actions;
  const BranchConfig branch = in.branches.branches()[1];

  // A list file lands in the field the screen asked for.
  app.platform.files.push_back(PickedFile{u"ncm.csv"_s, "8471\n8517"});
  app.platform.files.push_back(PickedFile{u"excecoes.txt"_s, "8517"});
  QCoro::waitFor(actions.importLc224Inclusion());
  QCoro::waitFor(actions.importLc224Exception());
  EXPECT_EQ(in.form.lc224InclusionText().text(), u"8471\n8517"_s);
  EXPECT_EQ(in.form.lc224ExceptionText().text(), u"8517"_s);
  EXPECT_EQ(in.lc224.lc224Message(), u"Arquivo excecoes.txt importado para a lista."_s);

  // A real preview reaches the screen; changing the filter afterwards takes it away, and with
  // it the fingerprint: nothing is left to apply.
  QCoro::waitFor(actions.previewLc224());
  EXPECT_EQ(in.lc224.lc224Preview().size(), 2);
  ASSERT_TRUE(in.lc224.lc224PreviewFingerprint());
  actions.setLc224Filter(branch.id);
  EXPECT_TRUE(in.lc224.lc224Preview().isEmpty());
  EXPECT_TRUE(in.lc224.lc224Message().isEmpty());
  EXPECT_FALSE(in.lc224.lc224PreviewFingerprint());
  QCoro::waitFor(actions.applyLc224());
  EXPECT_TRUE(app.monitor.requests("POST", "/api/monitor/lc224/apply").isEmpty());
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].message, u"Confira os produtos antes de aplicar a LC 224."_s);

  // Previewed again for the new filter, it is applied.
  QCoro::waitFor(actions.previewLc224());
  EXPECT_EQ(
      app.monitor.requests("POST", "/api/monitor/lc224/preview").constLast().json()["branchId"],
      branch.id.toStdString());
  QCoro::waitFor(actions.applyLc224());
  EXPECT_EQ(in.lc224.lc224Message(), u"2 produtos atualizados."_s);

  // The certificate buttons' operations: upload, then removal, each shown on the screen.
  app.platform.files.push_back(PickedFile{u"norte.pfx"_s, "\x30\x82"});
  app.ui.answer(u"segredo"_s);
  QCoro::waitFor(actions.uploadFiscalDocumentCertificate(branch));
  const CertificatesCardModel& certificates = in.certificates;
  ASSERT_EQ(certificates.certificateStatuses().size(), 1);
  EXPECT_EQ(certificates.certificateStatuses()[0].branchId, branch.id);
  EXPECT_EQ(certificates.certificateStatuses()[0].status, u"ready"_s);
  QCoro::waitFor(actions.deleteFiscalDocumentCertificate(branch));
  EXPECT_TRUE(certificates.certificateStatuses().isEmpty());
  EXPECT_EQ(
      app.monitor
          .requests("DELETE", "/api/monitor/fiscal-documents/certificates/" + branch.id.toUtf8())
          .size(),
      1);
  EXPECT_TRUE(certificates.certificateBusyBranchIds().isEmpty());
  EXPECT_TRUE(app.ui.inlineMessages.isEmpty());
  EXPECT_EQ(home->bodyHost().body(), settings);
}
