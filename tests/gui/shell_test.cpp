#include <gtest/gtest.h>
#include <QCoroTask>
#include <QMenu>
#include <QTest>

#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/features/common/screen_model.h"
#include "app/features/dashboard/view/dashboard_view.h"
#include "app/features/fiscal_entry/view/fiscal_entry_view.h"
#include "app/features/products/view/products_view.h"
#include "app/features/settings/view/settings_view.h"
#include "app/shell/monitor_home.h"
#include "app/shell/trelmo_required_view.h"
#include "app/state/integration_monitor_state.h"
#include "app/theme/delmora_theme.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;

namespace {

class ShellTest : public testing::Test {
 protected:
  void storeLogin() {
    app.preferences.values.insert(u"trelmo_user"_s, u"operador"_s);
    app.preferences.values.insert(u"trelmo_password"_s, FakeSecretProtector::tokenFor(u"senha"_s));
  }

  // The state started and settled, inside a window of `size` carrying the app's light theme.
  MonitorHome& open(QSize size, ScreenFactory factory = {}) {
    InitialSecrets secrets = QCoro::waitFor(readInitialSecrets(app.preferences, protector));
    state = std::make_unique<IntegrationMonitorState>(app.context, protector, std::move(secrets));
    state->initialise();
    // Settled: a validated start goes on to load the pending CFOP rules, and a test counting
    // those requests must not meet that one still on its way.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return !state->validatingTrelmo() && !state->loadingCfopPendingRules(); }, 10000));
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

  TestApp app;
  FakeSecretProtector protector;
  std::unique_ptr<IntegrationMonitorState> state;
  std::unique_ptr<QWidget> window;
  MonitorHome* home = nullptr;
  QList<ThemeMode> chosenModes;
};

}  // namespace

TEST_F(ShellTest, TheShellFollowsTheWindowSize) {
  MonitorHome& h = open({1600, 900});
  const std::tuple<QSize, ShellKind, bool> cases[] = {
      {{1600, 900}, ShellKind::Desktop, false}, {{1280, 900}, ShellKind::Desktop, true},
      {{1000, 800}, ShellKind::Desktop, true},  {{979, 800}, ShellKind::Compact, true},
      {{1281, 721}, ShellKind::Desktop, false},
  };
  for (const auto& [size, kind, dense] : cases) {
    resize(size);
    EXPECT_EQ(h.shellKind(), kind) << size.width();
    EXPECT_EQ(h.dense(), dense) << size.width();
    EXPECT_EQ(h.sidePanel().isVisible(), kind == ShellKind::Desktop);
    EXPECT_EQ(h.compactNavigation().isVisible(), kind == ShellKind::Compact);
    EXPECT_EQ(h.sidePanel().width(), dense ? 216 : 236);
  }
}

TEST_F(ShellTest, OnTheSettingsViewNoSideButtonIsSelected) {
  MonitorHome& h = open({1600, 900});
  ASSERT_EQ(state->currentView(), MonitorView::Settings);
  for (NavButton* button : h.sidePanel().navButtons()) EXPECT_FALSE(button->selected());
  EXPECT_EQ(h.compactNavigation().selectedIndex(), 0);
  EXPECT_EQ(h.topBar().title(), u"Configuracao da integracao"_s);

  QTest::mouseClick(h.sidePanel().navButtons()[7], Qt::LeftButton);
  EXPECT_EQ(state->currentView(), MonitorView::Branches);
  EXPECT_TRUE(h.sidePanel().navButtons()[7]->selected());
  EXPECT_EQ(h.topBar().title(), u"Filiais"_s);
}

TEST_F(ShellTest, TheBranchListOrItsEmptyText) {
  MonitorHome& h = open({1600, 900});
  EXPECT_EQ(h.sidePanel().countText(), u"0 de 0 filiais em dia"_s);
  EXPECT_TRUE(h.sidePanel().showsEmptyBranchText());
  EXPECT_TRUE(h.sidePanel().tiles().isEmpty());
}

TEST_F(ShellTest, ThreeBranchesAreTiledInOrder) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  storeLogin();
  MonitorHome& h = open({1600, 900});
  EXPECT_EQ(h.sidePanel().countText(), u"1 de 3 filiais em dia"_s);
  EXPECT_FALSE(h.sidePanel().showsEmptyBranchText());
  const auto tiles = h.sidePanel().tiles();
  ASSERT_EQ(tiles.size(), 3);
  EXPECT_EQ(tiles[0]->detailLine(), u"4 docs - 12 min atras"_s);
}

