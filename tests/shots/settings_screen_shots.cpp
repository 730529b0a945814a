/*
 * Takes pictures of the settings screen, one for each listed state in each variant. A state is a
 * name with two optional steps: one prepares the fake backend before the monitor starts, the other
 * drives the shown view by unlocking, switching tabs, editing or scrolling. Each picture gets a
 * fresh app, monitor and window, so edits made for one cannot reach the next. The helpers process
 * events between steps, because the view has to catch up with a change before its widgets are
 * looked up or measured.
 */
#include "tests/shots/settings_screen_shots.h"

#include <QCoroTask>
#include <QCursor>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <functional>

#include "app/features/settings/model/fiscal_deduplication_model.h"
#include "app/features/settings/view/branches_card.h"
#include "app/features/settings/view/fiscal_deduplication_panel.h"
#include "app/features/settings/view/fiscal_rules_card.h"
#include "app/features/settings/view/icms_cfop_rule_row_view.h"
#include "app/features/settings/view/icms_cfop_rules_editor.h"
#include "app/features/settings/view/icms_cst_csosn_mappings_editor.h"
#include "app/features/settings/view/lc224_card.h"
#include "app/features/settings/view/settings_tabs.h"
#include "app/features/settings/view/settings_view.h"
#include "app/helpers/text_model.h"
#include "app/shell/settings_view_input_from.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_form.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/expandable_card.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "tests/gui/render_wait.h"
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/shot_gallery.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

namespace {

using Json = nlohmann::ordered_json;

// One picture's recipe. `before` runs ahead of the monitor's start, `after` once the view is on
// screen, and either may be null. The name becomes part of the picture's name, so it must be
// unique in the list.
struct SettingsState {
  QString name;
  std::function<void(TestApp&)> before;
  std::function<void(IntegrationMonitorState&, SettingsView&)> after;
};

// Two suggestions at opposite ends: one with every field filled and bold tags inside its reason,
// and one with the branch name, reason and sample products left empty.
Json pendingRules() {
  return Json::parse(R"([
      {"branchId": "1", "branchName": "Delmora Centro", "operation": "V",
       "csts": ["060", "070"], "products": 12, "returns": 18,
       "reason": "Nenhuma regra de <b>venda</b> cobre os CSTs retornados.",
       "sampleProducts": ["Arroz tipo 1 5kg", "Refrigerante 2L", "Detergente 500ml"]},
      {"branchId": "7", "branchName": "", "operation": "Q", "csts": ["999"], "products": 1,
       "returns": 1, "reason": "", "sampleProducts": []}])");
}

// Sends seven taps on the version to the navigation, which keeps the count. States call it at most
// once, ahead of anything that needs the unlocked page.
void unlock(IntegrationMonitorState& state) {
  for (int tap = 0; tap < 7; ++tap) state.navigation().handleVersionTap();
}

// The page scrolled so `target` stands at its top.
void scrollSettingsTo(SettingsView& view, const QWidget& target) {
  // Pending layout work runs first, otherwise the position read next could be out of date.
  QApplication::processEvents();
  const QPoint at = target.mapTo(view.scrollArea().widget(), QPoint());
  // Leaves 12 pixels above the target: one at 500 scrolls to 488. The scroll bar clamps the value,
  // so a target near either end of the page stops at the limit instead.
  view.scrollArea().verticalScrollBar()->setValue(at.y() - 12);
}

// Four branches, one in each certificate state (the last without any record).
Json certificates() {
  // The third record has no expiry date and carries bold tags in its message, so the picture shows
  // how such text is drawn. Branch 4 of the forms pictures matches none of the ids.
  return Json::parse(R"([
      {"branchId": "1", "hasCertificate": true, "status": "ready",
       "message": "Certificado valido para 12.345.678/0001-95.", "validTo": "2026-08-31T23:59:59Z"},
      {"branchId": "2", "hasCertificate": true, "status": "expired",
       "message": "O certificado venceu. Envie um novo A1.", "validTo": "2024-12-31T23:59:59Z"},
      {"branchId": "3", "hasCertificate": true, "status": "cnpj_mismatch",
       "message": "O CNPJ do certificado <b>nao confere</b> com o da filial."}])");
}

// Opens the tab and lets it lay out.
void showTab(SettingsView& view, int tab) {
  // `tab` indexes the button list: 0 is connections, 1 routines and 3 diagnostics. Callers unlock
  // and process events first.
  view.tabs().buttons()[tab]->click();
  QApplication::processEvents();
}

// The connections tab with every branch form open, a fourth branch without certificate.
void openBranchForms(IntegrationMonitorState& state, SettingsView& view, int from) {
  unlock(state);
  QList<BranchConfig> branches = state.branchDirectory().branches();
  // Starts from a copy of the first branch, so whatever is not overwritten below stays filled in
  // as it is there.
  BranchConfig fourth = branches.value(0);
  fourth.id = u"4"_s;
  fourth.name = u"Filial Serra"_s;
  fourth.city = u"Campos do Jordao"_s;
  // The copy would otherwise keep the first branch's token alias.
  fourth.tokenAlias.clear();
  branches.append(fourth);
  state.branchDirectory().replace(branches);
  QApplication::processEvents();
  showTab(view, 0);
  for (BranchConfigForm* form : view.branchesCard().forms()) form->tile().setExpanded(true);
  // Opening the forms moves those further down, so the layout must settle before the scroll.
  // `from` is the index of the form to bring to the top.
  QApplication::processEvents();
  scrollSettingsTo(view, *view.branchesCard().forms()[from]);
}

