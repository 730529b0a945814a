#include "tests/shots/settings_screen_shots.h"

#include <QCoroTask>
#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <functional>

#include "app/features/settings/view/icms_cfop_rule_row_view.h"
#include "app/features/settings/view/icms_cfop_rules_editor.h"
#include "app/features/settings/view/icms_cst_csosn_mappings_editor.h"
#include "app/features/settings/view/settings_cards.h"
#include "app/features/settings/view/settings_view.h"
#include "app/shell/settings_inputs.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_form.h"
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/shot_gallery.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

namespace {

using Json = nlohmann::ordered_json;

struct State {
  QString name;
  std::function<void(TestApp&)> before;
  std::function<void(IntegrationMonitorState&, SettingsView&)> after;
};

Json pendingRules() {
  return Json::parse(R"([
      {"branchId": "1", "branchName": "Delmora Centro", "operation": "V",
       "csts": ["060", "070"], "products": 12, "returns": 18,
       "reason": "Nenhuma regra de <b>venda</b> cobre os CSTs retornados.",
       "sampleProducts": ["Arroz tipo 1 5kg", "Refrigerante 2L", "Detergente 500ml"]},
      {"branchId": "7", "branchName": "", "operation": "Q", "csts": ["999"], "products": 1,
       "returns": 1, "reason": "", "sampleProducts": []}])");
}

void unlock(IntegrationMonitorState& state) {
  for (int tap = 0; tap < 7; ++tap) state.navigation().handleVersionTap();
}

// The page scrolled so `target` stands at its top.
void scrollTo(SettingsView& view, const QWidget& target) {
  QApplication::processEvents();
  const QPoint at = target.mapTo(view.scrollArea().widget(), QPoint());
  view.scrollArea().verticalScrollBar()->setValue(at.y() - 12);
}

const QList<State>& states() {
  static const QList<State> list{
      {u"locked"_s, nullptr, nullptr},
      {u"unlocked_suggestions"_s,
       [](TestApp& app) {
         app.monitor.route("GET", "/api/monitor/fiscal-rules/pending-cfop",
                           FakeHttpService::json(200, pendingRules()));
       },
       [](IntegrationMonitorState& state, SettingsView&) { unlock(state); }},
      {u"rules_table"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         unlock(state);
         QApplication::processEvents();
         scrollTo(view, *view.fiscalRulesCard().cfopRulesEditor().rows()[0]);
       }},
      {u"mappings_table"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         unlock(state);
         QApplication::processEvents();
         scrollTo(view, view.fiscalRulesCard().mappingsEditor());
       }},
      {u"unreadable_texts"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         // Texts no reader takes, as a settings load may leave them.
         state.settingsForm().icmsCfopRulesController().setText(u"{\"agrupamentos\": 3}"_s);
         state.settingsForm().icmsCstCsosnMappingsController().setText(u"[{\"cst\": \"0600\"}]"_s);
         unlock(state);
         QApplication::processEvents();
         scrollTo(view, view.fiscalRulesCard());
       }},
  };
  return list;
}

void shoot(Gallery& gallery, const State& state, const Variant& variant) {
  TestApp app;
  app.durations = Durations::base();
  app.monitor.loadScenario(u"validated_three_branches"_s);
  app.preferences.values.insert(u"trelmo_user"_s, u"operador"_s);
  app.preferences.values.insert(u"trelmo_password"_s, FakeSecretProtector::tokenFor(u"senha"_s));
  if (state.before) state.before(app);
  FakeSecretProtector protector;
  InitialSecrets secrets = QCoro::waitFor(readInitialSecrets(app.preferences, protector));
  IntegrationMonitorState monitor(app.context, protector, std::move(secrets));
  monitor.initialise();
  const bool settled = QTest::qWaitFor(
      [&] {
        return !monitor.session().validatingTrelmo() &&
               !monitor.cfopRules().loadingCfopPendingRules();
      },
      10000);
  if (!settled) qWarning("settings %s: the start did not settle", qPrintable(state.name));
  {
    auto window = themedWindow(variant.theme, variant.size);
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* view = new SettingsView(app.context, settingsInputsFrom(monitor));
    column->addWidget(view);
    window->resize(variant.size);
    window->move(QCursor::pos() + QPoint(1, 1));
    showExposed(*window);
    QApplication::processEvents();
    if (state.after) state.after(monitor, *view);
    QTest::qWait(50);
    QApplication::processEvents();
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    gallery.save(*window, u"settings_"_s + state.name + u'_' + variant.name);
  }
  app.monitor.releaseHolds();
  monitor.dispose();
}

}  // namespace

void settingsScreenShots(Gallery& gallery) {
  for (const State& state : states())
    for (const Variant& variant : variants()) shoot(gallery, state, variant);
}