TEST_F(ShellTest, ThePillShowsTheCountdownOrTheActivity) {
  // No activity comes from the backend: its first idle answer, however soon, would replace the
  // countdown before the pill is looked at.
  app.monitor.route("GET", "/api/monitor/activity/brivex", FakeHttpService::text(503, "x"));
  MonitorHome& h = open({1600, 900});
  BrivexCountdownPill& pill = h.topBar().pill();
  EXPECT_FALSE(pill.showsActivity());
  EXPECT_EQ(pill.secondLine(), u"Brivex"_s);
  EXPECT_EQ(pill.toolTip(), u"Proxima verificacao na Brivex"_s);
  EXPECT_EQ(pill.width(), 134);

  state->startBrivexActivity(u"Enviando produtos"_s, QString());
  EXPECT_TRUE(pill.spinning());
  EXPECT_EQ(pill.mainLine(), u"Enviando produtos"_s);
  EXPECT_EQ(pill.secondLine(), u"Em andamento"_s);
  app.clock.advanceSeconds(61);
  state->finishBrivexActivity(u"Envio concluido"_s, u"3 produto(s)."_s);
  EXPECT_FALSE(pill.spinning());
  EXPECT_EQ(pill.mainLine(), u"Envio concluido - ha 1min 01s"_s);
  EXPECT_EQ(pill.toolTip(), u"3 produto(s)."_s);
  EXPECT_GE(pill.width(), 300);
  EXPECT_LE(pill.width(), 520);
}

TEST_F(ShellTest, TheTopBarTakesTwoRowsWhenNarrow) {
  MonitorHome& h = open({1600, 900});
  EXPECT_TRUE(h.topBar().oneRow());
  resize({1100, 800});  // dense: 884 wide for the bar, below 920
  EXPECT_FALSE(h.topBar().oneRow());
  EXPECT_GT(h.topBar().pill().y(), h.topBar().versionPill().y());
}

TEST_F(ShellTest, TapsOnEitherVersionLabelUnlockEditingOnce) {
  MonitorHome& h = open({1600, 900});
  for (int tap = 0; tap < 4; ++tap) QTest::mouseClick(&h.sidePanel().versionPill(), Qt::LeftButton);
  for (int tap = 0; tap < 3; ++tap) QTest::mouseClick(&h.topBar().versionPill(), Qt::LeftButton);
  EXPECT_TRUE(state->editingUnlocked());
  QTest::mouseClick(&h.topBar().versionPill(), Qt::LeftButton);
  EXPECT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(h.topBar().versionPill().text(), u"v1.0.1+2"_s);
}

TEST_F(ShellTest, TheThemeMenuOffersTheThreeModes) {
  MonitorHome& h = open({1600, 900});
  ThemeModeButton& button = h.topBar().themeButton();
  EXPECT_EQ(button.toolTip(), u"Tema: Claro"_s);
  QStringList labels;
  for (QAction* action : button.menu()->actions()) labels << action->text();
  EXPECT_EQ(labels, (QStringList{u"Escuro"_s, u"Claro"_s, u"Sistema"_s}));
  EXPECT_TRUE(button.menu()->actions()[1]->isChecked());
  button.menu()->actions()[0]->trigger();
  EXPECT_EQ(chosenModes, QList<ThemeMode>{ThemeMode::Dark});
}

TEST_F(ShellTest, TheGateLeadsToTheSettingsAndClosingThemShowsTheScreens) {
  MonitorHome& h = open({1600, 900});
  EXPECT_NE(qobject_cast<SettingsView*>(h.bodyHost().body()), nullptr);
  state->selectView(MonitorView::Products);
  auto* gate = qobject_cast<TrelmoRequiredView*>(h.bodyHost().body());
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->shownItems(), (QStringList{u"Usuario do Trelmo."_s, u"Senha do Trelmo."_s}));
  EXPECT_EQ(gate->message(), u"Informe usuario e senha do Trelmo."_s);
  EXPECT_FALSE(gate->validating());

  QTest::mouseClick(&gate->openSettingsButton(), Qt::LeftButton);
  EXPECT_EQ(state->currentView(), MonitorView::Settings);
  auto* settings = qobject_cast<SettingsView*>(h.bodyHost().body());
  ASSERT_NE(settings, nullptr);
  QTest::mouseClick(&settings->closeButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return state->settingsDismissed(); }, 5000));
  EXPECT_EQ(state->currentView(), MonitorView::Products);
  EXPECT_EQ(h.bodyHost().body()->objectName(), u"ProductsView"_s);
}