// The connections tab over 300 branches, the 150th opened and scrolled to.
void openOneOfManyBranches(IntegrationMonitorState& state, SettingsView& view) {
  unlock(state);
  const BranchConfig first = state.branchDirectory().branches().value(0);
  QList<BranchConfig> branches;
  for (int i = 1; i <= 300; ++i) {
    BranchConfig branch = first;
    branch.id = QString::number(i);
    branch.name = u"Filial "_s + QString::number(i);
    // The index is padded to six digits to make 14 in all: branch 150 gets 12345678000150.
    branch.cnpj = u"12345678%1"_s.arg(i, 6, 10, QLatin1Char('0'));
    // Every seventh branch is disabled; 150 leaves a remainder of 3, so the opened one is enabled.
    branch.enabled = i % 7 != 0;
    branches.append(branch);
  }
  state.branchDirectory().replace(branches);
  QApplication::processEvents();
  showTab(view, 0);
  BranchConfigForm& opened = *view.branchesCard().form(u"150"_s);
  opened.tile().setExpanded(true);
  QApplication::processEvents();
  // Scrolls to the closed neighbour above, so the picture shows the opened form just below a
  // closed one.
  scrollSettingsTo(view, *view.branchesCard().form(u"149"_s));
}

// The fiscal tab unlocked with the rules card closed and a deduplication preview shown.
void showDeduplicationResult(IntegrationMonitorState& state, SettingsView& view) {
  unlock(state);
  QApplication::processEvents();
  // Folds the rules card away to shorten the page around the panel.
  view.fiscalRulesCard().expandable().setExpanded(false);
  FiscalDeduplicationModel& model = view.deduplicationPanel().model();
  model.setIncludeIcms(true);
  model.setIncludePisCofins(true);
  // Blocks until the preview has finished, so its result is there before the page is scrolled and
  // drawn.
  QCoro::waitFor(model.runPreview());
  QApplication::processEvents();
  scrollSettingsTo(view, view.deduplicationPanel());
}