namespace {

// A screen whose model loads from the backend and toasts the outcome.
class LoadingScreen final : public QWidget {
 public:
  LoadingScreen(TestApp& app, QWidget* parent) : QWidget(parent), model(new ScreenModel(this)) {
    load(app, model);
  }
  static QCoro::Task<> load(TestApp& app, ScreenModel* model) {
    const auto guard = model->lifeGuard();
    auto request = monitorRequest(app.context.urls, monitor_api::kCommunications);
    const auto reply = co_await app.http->send(std::move(request).value());
    if (!guard) co_return;
    app.ui.toast(ToastKind::Success, u"carregado"_s);
    emit model->changed();
  }
  ScreenModel* model;
};

}  // namespace

TEST_F(ShellTest, LeavingAScreenWhileItsRequestIsHeldDropsTheReply) {
  app.monitor.route("GET", "/api/monitor/communications",
                    Reply::held(FakeHttpService::json(200, nlohmann::ordered_json::array())));
  app.preferences.values.insert(u"settings_dismissed"_s, true);
  MonitorHome& h = open({1600, 900}, [this](const BodyChoice& choice, QWidget* parent) -> QWidget* {
    if (choice.view == MonitorView::Events) return new LoadingScreen(app, parent);
    return BodyHost::buildScreen(*state, choice, parent);
  });
  state->selectView(MonitorView::Events);
  auto* screen = dynamic_cast<LoadingScreen*>(h.bodyHost().body());
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/communications"));
  const QPointer<ScreenModel> model = screen->model;

  state->selectView(MonitorView::Dashboard);
  EXPECT_FALSE(model->alive());
  app.monitor.releaseHolds();
  QTest::qWait(200);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_TRUE(model.isNull());
  EXPECT_EQ(state->currentView(), MonitorView::Dashboard);
}

TEST_F(ShellTest, TheSettingsScreenGetsTheStatesValuesAndItsOperationsReachTheState) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  storeLogin();
  MonitorHome& h = open({1600, 900});
  state->selectView(MonitorView::Settings);
  auto* settings = qobject_cast<SettingsView*>(h.bodyHost().body());
  ASSERT_NE(settings, nullptr);
  const SettingsViewInputs& in = settings->inputs();

  EXPECT_EQ(in.branches.size(), 3);
  EXPECT_EQ(in.controllers.polling, &state->pollingController());
  EXPECT_EQ(in.controllers.trelmoPassword, &state->trelmoPasswordController());
  EXPECT_EQ(in.flags.trelmoValidated, state->trelmoValidated());
  EXPECT_EQ(in.trelmoMessage, state->trelmoMessage());
  EXPECT_EQ(in.lc224Filter, u"all"_s);
  EXPECT_EQ(in.editingUnlocked, state->editingUnlocked());

  // The branch form's controllers are the state's own, created there when missing.
  const QString id = in.branches[0].id;
  TextModel& name = in.branchController(BranchField::Name, id);
  EXPECT_EQ(state->branchControllers(BranchField::Name).value(id), &name);

  // Callbacks run the state's operations; each change rebuilds the screen with the new value.
  const SettingsViewInputs::Actions actions = in.actions;
  actions.setSwitch[std::size_t(SettingFlag::FiscalEntryEnabled)](true);
  EXPECT_TRUE(state->fiscalEntryEnabled());
  actions.setLc224Filter(id);
  EXPECT_EQ(state->lc224Filter(), id);
  auto* rebuilt = qobject_cast<SettingsView*>(h.bodyHost().body());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->inputs().lc224Filter, id);
  EXPECT_TRUE(rebuilt->inputs().flags.switches[std::size_t(SettingFlag::FiscalEntryEnabled)]);

  const auto before = app.monitor.requests("GET", "/api/monitor/fiscal-rules/pending-cfop").size();
  QCoro::waitFor(actions.loadCfopPendingRules());
  EXPECT_EQ(app.monitor.requests("GET", "/api/monitor/fiscal-rules/pending-cfop").size(),
            before + 1);

  // The branch switches change the state's list, the refresh asks the backend.
  actions.setBranchMonitoring(id, false);
  EXPECT_FALSE(state->branchEnabled().value(id, true));
  actions.setBranchDefaultEntryOrigin(id, u" bo "_s);
  EXPECT_EQ(state->branches()[0].defaultEntryOrigin, u"BO"_s);
  auto* afterOrigin = qobject_cast<SettingsView*>(h.bodyHost().body());
  ASSERT_NE(afterOrigin, nullptr);
  EXPECT_EQ(afterOrigin->inputs().branches[0].defaultEntryOrigin, u"BO"_s);
  EXPECT_FALSE(afterOrigin->inputs().branches[0].enabled);
  const auto refreshes = app.monitor.requests("POST", "/api/monitor/branches/refresh").size();
  QCoro::waitFor(actions.refreshBranchesFromTrelmo());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/branches/refresh").size(), refreshes + 1);
  EXPECT_EQ(state->trelmoMessage(), u"3 filiais atualizadas com os dados do Trelmo."_s);

  // A top-bar activity makes Brivex busy, and the screen shown is rebuilt with the flag.
  state->startBrivexActivity(u"Enviando"_s, QString());
  auto* busy = qobject_cast<SettingsView*>(h.bodyHost().body());
  ASSERT_NE(busy, nullptr);
  EXPECT_TRUE(busy->inputs().flags.brivexBusy);
}

TEST_F(ShellTest, TheRoutingHandsTheScreensTheMonitorRefreshAndTheDiagnostics) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  app.preferences.values.insert(u"settings_dismissed"_s, true);
  storeLogin();
  MonitorHome& h = open({1600, 900});
  const auto validations = [this] {
    return app.monitor.requests("POST", "/api/monitor/bootstrap/validate").size();
  };

  state->selectView(MonitorView::Products);
  auto* products = dynamic_cast<ProductsView*>(h.bodyHost().body());
  ASSERT_NE(products, nullptr);
  const RefreshMonitorData productsRefresh = products->refreshMonitorData();
  ASSERT_TRUE(productsRefresh);
  const qsizetype before = validations();
  EXPECT_TRUE(QCoro::waitFor(productsRefresh()).ok());
  EXPECT_EQ(validations(), before + 1);
  EXPECT_FALSE(app.monitor.requests("GET", "/api/monitor/diagnostics/branches").isEmpty());

  state->selectView(MonitorView::FiscalEntry);
  auto* fiscalEntry = dynamic_cast<FiscalEntryView*>(h.bodyHost().body());
  ASSERT_NE(fiscalEntry, nullptr);
  const RefreshMonitorData entryRefresh = fiscalEntry->refreshMonitorData();
  ASSERT_TRUE(entryRefresh);
  state->trelmoPasswordController().setText({});
  const Result<void> refused = QCoro::waitFor(entryRefresh());
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.failure().text(), u"Exception: Informe usuario e senha do Trelmo."_s);
  EXPECT_EQ(state->trelmoMessage(), u"Informe usuario e senha do Trelmo."_s);

  // The dashboard shows the diagnostics it was built with and is rebuilt when they change.
  app.monitor.route("GET", "/api/monitor/diagnostics/branches",
                    FakeHttpService::json(200, nlohmann::ordered_json::parse(R"([
                        {"branchId": "1", "status": "healthy"}, {"branchId": "2"}])")));
  state->selectView(MonitorView::Dashboard);
  const QPointer<DashboardView> first = dynamic_cast<DashboardView*>(h.bodyHost().body());
  ASSERT_FALSE(first.isNull());
  EXPECT_TRUE(first->diagnostics().isEmpty());
  QCoro::waitFor(state->loadBranchDiagnostics());
  auto* rebuilt = dynamic_cast<DashboardView*>(h.bodyHost().body());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NE(rebuilt, first.data());
  EXPECT_EQ(rebuilt->diagnostics(), state->branchDiagnostics());
  EXPECT_EQ(rebuilt->diagnostics().size(), 2);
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
  MonitorHome& h = open({1600, 900});
  state->selectView(MonitorView::Settings);
  auto* settings = qobject_cast<SettingsView*>(h.bodyHost().body());
  ASSERT_NE(settings, nullptr);
  const SettingsViewInputs::Actions actions = settings->inputs().actions;
  actions.setSwitch[std::size_t(SettingFlag::PricingEnabled)](true);

  QCoro::waitFor(actions.send0200Now());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/sped/0200/send-now").size(), 1);
  EXPECT_EQ(state->activityTitle(), u"Produtos enviados"_s);
  EXPECT_EQ(state->activityMessage(), u"7 produtos enviados em 2 filial(is). 0 ignorado(s)."_s);

  QCoro::waitFor(actions.sendPricingNow());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/pricing/products/send-now").size(), 1);
  EXPECT_EQ(state->activityTitle(), u"Documentos enviados"_s);

  QCoro::waitFor(actions.checkProductReturnsNow());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/brivex/returns/check-now").size(), 1);
  EXPECT_EQ(state->activityTitle(), u"Retornos buscados"_s);

  app.ui.answer(true);
  QCoro::waitFor(actions.sendFiscalDocumentsFullLoad());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/fiscal-documents/send-full-load").size(), 1);
  EXPECT_EQ(state->activityTitle(), u"Carga geral enviada"_s);

  app.ui.answer(QDate(2025, 3, 1));
  app.ui.answer(QDate(2025, 3, 5));
  QCoro::waitFor(actions.resendFiscalDocumentsPeriod());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/fiscal-documents/resend-period").size(), 1);
  EXPECT_EQ(state->activityTitle(), u"Periodo reenviado"_s);
  EXPECT_EQ(app.ui.dialogTitles,
            (QStringList{u"Enviar carga geral"_s, u"Data inicial"_s, u"Data final"_s}));
}