// The list is built on the first call and shared afterwards, so its steps must keep nothing
// between pictures; they work only on the objects passed in.
const QList<SettingsState>& states() {
  static const QList<SettingsState> list{
      {u"locked"_s, nullptr, nullptr},
      {u"unlocked_suggestions"_s,
       [](TestApp& app) {
         // Must be routed before the monitor starts, because the pending rules load during the
         // start and `shootSettings` waits for them.
         app.monitor.route("GET", "/api/monitor/fiscal-rules/pending-cfop",
                           FakeHttpService::json(200, pendingRules()));
       },
       [](IntegrationMonitorState& state, SettingsView&) { unlock(state); }},
      {u"rules_table"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         unlock(state);
         QApplication::processEvents();
         // Needs at least one rule row, which the scenario's settings have to supply.
         scrollSettingsTo(view, *view.fiscalRulesCard().cfopRulesEditor().rows()[0]);
       }},
      {u"mappings_table"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         unlock(state);
         QApplication::processEvents();
         scrollSettingsTo(view, view.fiscalRulesCard().mappingsEditor());
       }},
      {u"unreadable_texts"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         // Texts no reader takes, as a settings load may leave them.
         state.settingsForm().icmsCfopRulesText().setText(u"{\"agrupamentos\": 3}"_s);
         // Like the text above, this is well-formed JSON, so it is the content and not the syntax
         // that is refused. Both are set before the unlock.
         state.settingsForm().icmsCstCsosnMappingsText().setText(u"[{\"cst\": \"0600\"}]"_s);
         unlock(state);
         QApplication::processEvents();
         scrollSettingsTo(view, view.fiscalRulesCard());
       }},
      {u"connections"_s,
       [](TestApp& app) {
         app.monitor.route("GET", "/api/monitor/fiscal-documents/certificates",
                           FakeHttpService::json(200, certificates()));
       },
       [](IntegrationMonitorState& state, SettingsView& view) {
         unlock(state);
         QApplication::processEvents();
         showTab(view, 0);
       }},
      {u"branch_forms_ready_expired"_s,
       [](TestApp& app) {
         app.monitor.route("GET", "/api/monitor/fiscal-documents/certificates",
                           FakeHttpService::json(200, certificates()));
       },
       [](IntegrationMonitorState& state, SettingsView& view) { openBranchForms(state, view, 0); }},
      {u"branch_forms_mismatch_pending"_s,
       [](TestApp& app) {
         app.monitor.route("GET", "/api/monitor/fiscal-documents/certificates",
                           FakeHttpService::json(200, certificates()));
       },
       [](IntegrationMonitorState& state, SettingsView& view) { openBranchForms(state, view, 2); }},
      {u"branch_one_of_300_opened"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         openOneOfManyBranches(state, view);
       }},
      {u"routines"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         unlock(state);
         QApplication::processEvents();
         showTab(view, 1);
       }},
      {u"branch_unsaved_edits"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         unlock(state);
         QApplication::processEvents();
         showTab(view, 0);
         // A name typed and not yet saved.
         state.settingsForm().branchText(BranchField::Name, u"2"_s).edit(u"Filial Norte II"_s, 15);
         QApplication::processEvents();
       }},
      {u"routines_empty_numbers"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         // Emptied fields show what they are sent as.
         state.settingsForm().pollingText().edit({}, 0);
         // Both fields are emptied before the tab is opened, so it is first shown with them blank.
         state.settingsForm().fiscalEntryPageSizeText().edit({}, 0);
         unlock(state);
         QApplication::processEvents();
         showTab(view, 1);
       }},
      {u"routines_documents"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         unlock(state);
         QApplication::processEvents();
         showTab(view, 1);
         // The card is found by its object name, so this string must change along with that name.
         scrollSettingsTo(view, *view.findChild<QWidget*>(u"DocumentsCard"_s));
       }},
      {u"deduplication_result"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         showDeduplicationResult(state, view);
       }},
      {u"deduplication_confirm"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         showDeduplicationResult(state, view);
         view.deduplicationPanel().applyButton().click();
         // Asks the modal host again on each call, since the dialog appears some time after the
         // click. The cast gives null while no dialog, or one of another type, is current.
         const auto dialog = [&] {
           return qobject_cast<FiscalDeduplicationConfirmDialog*>(
               delmora::ModalHost::of(&view).current());
         };
         // The word is typed only if the dialog came within five seconds; without it the picture
         // is still taken.
         if (QTest::qWaitFor([&] { return dialog() != nullptr; }, 5000))
           QTest::keyClicks(dialog()->wordField().lineEdit(), u"sanear"_s);
       }},
      {u"lc224_preview"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         unlock(state);
         QApplication::processEvents();
         view.fiscalRulesCard().expandable().setExpanded(false);
         // The entries mix lengths and overlap: 0302 is the beginning of 0302.51.00, and 0713.33
         // returns as the exception below, so the preview has both cases to work out.
         state.settingsForm().lc224InclusionText().setText(
             u"0302\n0302.51.00\n0713.33\n1006.30\n2202.10.00"_s);
         state.settingsForm().lc224ExceptionText().setText(u"0713.33"_s);
         QApplication::processEvents();
         view.lc224Card().previewButton().click();
         // `isHidden` looks at the holder's own flag, so the wait does not depend on whether its
         // parents are visible.
         if (!QTest::qWaitFor([&] { return !view.lc224Card().previewHolder().isHidden(); }, 5000))
           qWarning("settings: the LC 224 preview did not come");
         QApplication::processEvents();
         scrollSettingsTo(view, view.lc224Card());
       }},
      {u"diagnostics"_s, nullptr,
       [](IntegrationMonitorState& state, SettingsView& view) {
         unlock(state);
         QApplication::processEvents();
         showTab(view, 3);
       }},
  };
  return list;
}

// Takes one picture from a fresh start. The order matters: the backend is prepared, the secrets
// read, the monitor started and settled, the view shown, and only then is `after` run. Waits that
// time out just log a warning that names the state, and the picture is saved anyway.
void shootSettings(Gallery& gallery, const SettingsState& state, const Variant& variant) {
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
        // Both loads must end: the login check and the pending rules, which some states replace
        // with their own reply.
        return !monitor.session().validatingTrelmo() &&
               !monitor.cfopRules().loadingCfopPendingRules();
      },
      10000);
  if (!settled) qWarning("settings %s: the start did not settle", qPrintable(state.name));
  {
    // The inner block destroys the window and its view before the monitor they read from is
    // disposed of.
    auto window = themedWindow(withStillMotion(variant.theme), variant.size);
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* view = new SettingsView(app.context, settingsViewInputFrom(monitor));
    column->addWidget(view);
    window->resize(variant.size);
    // Puts the window's corner just past the pointer, so nothing in it is drawn as hovered.
    window->move(QCursor::pos() + QPoint(1, 1));
    showExposed(*window);
    QApplication::processEvents();
    // Runs on a shown window, since the steps click, type and measure positions.
    if (state.after) state.after(monitor, *view);
    if (!settledPaint(*window)) qWarning("settings %s: not drawn", qPrintable(state.name));
    // Typing or clicking may leave a field focused, and its blinking caret could make two runs
    // differ.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    gallery.save(*window, u"settings_"_s + state.name + u'_' + variant.name);
  }
  // Replies still held are let go before the monitor is disposed of, while the fake backend is
  // alive.
  app.monitor.releaseHolds();
  monitor.dispose();
}

}  // namespace

// Goes through the variants inside each state, so the pictures of one state are taken one after
// another.
void settingsScreenShots(Gallery& gallery) {
  for (const SettingsState& state : states())
    for (const Variant& variant : variants()) shootSettings(gallery, state, variant);
}