TEST_F(ShellTest, TheSettingsScreensCertificateAndLc224OperationsReachTheState) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  storeLogin();
  MonitorHome& h = open({1600, 900});
  state->selectView(MonitorView::Settings);
  const auto inputs = [&h]() -> const SettingsViewInputs& {
    auto* settings = qobject_cast<SettingsView*>(h.bodyHost().body());
    EXPECT_NE(settings, nullptr);
    return settings->inputs();
  };
  const SettingsViewInputs::Actions actions = inputs().actions;
  const BranchConfig branch = inputs().branches[1];

  // A list file lands in the field the screen asked for.
  app.platform.files.push_back(PickedFile{u"ncm.csv"_s, "8471\n8517"});
  app.platform.files.push_back(PickedFile{u"excecoes.txt"_s, "8517"});
  QCoro::waitFor(actions.importLc224Inclusion());
  QCoro::waitFor(actions.importLc224Exception());
  EXPECT_EQ(inputs().controllers.lc224Inclusion->text(), u"8471\n8517"_s);
  EXPECT_EQ(inputs().controllers.lc224Exception->text(), u"8517"_s);
  EXPECT_EQ(inputs().lc224Message, u"Arquivo excecoes.txt importado para a lista."_s);

  // A real preview reaches the screen; changing the filter afterwards takes it away, and with
  // it the fingerprint: nothing is left to apply.
  QCoro::waitFor(actions.previewLc224());
  EXPECT_EQ(inputs().lc224Preview.size(), 2);
  ASSERT_TRUE(state->lc224PreviewFingerprint());
  actions.setLc224Filter(branch.id);
  EXPECT_TRUE(inputs().lc224Preview.isEmpty());
  EXPECT_TRUE(inputs().lc224Message.isEmpty());
  EXPECT_FALSE(state->lc224PreviewFingerprint());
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
  EXPECT_EQ(inputs().lc224Message, u"2 produtos atualizados."_s);

  // The certificate buttons' operations: upload, then removal, each shown on the screen.
  app.platform.files.push_back(PickedFile{u"norte.pfx"_s, "\x30\x82"});
  app.ui.answer(u"segredo"_s);
  QCoro::waitFor(actions.uploadFiscalDocumentCertificate(branch));
  ASSERT_EQ(inputs().certificateStatuses.size(), 1);
  EXPECT_EQ(inputs().certificateStatuses[0].branchId, branch.id);
  EXPECT_EQ(inputs().certificateStatuses[0].status, u"ready"_s);
  QCoro::waitFor(actions.deleteFiscalDocumentCertificate(branch));
  EXPECT_TRUE(inputs().certificateStatuses.isEmpty());
  EXPECT_EQ(
      app.monitor
          .requests("DELETE", "/api/monitor/fiscal-documents/certificates/" + branch.id.toUtf8())
          .size(),
      1);
  EXPECT_TRUE(inputs().certificateBusyBranchIds.isEmpty());
  EXPECT_TRUE(app.ui.inlineMessages.isEmpty());
}
