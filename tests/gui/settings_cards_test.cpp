/*
 * Plays the operator on the settings screen with key presses, clicks and a few emitted dropdown
 * signals, then checks what the widgets show, what the shared state holds and what the fake
 * backend was sent. A typed value travels from a field to the state's settings form, is merged
 * into one JSON document and leaves in a PUT when the settings are saved. The screen follows the
 * state with a delay, so a change is followed by a wait before the check. Replies can be held back
 * to look at a run while it is busy, and must be released before the test can go on to its end.
 * The screen is destroyed when the shell moves to another view, so references into it are good for
 * one visit.
 */
#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

#include "app/features/settings/model/fiscal_deduplication_model.h"
#include "app/features/settings/model/lc224_preview_rows.h"
#include "app/features/settings/view/branches_card.h"
#include "app/features/settings/view/certificate_config_panel.h"
#include "app/features/settings/view/diagnostics_card.h"
#include "app/features/settings/view/fiscal_deduplication_panel.h"
#include "app/features/settings/view/fiscal_rules_card.h"
#include "app/features/settings/view/icms_cfop_rule_row_view.h"
#include "app/features/settings/view/icms_cfop_rules_editor.h"
#include "app/features/settings/view/icms_cst_csosn_mappings_editor.h"
#include "app/features/settings/view/lc224_card.h"
#include "app/features/settings/view/routines_tab_cards.h"
#include "app/features/settings/view/settings_banners.h"
#include "app/features/settings/view/settings_compact_fields.h"
#include "app/features/settings/view/settings_overview_band.h"
#include "app/features/settings/view/settings_tabs.h"
#include "app/features/settings/view/settings_view.h"
#include "app/features/settings/view/trelmo_card.h"
#include "app/helpers/json_read.h"
#include "app/state/settings/certificates_card_model.h"
#include "app/state/settings/settings_payload.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/expandable_card.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/selection/delmora_selection.h"
#include "tests/gui/render_wait.h"
#include "tests/gui/shell_fixture.h"

// The settings cards once editing is unlocked: each field on its text model and each switch and
// button on the state's operations, the branch forms with their certificate panels, the LC 224
// card and the tax registration clean-up, against the fake backend.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

// Previews and applies of the clean-up both go here as POSTs; the body's "apply" value tells them
// apart. A count of requests to this path therefore counts both kinds.
constexpr char kDeduplication[] = "/api/monitor/products/tax-deduplication";

// Reads an expected request body from the golden directory. Trimming drops the newline an editor
// leaves at the end, which the sent body does not have. A file that cannot be opened fails here
// with its name and gives empty bytes, so the caller's comparison fails too.
QByteArray golden(const char* name) {
  QFile file(QStringLiteral(TOLVARA_TEST_GOLDEN_DIR "/") + QString::fromLatin1(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll().trimmed();
}

// The keys two documents differ in: a section's own keys for the sections, the key itself for
// the rest.
QStringList changedKeys(const Json& before, const Json& after) {
  QStringList keys;
  // Walks the later document, so a key that was in the earlier one and has gone is not reported.
  for (const auto& [key, value] : after.items()) {
    const Json& old = json_read::member(before, key);
    // Goes down one level and no further. A changed page size gives "fiscalEntry.pageSize", while
    // an array is compared whole: two edited branches give the single key "branches".
    if (value.is_object() && old.is_object()) {
      for (const auto& [sub, inner] : value.items())
        if (json_read::member(old, sub) != inner) keys << QString::fromStdString(key + "." + sub);
    } else if (old != value) {
      keys << QString::fromStdString(key);
    }
  }
  // Sorted so that the result does not depend on the order of keys in the document; the expected
  // list must be sorted the same way.
  keys.sort();
  return keys;
}

// Replaces a field's text by key presses, so that the field's own filtering and upper-casing run
// as they do for an operator, which setting the text directly could bypass. An empty text just
// clears the field. The field must have its line edit, as it is not checked here.
void typeInto(AppTextInput& field, const QString& text) {
  QLineEdit* line = field.lineEdit();
  line->setFocus();
  line->selectAll();
  QTest::keyClick(line, Qt::Key_Delete);
  QTest::keyClicks(line, text);
}

// Sends the click and returns at once. The new value may reach the control or its model later, so
// a caller that depends on it has to wait for it.
void toggle(delmora::DSwitchToggle& control) {
  QTest::mouseClick(&control, Qt::LeftButton, {}, control.rect().center());
}

}  // namespace

// Adds to the shell fixture a way to the unlocked settings screen and a view of the document a
// save would send. The tests run against the fixture's own state and fake backend.
class SettingsCardsTest : public ShellTest {
 protected:
  // Opens the settings, unlocks editing and chooses a tab by its index: 0 holds the ERP and branch
  // cards, 1 the routine, pricing and documents cards, 2 the tax cards. Returns null when the
  // shell shows another body, so callers assert on it first. The view belongs to the shell and
  // dies when another view is chosen.
  SettingsView* openUnlocked(int tab) {
    openValidatedOn(MonitorView::Settings);
    SettingsView* view = bodyAs<SettingsView>();
    if (!view) return nullptr;
    // Seven taps on the version are the unlocking gesture; the four visible tab buttons are the
    // sign that it took effect.
    for (int tap = 0; tap < 7; ++tap) state->navigation().handleVersionTap();
    // An EXPECT and not an ASSERT, because gtest's fatal assertions cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->tabs().visibleButtons().size() == 4; }, 5000));
    view->tabs().buttons()[tab]->click();
    return view;
  }
  // Builds the document from the form as it stands, without sending anything. The branch list
  // comes from the directory with the typed texts laid over it, so unsaved edits are included.
  // Taking the value requires that the payload could be built.
  Json document() const {
    const SettingsForm& form = state->settingsForm();
    return settingsPayload(form, form.branchesAsEdited(state->branchDirectory().branches()))
        .value();
  }
};

// Edits one card after another on the same view and checks that no key outside the card's own list
// changes, then saves once and compares the whole body. The edits pile up, so the golden file
// holds the result of all six cases.
TEST_F(SettingsCardsTest, EachCardEditsItsOwnKeysAndTheSaveSendsThemAll) {
  SettingsView* view = openUnlocked(0);
  ASSERT_NE(view, nullptr);
  // Clicks a switch and waits until its shown value differs from the one before. Without the wait
  // the next edit could meet a dependent switch that is still disabled.
  const auto flip = [&](delmora::DSwitchToggle& control) {
    const bool before = control.value();
    toggle(control);
    EXPECT_TRUE(QTest::qWaitFor([&] { return control.value() != before; }, 5000))
        << control.title().toStdString();
  };
  // One card's edit: the name appears in failure traces, the tab is chosen before the edit runs,
  // and the keys are the exact set that must differ afterwards.
  struct Case {
    const char* card;
    int tab;
    std::function<void()> edit;
    QStringList keys;
  };
  // The edits look their cards up when they run, not while the table is being built, so a card is
  // reached after the loop has chosen its tab.
  const Case cases[] = {
      {"ERP",
       0,
       [&] {
         typeInto(view->trelmoCard().user(), u"suporte"_s);
         typeInto(view->trelmoCard().password(), u"n0va"_s);
       },
       {u"trelmo.password"_s, u"trelmo.user"_s}},
      {"branches",
       0,
       [&] {
         // Forms are looked up by branch id, a string, and not by position in the list.
         BranchConfigForm& form = *view->branchesCard().form(u"2"_s);
         // The form's fields are made when its tile first opens, so it has to be open before a
         // field is asked for.
         form.tile().setExpanded(true);
         typeInto(form.field(BranchField::Name), u"Filial Norte II"_s);
         typeInto(form.field(BranchField::Uf), u"rj"_s);
         typeInto(form.field(BranchField::Token), u"chave-nova"_s);
         typeInto(form.field(BranchField::StateRegistration), u"123.456"_s);
         // The dropdown's signal is emitted directly, which stands for a choice without opening
         // the popup list.
         emit form.entryOrigin().dropdown()->changed(u"BO"_s);
         // A second branch is changed as well, by its switch and not by text; both changes show up
         // as the one key "branches".
         BranchConfigForm& paused = *view->branchesCard().form(u"3"_s);
         paused.tile().setExpanded(true);
         flip(paused.monitoringSwitch());
       },
       {u"branches"_s}},
      {"routine",
       1,
       [&] {
         RoutineCard& card = view->routineCard();
         typeInto(card.time1(), u"07:15"_s);
         typeInto(*card.findChild<AppTextInput*>(u"send0200Time2"_s), u"19:30"_s);
         typeInto(*card.findChild<AppTextInput*>(u"pollingMinutes"_s), u"12"_s);
         flip(card.taxCorrectionsSwitch());
         // A fatal assertion in a lambda leaves the lambda and not the test. The remaining edits
         // are then skipped and the comparison of keys fails as well.
         ASSERT_FALSE(card.fiscalEntrySwitch().value());
         // Has to come before the automatic switch, which is disabled while the fiscal entry is
         // off.
         flip(card.fiscalEntrySwitch());
         flip(card.automaticSwitch());
         typeInto(*card.findChild<AppTextInput*>(u"fiscalEntryIntervalMinutes"_s), u"45"_s);
         typeInto(*card.findChild<AppTextInput*>(u"fiscalEntryPageSize"_s), u"300"_s);
       },
       {u"fiscalEntry.automaticMode"_s, u"fiscalEntry.enabled"_s, u"fiscalEntry.intervalMinutes"_s,
        u"fiscalEntry.pageSize"_s, u"pollingMinutes"_s,
        u"productReturns.applyTaxCorrectionsToItems"_s, u"send0200Time1"_s, u"send0200Time2"_s}},
      {"pricing",
       1,
       [&] {
         PricingCard& card = view->pricingCard();
         // The approval switch is disabled while this one is off. The expected keys name this
         // switch too, so the case relies on the fixture starting with it off: were it already on,
         // no flip would happen and its key would not change.
         if (!card.applyPricesSwitch().value()) flip(card.applyPricesSwitch());
         flip(card.approvalSwitch());
         typeInto(*card.findChild<AppTextInput*>(u"priceCheckIntervalMinutes"_s), u"90"_s);
       },
       {u"pricing.applyReleasedProductPrices"_s, u"pricing.priceCheckIntervalMinutes"_s,
        u"pricing.requireProductPriceApproval"_s}},
      {"documents",
       1,
       [&] {
         DocumentsCard& card = view->documentsCard();
         // The other controls of this card are edited with sending turned on. As its key is among
         // the expected ones, the fixture must start with it off.
         if (!card.enabledSwitch().value()) flip(card.enabledSwitch());
         typeInto(*card.findChild<AppTextInput*>(u"pricingBaseUrl"_s),
                  u"https://precos.example/v2"_s);
         typeInto(*card.findChild<AppTextInput*>(u"pricingIntervalMinutes"_s), u"25"_s);
         flip(card.skipWithoutKeySwitch());
         flip(card.manifestTablesSwitch());
       },
       {u"pricing.baseUrl"_s, u"pricing.enabled"_s, u"pricing.intervalMinutes"_s,
        u"pricing.skipFiscalDocumentsWithoutAccessKey"_s,
        u"fiscalDocuments.storeInTrelmoManifestTables"_s}},
      {"CFOP do ICMS",
       2,
       [&] {
         FiscalRulesCard& card = view->fiscalRulesCard();
         CompactTextField& cfop = card.cfopRulesEditor().rows()[0]->cfopInterestadual();
         // The keys go to the compact field itself, which takes them directly, unlike the text
         // inputs with an inner line edit that typeInto needs.
         QTest::keyClick(&cfop, Qt::Key_Backspace);
         QTest::keyClicks(&cfop, u"9"_s);
         CompactTextField& description = card.mappingsEditor().rows()[0]->descricao();
         QTest::keyClicks(&description, u" revisado"_s);
       },
       {u"icmsCfopRules"_s, u"icmsCstCsosnMappings"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    view->tabs().buttons()[c.tab]->click();
    // Taken anew for each case, after the tab change and right before the edit, so that neither
    // the earlier cases nor the tab change count as this card's doing.
    const Json before = document();
    c.edit();
    // Copied because the cases are const, then sorted to match changedKeys. In the documents case,
    // for instance, "fiscalDocuments.storeInTrelmoManifestTables" is written last and sorts first.
    QStringList expected = c.keys;
    expected.sort();
    EXPECT_EQ(changedKeys(before, document()), expected);
  }

  view->saveButton().click();
  ASSERT_TRUE(app.monitor.waitForRequest("PUT", "/api/monitor/settings"));
  const auto puts = app.monitor.requests("PUT", "/api/monitor/settings");
  // One save must make one request, however many cards were edited.
  ASSERT_EQ(puts.size(), 1);
  // Compared as text and not as parsed JSON, so the order of keys and the way numbers are written
  // count too. The conversion to std::string makes a failure print readably.
  EXPECT_EQ(puts[0].body.toStdString(), golden("settings_cards_edits.json").toStdString());
}

// Goes through a series of situations on one view, each starting from the state the one before
// left. A held run must have ended before the next begins, or its busy flags would spoil the later
// checks.
TEST_F(SettingsCardsTest, TheButtonsFollowTheValidationTheRunsAndTheSwitches) {
  SettingsView* view = openUnlocked(1);
  ASSERT_NE(view, nullptr);
  RoutineCard& routine = view->routineCard();
  DocumentsCard& documents = view->documentsCard();
  DiagnosticsCard& diagnostics = view->diagnosticsCard();
  TrelmoCard& trelmo = view->trelmoCard();

  // A switch reads as a check box with its title and value.
  QAccessibleInterface* access =
      QAccessible::queryAccessibleInterface(&routine.taxCorrectionsSwitch());
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->role(), QAccessible::CheckBox);
  EXPECT_EQ(access->text(QAccessible::Name), u"Aplicar correcao tributaria nos itens"_s);
  EXPECT_EQ(access->state().checked, routine.taxCorrectionsSwitch().value());

  // The login shows as bullets with nothing to reveal it.
  for (AppTextInput* field : {&trelmo.user(), &trelmo.password()}) {
    ASSERT_NE(field->lineEdit(), nullptr);
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->eyeButton(), nullptr);
  }

  ASSERT_TRUE(renderedAfter(view, [&] {
    // Sending documents is turned on so that the missing validation is what accounts for the
    // disabled document buttons.
    state->settingsForm().setFlag(SettingFlag::FiscalDocumentsEnabled, true);
    state->session().apply({.validated = false});
  }));
  // Everything that sends or checks data waits for a validated session, including the diagnostics
  // card's copies of the two send buttons.
  for (delmora::DButton* b : {&routine.sendProductsButton(), &routine.checkReturnsButton(),
                              &documents.sendDocumentsButton(), &documents.fullLoadButton(),
                              &documents.resendPeriodButton(), &diagnostics.sendProductsButton(),
                              &diagnostics.sendDocumentsButton()})
    EXPECT_FALSE(b->isEnabled()) << b->label().toStdString();
  // These two stay usable without a validation; the first is how the operator gets one.
  EXPECT_TRUE(diagnostics.validateButton().isEnabled());
  EXPECT_TRUE(diagnostics.refreshBranchesButton().isEnabled());

  // Validating and validated at once: the spinner, in the success colour.
  ASSERT_TRUE(renderedAfter(
      view, [&] { state->session().apply({.validated = true, .validating = true}); }));
  EXPECT_TRUE(trelmo.banner().showsSpinner());
  EXPECT_EQ(trelmo.banner().color(), paletteAt(&trelmo.banner()).success);
  // Names only the validating flag. The validated flag set before has to stay true, as the product
  // send is expected to be enabled further down.
  ASSERT_TRUE(renderedAfter(view, [&] { state->session().apply({.validating = false}); }));
  EXPECT_FALSE(trelmo.banner().showsSpinner());

  // A documents send running is a Brivex routine: the returns check waits, the product send not.
  app.monitor.route("POST", "/api/monitor/pricing/products/send-now",
                    Reply::held(FakeHttpService::json(200, Json::object())));
  // The reply is held, so the run stays open and its busy state can be examined for as long as
  // needed.
  documents.sendDocumentsButton().click();
  ASSERT_TRUE(app.monitor.waitForRequest("POST", "/api/monitor/pricing/products/send-now"));
  // The changed label shows that the running state has reached the view; the checks below can then
  // read the buttons without waits of their own.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return documents.sendDocumentsButton().label() == u"Enviando documentos"_s; }, 5000));
  EXPECT_TRUE(documents.sendDocumentsButton().loading());
  EXPECT_FALSE(routine.checkReturnsButton().isEnabled());
  EXPECT_TRUE(routine.sendProductsButton().isEnabled());
  EXPECT_FALSE(documents.fullLoadButton().isEnabled());
  app.monitor.releaseHolds();
  // Waits on the command's own flag, so that the next part starts with no send running.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !state->commands().sendingPricing(); }, 10000));

  // The full load: only its own button is busy, all three of the documents wait.
  app.ui.answer(true);
  // The full load asks for a confirmation first, and the answer queued above says yes to it. The
  // route must be in place before the click, as the request follows without a further step.
  app.monitor.route("POST", "/api/monitor/fiscal-documents/send-full-load",
                    Reply::held(FakeHttpService::json(200, Json::object())));
  // The documents send that has just ended kept this button disabled, and the view needs a moment
  // to enable it again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return documents.fullLoadButton().isEnabled(); }, 5000));
  documents.fullLoadButton().click();
  // On a failure the two counts help to tell a question that was not asked from a send that ended
  // in a message.
  ASSERT_TRUE(app.monitor.waitForRequest("POST", "/api/monitor/fiscal-documents/send-full-load"))
      << app.ui.confirmRequests.size() << " " << app.ui.toasts.size();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return documents.fullLoadButton().label() == u"Enviando carga"_s; }, 5000));
  EXPECT_TRUE(documents.fullLoadButton().loading());
  EXPECT_FALSE(documents.sendDocumentsButton().loading());
  EXPECT_FALSE(documents.resendPeriodButton().loading());
  for (delmora::DButton* b : {&documents.sendDocumentsButton(), &documents.fullLoadButton(),
                              &documents.resendPeriodButton()})
    EXPECT_FALSE(b->isEnabled()) << b->label().toStdString();
  app.monitor.releaseHolds();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !state->commands().sendingFiscalDocumentsFullLoad(); }, 10000));

  // A switch that depends on another is disabled with it and keeps its value.
  struct Dependent {
    // The parent flag decides whether the child's switch can be used; the control is the child's.
    SettingFlag parent, child;
    delmora::DSwitchToggle* control;
  };
  for (const Dependent& d :
       {Dependent{SettingFlag::FiscalDocumentsEnabled,
                  SettingFlag::SkipFiscalDocumentsWithoutAccessKey,
                  &documents.skipWithoutKeySwitch()},
        Dependent{SettingFlag::ApplyReleasedProductPrices, SettingFlag::RequireProductPriceApproval,
                  &view->pricingCard().approvalSwitch()},
        Dependent{SettingFlag::FiscalEntryEnabled, SettingFlag::FiscalEntryAutomaticMode,
                  &routine.automaticSwitch()}}) {
    SCOPED_TRACE(d.control->title().toStdString());
    // The child is set on before the parent goes off. Were it off already, a kept value could not
    // be told from one that was reset.
    ASSERT_TRUE(renderedAfter(view, [&] {
      state->settingsForm().setFlag(d.child, true);
      state->settingsForm().setFlag(d.parent, false);
    }));
    EXPECT_FALSE(d.control->fieldEnabled());
    EXPECT_TRUE(d.control->value());
    // Turning the parent on again leaves it on for the next pair and for the checks after the
    // loop.
    ASSERT_TRUE(renderedAfter(view, [&] { state->settingsForm().setFlag(d.parent, true); }));
    EXPECT_TRUE(d.control->fieldEnabled());
  }
  // The loop's last pair left the fiscal entry on, so the title reads "ligada" first and changes
  // with the flag.
  EXPECT_EQ(routine.fiscalEntrySwitch().title(), u"Escrituracao ligada"_s);
  ASSERT_TRUE(renderedAfter(
      view, [&] { state->settingsForm().setFlag(SettingFlag::FiscalEntryEnabled, false); }));
  EXPECT_EQ(routine.fiscalEntrySwitch().title(), u"Escrituracao desligada"_s);

  // One monitored branch without a key: the keys tile in the danger colour.
  ASSERT_TRUE(renderedAfter(view, [&] { state->branchDirectory().setMonitoring(u"3"_s, true); }));
  // The third tile is about keys, the second about monitored branches. Branch 3 was the paused one
  // and has no key, so monitoring it makes both texts change: three of three monitored, one of
  // them without a key.
  const SettingsCheckTile& keys = *diagnostics.tiles()[2];
  EXPECT_EQ(keys.check().message, u"1 filial(is) monitorada(s) sem chave."_s);
  EXPECT_EQ(keys.statusColor(), paletteAt(&keys).danger);
  EXPECT_EQ(diagnostics.tiles()[1]->check().message, u"3 de 3 filial(is) monitorada(s)."_s);

  // The times stand in a row from 1040 wide, one under the other below.
  EXPECT_FALSE(routine.timesRow().isRowAt(1039));
  EXPECT_TRUE(routine.timesRow().isRowAt(1040));
}

// A branch tile opens (its form made then) and closes alike by a click, by Space on it and by a
// reader's action on its header.
TEST_F(SettingsCardsTest, ABranchTileOpensAndClosesAlikeByClickSpaceAndAReadersAction) {
  SettingsView* view = openUnlocked(0);
  ASSERT_NE(view, nullptr);
  // Each way of pressing is a function on the tile's header, so the same checks run for the mouse,
  // the keyboard and an accessibility client.
  const struct {
    const char* name;
    std::function<void(QAbstractButton&)> press;
  } cases[] = {
      {"a click", [](QAbstractButton& header) { QTest::mouseClick(&header, Qt::LeftButton); }},
      {"Space",
       [](QAbstractButton& header) {
         header.setFocus(Qt::TabFocusReason);
         QTest::keyClick(&header, Qt::Key_Space);
       }},
      {"a reader's action",
       [](QAbstractButton& header) {
         QAccessibleActionInterface* actions =
             QAccessible::queryAccessibleInterface(&header)->actionInterface();
         // Being in a lambda, this returns from the press alone; the tile then stays closed and
         // the expectations after it fail.
         ASSERT_NE(actions, nullptr);
         // The press action must be the first one offered. Asking with value(0) gives an empty
         // name when there are no actions, where an index would be out of range.
         ASSERT_EQ(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
         actions->doAction(QAccessibleActionInterface::pressAction());
       }},
  };
  const QList<BranchConfigForm*> forms = view->branchesCard().forms();
  // Each way gets a branch of its own, so there must be at least as many forms as cases.
  ASSERT_GE(forms.size(), int(std::size(cases)));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].name);
    BranchConfigForm& form = *forms[i];
    // A form that has not been opened yet is needed, so that the press is what gets it built.
    ASSERT_FALSE(form.tile().expanded());
    cases[i].press(form.tile().header());
    EXPECT_TRUE(form.tile().expanded());
    EXPECT_TRUE(form.built());
    EXPECT_FALSE(form.tile().contentHolder().isHidden());
    cases[i].press(form.tile().header());
    EXPECT_FALSE(form.tile().expanded());
    // Closing hides the content.
    EXPECT_TRUE(form.tile().contentHolder().isHidden());
  }
}

// Closing a card or leaving a tab must hide widgets and not remake them, otherwise typed text,
// open tiles and pointers held elsewhere would be lost. The test compares addresses as well as
// texts for that reason.
TEST_F(SettingsCardsTest, TabsHideTheirCardsAndTheRulesCardKeepsItsContentClosed) {
  SettingsView* view = openUnlocked(2);
  ASSERT_NE(view, nullptr);
  ExpandableCard& rules = view->fiscalRulesCard().expandable();
  EXPECT_TRUE(rules.expanded());
  EXPECT_TRUE(rules.header().isChecked());
  EXPECT_EQ(rules.header().accessibleName(), u"CFOP do ICMS"_s);
  // Kept as a pointer to compare with the row found after closing; the same address means that the
  // row was not built again.
  IcmsCfopRuleRowView* first = view->fiscalRulesCard().cfopRulesEditor().rows()[0];
  QTest::keyClicks(&first->cfopEstadual(), u"7"_s);
  // Read back from the field and not spelled out, since it depends on the rule the row was loaded
  // with.
  const QString typed = first->cfopEstadual().text();
  rules.header().click();
  EXPECT_FALSE(rules.expanded());
  EXPECT_TRUE(rules.contentHolder().isHidden());
  EXPECT_EQ(view->fiscalRulesCard().cfopRulesEditor().rows()[0], first);
  rules.header().click();
  EXPECT_EQ(first->cfopEstadual().text(), typed);

  // A closed branch form stays closed through a tab change; an opened one stays open.
  view->tabs().buttons()[0]->click();
  BranchConfigForm& form = *view->branchesCard().forms()[0];
  EXPECT_FALSE(form.tile().expanded());
  // A form that has not been opened is not built, so a long list does not pay for fields nobody
  // looks at.
  EXPECT_FALSE(form.built());
  form.tile().header().click();
  EXPECT_TRUE(form.built());
  view->tabs().buttons()[2]->click();
  EXPECT_TRUE(view->tabs().content(0)->isHidden());
  view->tabs().buttons()[0]->click();
  EXPECT_TRUE(form.tile().expanded());
  // The same form object comes back after two tab changes, still open.
  EXPECT_EQ(view->branchesCard().forms()[0], &form);
}

// A tab's cards are built when it is first chosen; chosen by keyboard, they still stand between
// the tab buttons and the save button in the tab order.
TEST_F(SettingsCardsTest, TabAndShiftTabReachEachChosenTabsCards) {
  SettingsView* view = openUnlocked(2);
  ASSERT_NE(view, nullptr);
  // Tab moves the focus within the active window, and QApplication::focusWidget() is null while no
  // window of the application is active.
  view->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
  // Opened on "Fiscal": the other tabs are not built yet.
  for (int tab : {0, 1, 3}) EXPECT_FALSE(view->tabs().built(tab)) << tab;
  SettingsTabButton* lastButton = view->tabs().buttons().last();
  // Three tabs are built out of their order on screen, then the one built first is chosen again. A
  // tab order that merely followed the order of creation would fail here.
  for (int tab : {1, 3, 0, 2}) {
    SCOPED_TRACE(tab);
    view->tabs().buttons()[tab]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view->tabs().buttons()[tab], Qt::Key_Space);
    // Fatal, because the content looked up next would otherwise belong to a hidden tab.
    ASSERT_EQ(view->tabs().shownIndex(), tab);
    QWidget* content = view->tabs().content(tab);
    lastButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lastButton, Qt::Key_Tab);
    // Whichever card control comes first is accepted, as long as it lies inside the tab's content.
    // With no focus at all the check is false and fails.
    EXPECT_TRUE(content->isAncestorOf(QApplication::focusWidget()));
    view->saveButton().setFocus(Qt::TabFocusReason);
    // The way back: Shift+Tab from the save button must enter the same content from its end.
    QTest::keyClick(&view->saveButton(), Qt::Key_Backtab);
    EXPECT_TRUE(content->isAncestorOf(QApplication::focusWidget()));
  }
}

// Follows one branch form from opening to save: its title and subtitle, its text models, the
// upper-casing as letters are typed and the values in the sent document.
TEST_F(SettingsCardsTest, ABranchFormEditsItsBranchAndShowsItsCertificate) {
  SettingsView* view = openUnlocked(0);
  ASSERT_NE(view, nullptr);
  BranchesCard& card = view->branchesCard();
  ASSERT_EQ(card.forms().size(), 3);
  BranchConfigForm& norte = *card.form(u"2"_s);
  EXPECT_EQ(norte.tile().title(), u"Filial Norte"_s);
  // The digits 12345678000276 are shown with their marks, then city and state, then whether the
  // branch is monitored.
  EXPECT_EQ(norte.tile().subtitle(), u"12.345.678/0002-76 - Campinas/SP - Monitorando"_s);
  norte.tile().header().click();
  ASSERT_TRUE(norte.built());

  // Typing lands in this branch's text model and in the saved document; the subtitle keeps
  // the stored name and city.
  typeInto(norte.field(BranchField::City), u"Jundiai"_s);
  EXPECT_EQ(state->settingsForm().branchText(BranchField::City, u"2"_s).text(), u"Jundiai"_s);
  // Text models are kept per field and branch id, so the first branch's city must not follow what
  // is typed in the second.
  EXPECT_EQ(state->settingsForm().branchText(BranchField::City, u"1"_s).text(), u"Sao Paulo"_s);
  // The text model changes with the key press, the subtitle a little later.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return norte.tile().subtitle().startsWith(u"Alteracoes"_s); }, 5000));
  EXPECT_EQ(norte.tile().subtitle(),
            u"Alteracoes nao salvas - 12.345.678/0002-76 - Campinas/SP - Monitorando"_s);

  // Upper case at every edit, the cursor where it was.
  QLineEdit* uf = norte.field(BranchField::Uf).lineEdit();
  uf->selectAll();
  QTest::keyClick(uf, Qt::Key_Delete);
  QTest::keyClicks(uf, u"sp"_s);
  // The letters are raised while typing, which replaces the text, and replacing the text of a line
  // edit moves its cursor to the end unless it is put back.
  EXPECT_EQ(uf->text(), u"SP"_s);
  EXPECT_EQ(uf->cursorPosition(), 2);
  // At the end of the text a lost cursor would not be noticed, so this types in the middle: an x
  // between S and P gives "SXP" with the cursor at 2, where a jump to the end would give 3.
  uf->setCursorPosition(1);
  QTest::keyClicks(uf, u"x"_s);
  EXPECT_EQ(uf->text(), u"SXP"_s);
  EXPECT_EQ(uf->cursorPosition(), 2);
  EXPECT_EQ(state->settingsForm().branchText(BranchField::Uf, u"2"_s).text(), u"SXP"_s);
  // Both fields are typed into without being cleared first, so the check relies on this branch
  // having them empty.
  for (BranchField field : {BranchField::TaxRegime, BranchField::SpedProfile}) {
    QTest::keyClicks(norte.field(field).lineEdit(), u"ln"_s);
    EXPECT_EQ(norte.field(field).lineEdit()->text(), u"LN"_s);
  }
  // Replaces the three-letter text left by the cursor check before the branch is saved.
  typeInto(norte.field(BranchField::Uf), u"mg"_s);
  // Runs the save action itself and turns the event loop until it has finished, so the request is
  // already recorded on the next line.
  QCoro::waitFor(view->input().actions.saveSettings());
  const auto puts = app.monitor.requests("PUT", "/api/monitor/settings");
  ASSERT_FALSE(puts.isEmpty());
  // The branches are sent in the order of the list, which puts branch 2 at index 1.
  const Json saved = Json::parse(puts.last().body.toStdString())["branches"][1];
  EXPECT_EQ(saved["branchId"], "2");
  EXPECT_EQ(saved["uf"], "MG");
  EXPECT_EQ(saved["testCnpj"], "");  // never sent
  EXPECT_EQ(saved["environment"], "producao");
}

// What the operator types into a branch outlives the list's replacements, the branch refresh and
// the monitor refresh a fiscal entry action ends with, marked as unsaved until the save sends it.
TEST_F(SettingsCardsTest, TypedBranchTextsOutliveTheRefreshesUntilTheSaveSendsThem) {
  SettingsView* view = openUnlocked(0);
  ASSERT_NE(view, nullptr);
  BranchConfigForm& norte = *view->branchesCard().form(u"2"_s);
  norte.tile().setExpanded(true);
  EXPECT_TRUE(view->unsavedNote().isHidden());
  // Used three times: for typing, for the checks after the refreshes and for the reopened form.
  // The texts are in the form the fields keep, with the state in capitals and the number as bare
  // digits, so what is read back equals what was typed.
  const struct {
    BranchField field;
    QString typed;
  } typed[] = {{BranchField::Name, u"Filial Norte II"_s},
               {BranchField::Cnpj, u"12345678000300"_s},
               {BranchField::City, u"Jundiai"_s},
               {BranchField::Uf, u"MG"_s}};
  for (const auto& t : typed) typeInto(norte.field(t.field), t.typed);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->unsavedNote().isHidden(); }, 5000));
  QAccessibleInterface* note = QAccessible::queryAccessibleInterface(&view->unsavedNote());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(QAccessible::Name), u"Alteracoes nao salvas nas filiais"_s);
  // A reader hears the mark on the tile's header as well, before the rest of the description.
  EXPECT_TRUE(
      norte.tile().header().accessibleDescription().startsWith(u"Alteracoes nao salvas - "_s));

  // The ERP now names both branches otherwise.
  app.monitor.setBranches(Json::parse(R"([
      {"id": "1", "name": "Matriz ERP", "cnpj": "12345678000195", "city": "Sao Paulo",
       "uf": "SP", "tokenAlias": "chave-centro", "enabled": true},
      {"id": "2", "name": "Norte ERP", "cnpj": "12345678000276", "city": "Sorocaba", "uf": "PR",
       "tokenAlias": "chave-norte", "enabled": true},
      {"id": "3", "name": "Filial Litoral", "tokenAlias": "", "enabled": false}])"));
  // Checks both halves of the merge: the four typed texts of branch 2 stay, while branch 1, which
  // was not edited, takes the new name from the ERP.
  const auto expectTyped = [&](const char* after) {
    SCOPED_TRACE(after);
    for (const auto& t : typed)
      EXPECT_EQ(norte.field(t.field).lineEdit()->text().toStdString(), t.typed.toStdString());
    EXPECT_EQ(state->settingsForm().branchText(BranchField::Name, u"1"_s).text(), u"Matriz ERP"_s);
    EXPECT_FALSE(view->unsavedNote().isHidden());
  };
  // Counted before the click, so that a refresh made earlier cannot pass for the one the button
  // starts.
  const qsizetype refreshes = app.monitor.requests("POST", "/api/monitor/branches/refresh").size();
  view->branchesCard().refreshButton().click();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Both conditions are needed: the flag is also down before the run begins, and the request
        // is recorded before its reply has been taken in.
        return app.monitor.requests("POST", "/api/monitor/branches/refresh").size() > refreshes &&
               !state->branchDirectory().refreshingBranches();
      },
      10000));
  // The directory does hold the ERP's name, so the refresh got through; the typed name survives
  // because it is kept apart in the settings form.
  ASSERT_EQ(state->branchDirectory().branches()[1].name, u"Norte ERP"_s);
  expectTyped("Atualizar filiais");
  // The refresh every fiscal entry action ends with, as the body host hands it to that screen.
  ASSERT_TRUE(QCoro::waitFor(state->refreshMonitorData()).ok());
  expectTyped("the fiscal entry refresh");

  view->saveButton().click();
  ASSERT_TRUE(app.monitor.waitForRequest("PUT", "/api/monitor/settings"));
  const Json saved =
      Json::parse(app.monitor.requests("PUT", "/api/monitor/settings").last().body.toStdString());
  // The typed name wins over the ERP's in what is sent, and the untouched branch goes out with the
  // refreshed name.
  EXPECT_EQ(saved["branches"][1]["branchName"], "Filial Norte II");
  EXPECT_EQ(saved["branches"][1]["cnpj"], "12345678000300");
  EXPECT_EQ(saved["branches"][1]["uf"], "MG");
  EXPECT_EQ(saved["branches"][0]["branchName"], "Matriz ERP");

  // The accepted save leaves for the products; back in the settings, nothing is marked.
  const QPointer<SettingsView> left(view);
  // The pointer turns null when the view is deleted. From here on the earlier references to the
  // view and its form must not be used, so the form is looked up again below.
  ASSERT_TRUE(QTest::qWaitFor([&] { return left.isNull(); }, 10000));
  EXPECT_FALSE(state->settingsForm().hasUnsavedBranchEdits(u"2"_s));
  state->navigation().selectView(MonitorView::Settings);
  SettingsView* again = bodyAs<SettingsView>();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->unsavedNote().isHidden());
  BranchConfigForm& norteAgain = *again->branchesCard().form(u"2"_s);
  // The subtitle shows stored values, so this proves that the typed ones are now the stored ones:
  // 12345678000300 reads 12.345.678/0003-00.
  EXPECT_EQ(norteAgain.tile().subtitle(), u"12.345.678/0003-00 - Jundiai/MG - Monitorando"_s);
  // The new visit starts with new, closed tiles, so this one has to be opened before its fields
  // can be read.
  norteAgain.tile().setExpanded(true);
  for (const auto& t : typed)
    EXPECT_EQ(norteAgain.field(t.field).lineEdit()->text().toStdString(), t.typed.toStdString());
}

// The number fields take only what the document reads as a number, so the save sends what
// they show; an empty one shows what it is sent as.
TEST_F(SettingsCardsTest, NumberFieldsTakeOnlyWhatTheirReadingAccepts) {
  SettingsView* view = openUnlocked(1);
  ASSERT_NE(view, nullptr);
  BranchConfigForm& norte = *view->branchesCard().form(u"2"_s);
  // Opened before the table is built, because the last case takes the address of a field that an
  // unopened form does not have.
  norte.tile().setExpanded(true);
  // Finds a field by its object name. A wrong name gives null, which the loop checks before
  // typing.
  const auto named = [view](const char* name) {
    return view->findChild<AppTextInput*>(QString::fromLatin1(name));
  };
  // One field's way to the backend: the keys pressed, the text the field keeps of them, and the
  // value found in the saved document at the pointer.
  struct Case {
    const char* what;
    int tab;
    AppTextInput* field;
    QString typed, shown;
    const char* sentAt;  // JSON pointer into the saved document
    Json sent;
  };
  // Unfit characters are dropped one by one, and typing goes on after them. "1a2b" leaves 12, and
  // "12,5 m2" loses the space and the m but keeps the 2, giving "12,52". Thirteen digits stop at
  // nine, which still fits a 32-bit integer. "abc" leaves the field empty, and it is sent as 20.
  const Case cases[] = {
      {"letters among digits", 1, named("pollingMinutes"), u"1a2b"_s, u"12"_s, "/pollingMinutes",
       12},
      {"no digit at all", 1, named("pricingIntervalMinutes"), u"abc"_s, u""_s,
       "/pricing/intervalMinutes", 20},
      {"a sign", 1, named("fiscalEntryIntervalMinutes"), u"-45"_s, u"45"_s,
       "/fiscalEntry/intervalMinutes", 45},
      {"a decimal mark in a whole number", 1, named("priceCheckIntervalMinutes"), u"9,5"_s, u"95"_s,
       "/pricing/priceCheckIntervalMinutes", 95},
      {"more digits than a number holds", 1, named("fiscalEntryPageSize"), u"1234567890123"_s,
       u"123456789"_s, "/fiscalEntry/pageSize", 123456789},
      {"an area with a decimal comma and a unit", 0, &norte.field(BranchField::SquareMeters),
       u"12,5 m2"_s, u"12,52"_s, "/branches/1/squareMeters", 12.52},
  };
  // Only typing happens here. The fields are independent, so one save after the loop serves all
  // six cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.field, nullptr);
    view->tabs().buttons()[c.tab]->click();
    typeInto(*c.field, c.typed);
    EXPECT_EQ(c.field->lineEdit()->text(), c.shown);
  }
  // The empty field shows as its placeholder the same 20 that is sent for it.
  EXPECT_EQ(named("pricingIntervalMinutes")->lineEdit()->placeholderText(), u"20"_s);

  // An area takes one decimal mark, and points before a comma as thousands marks.
  const struct {
    QString typed, shown;
  } areas[] = {{u"1.5.5"_s, u"1.55"_s}, {u"1,5,5"_s, u"1,55"_s}, {u"1,5.5"_s, u"1,55"_s}};
  // The second mark is refused while the digit after it is kept, so "1.5.5" becomes "1.55".
  for (const auto& a : areas) {
    typeInto(norte.field(BranchField::SquareMeters), a.typed);
    EXPECT_EQ(norte.field(BranchField::SquareMeters).lineEdit()->text(), a.shown)
        << a.typed.toStdString();
  }
  // The loop above wrote over the area, and the last case still expects 12.52 in the saved
  // document.
  typeInto(norte.field(BranchField::SquareMeters), u"12,52"_s);

  view->saveButton().click();
  ASSERT_TRUE(app.monitor.waitForRequest("PUT", "/api/monitor/settings"));
  const Json saved =
      Json::parse(app.monitor.requests("PUT", "/api/monitor/settings").last().body.toStdString());
  // The pointer's "/branches/1" is an index into the array and means branch 2, the one edited
  // above.
  for (const Case& c : cases) EXPECT_EQ(saved[Json::json_pointer(c.sentAt)], c.sent) << c.what;
}

// Covers the banner in a branch's form, which follows the typed key before any save, and the
// banner on the card, which sums up the monitored branches in the directory.
TEST_F(SettingsCardsTest, TheKeyBannersFollowTheTypedKeyAndTheMonitoredBranches) {
  SettingsView* view = openUnlocked(0);
  ASSERT_NE(view, nullptr);
  BranchesCard& card = view->branchesCard();
  // Three monitored branches, all keyed: no card banner.
  EXPECT_TRUE(card.banner().isHidden());

  BranchConfigForm& centro = *card.form(u"1"_s);
  centro.tile().setExpanded(true);
  EXPECT_FALSE(centro.showsKeyBanner());
  // An empty text clears the key and leaves the field empty.
  typeInto(centro.field(BranchField::Token), QString());
  EXPECT_TRUE(centro.showsKeyBanner());
  EXPECT_EQ(centro.keyBanner().title(), u"Chave Brivex nao configurada"_s);
  // A single character is enough for a key to count as filled in.
  QTest::keyClicks(centro.field(BranchField::Token).lineEdit(), u"k"_s);
  EXPECT_FALSE(centro.showsKeyBanner());

  // A paused branch never shows it.
  BranchConfigForm& litoral = *card.form(u"3"_s);
  litoral.tile().setExpanded(true);
  EXPECT_FALSE(litoral.showsKeyBanner());

  // The number of monitored branches without a key to put in the list, and the card's message for
  // them.
  struct Case {
    int keyless;
    QString message;
  };
  // Up to three names are written out and the rest are counted, so four branches give "A, B, C e
  // mais 1".
  const Case cases[] = {
      {3,
       u"3 filial(is) monitorada(s) sem chave Brivex configurada: A, B, C. Envios e consultas dessa filial vao falhar ate a chave ser preenchida e salva."_s},
      {4,
       u"4 filial(is) monitorada(s) sem chave Brivex configurada: A, B, C e mais 1. Envios e consultas dessa filial vao falhar ate a chave ser preenchida e salva."_s},
  };
  for (const Case& c : cases) {
    Json branches = Json::array();
    // Ids count from 1 and names from A. The key is a single space, which must count as no key.
    for (int i = 0; i < c.keyless; ++i)
      branches.push_back({{"id", std::to_string(i + 1)},
                          {"name", std::string(1, char('A' + i))},
                          {"enabled", true},
                          {"tokenAlias", " "}});
    ASSERT_TRUE(renderedAfter(view, [&] {
      // The list is built through the same JSON reading that BranchConfig offers, so the blank key
      // passes through it before the card sees it.
      QList<BranchConfig> list;
      for (int i = 0; i < int(branches.size()); ++i)
        list.append(BranchConfig::fromJson(branches[std::size_t(i)], i, {}).value());
      state->branchDirectory().replace(list);
    }));
    ASSERT_FALSE(card.banner().isHidden());
    EXPECT_EQ(card.banner().message(), c.message);
    // The forms follow the replaced list, whatever number there was before.
    EXPECT_EQ(card.forms().size(), c.keyless);
  }
  // With no branches there is nothing to warn about: the empty state takes the place of both the
  // forms and the banner.
  ASSERT_TRUE(renderedAfter(view, [&] { state->branchDirectory().replace({}); }));
  EXPECT_FALSE(card.emptyState().isHidden());
  EXPECT_TRUE(card.banner().isHidden());
  EXPECT_TRUE(card.forms().isEmpty());
}

// A long branch list: the tiles come as the page brings their forms in sight or the keyboard
// reaches them, each as high as the band it takes the place of, and a change to one branch
// makes no tile of another.
TEST_F(SettingsCardsTest, ALongBranchListMakesItsTilesAsTheyComeInSight) {
  SettingsView* view = openUnlocked(0);
  ASSERT_NE(view, nullptr);
  // Serves as a template, so that the 120 branches differ in id and name alone and their closed
  // tiles can be expected to be equally high.
  const BranchConfig first = state->branchDirectory().branches().value(0);
  QList<BranchConfig> branches;
  for (int i = 1; i <= 120; ++i) {
    BranchConfig branch = first;
    branch.id = QString::number(i);
    branch.name = u"Filial "_s + QString::number(i);
    branches.append(branch);
  }
  ASSERT_TRUE(renderedAfter(view, [&] { state->branchDirectory().replace(branches); }));
  BranchesCard& card = view->branchesCard();
  // There is a form for each branch from the start; what is put off is the tile inside it.
  ASSERT_EQ(card.forms().size(), 120);
  QScrollBar& bar = *view->scrollArea().verticalScrollBar();
  // Laid out: the page holds the 120 bands.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return card.forms()[119]->testAttribute(Qt::WA_Moved); }, 5000));
  // Tiles are made as forms come in sight, so a painted frame is needed before looking at which
  // ones exist.
  ASSERT_TRUE(paintedAfter(*view));
  EXPECT_TRUE(card.forms()[0]->hasTile());
  EXPECT_FALSE(card.forms()[119]->hasTile());
  // Kept to show later that putting tiles in place of bands does not change the page, which would
  // move the content under the operator while scrolling.
  const int pageHeight = view->scrollArea().widget()->height();

  // A change to the first branch leaves the bands far down the list as they are.
  ASSERT_TRUE(renderedAfter(view, [&] { state->branchDirectory().setMonitoring(u"1"_s, false); }));
  EXPECT_FALSE(card.forms()[119]->hasTile());

  // Scrolled to the end: the last forms show their tiles in the same frame, and the page keeps
  // its height, every band as high as a closed tile.
  bar.setValue(bar.maximum());
  // No wait stands between the scroll and this check, so the tile must exist as soon as the bar
  // has moved.
  EXPECT_TRUE(card.forms()[119]->hasTile());
  // The jump passed over the middle of the list, and forms passed over stay without a tile.
  EXPECT_FALSE(card.forms()[60]->hasTile());
  ASSERT_TRUE(paintedAfter(*view));
  EXPECT_EQ(view->scrollArea().widget()->height(), pageHeight);
  EXPECT_EQ(card.forms()[119]->tile().title(), u"Filial 120"_s);

  // Tab from a tile's header reaches the next branch's, though its tile was not made yet.
  view->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
  // Back at the top, where the forms with tiles are followed by ones that have none.
  bar.setValue(0);
  // Finds the last form before the first one without a tile. How many there are depends on the
  // window's height, so the number is searched for and not written down.
  int last = 0;
  while (card.forms()[last + 1]->hasTile()) ++last;
  card.forms()[last]->tile().header().setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // Moving the focus has to make the next tile first; otherwise Tab would skip over the branches
  // that have none yet.
  EXPECT_EQ(QApplication::focusWidget(), &card.forms()[last + 1]->tile().header());
}

// Replaces the list with a single branch for each case and reads how blank or unknown stored
// values are shown.
TEST_F(SettingsCardsTest, TheSubtitleAndTheChoicesReadTheStoredValues) {
  SettingsView* view = openUnlocked(0);
  ASSERT_NE(view, nullptr);
  BranchConfig base;
  base.id = u"9"_s;
  base.name = u"Nova"_s;
  base.enabled = true;
  // The first row holds the stored values, the second the subtitle and the entry origin they must
  // show.
  struct Case {
    QString cnpj, city, uf, origin;
    QString subtitle, originShown;
  };
  // Blank parts fall out of the subtitle together with their separators: a state without a city is
  // not shown, a city without a state stands alone. The entry origin is trimmed and raised, so "
  // ei " reads EI, while an unknown or empty one falls back to ED.
  const Case cases[] = {
      {u"12345678000195"_s, u"Santos"_s, u"SP"_s, u"xx"_s,
       u"12.345.678/0001-95 - Santos/SP - Monitorando"_s, u"ED"_s},
      {u"12345678000195"_s, u" "_s, u"SP"_s, u" ei "_s, u"12.345.678/0001-95 - Monitorando"_s,
       u"EI"_s},
      {u""_s, u""_s, u""_s, u"TR"_s, u"Monitorando"_s, u"TR"_s},
      {u""_s, u"Santos"_s, u" "_s, u""_s, u"Santos - Monitorando"_s, u"ED"_s},
  };
  for (const Case& c : cases) {
    BranchConfig branch = base.copyWith([&](BranchConfig& b) {
      b.cnpj = c.cnpj;
      b.city = c.city;
      b.uf = c.uf;
      b.defaultEntryOrigin = c.origin;
    });
    ASSERT_TRUE(renderedAfter(view, [&] { state->branchDirectory().replace({branch}); }));
    // Looked up again in each round, because the list has just been replaced.
    BranchConfigForm& form = *view->branchesCard().forms()[0];
    form.tile().setExpanded(true);
    EXPECT_EQ(form.tile().subtitle(), c.subtitle);
    // The dropdown's value is optional; an empty one turns into an empty text, which fails against
    // the expected code.
    EXPECT_EQ(form.entryOrigin().dropdown()->value().value_or(QString()), c.originShown);
  }
  BranchConfigForm& form = *view->branchesCard().forms()[0];
  // Asks for the other environment as the dropdown would; the choice shown has to be producao.
  emit form.environment().dropdown()->changed(u"homologacao"_s);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return form.environment().dropdown()->value() == u"producao"_s; }, 5000));
}

TEST_F(SettingsCardsTest, TheCertificatePanelShowsEachStateAndWaitsForItsBranch) {
  SettingsView* view = openUnlocked(0);
  ASSERT_NE(view, nullptr);
  BranchConfigForm& form = *view->branchesCard().form(u"1"_s);
  form.tile().setExpanded(true);
  CertificateConfigPanel& panel = form.certificatePanel();
  // Two of the expected colours come from the theme that applies to the panel, so they hold under
  // whichever theme the fixture uses. The other two are fixed values.
  const QColor outline = delmora::Theme::of(&panel).colors.outline;
  const QColor error = delmora::Theme::of(&panel).colors.error;
  // The record is what the backend lists for the branch, with nullopt for an empty list; the rest
  // is what the panel must show for it.
  struct Case {
    const char* name;
    std::optional<Json> record;
    QString label, message, validity, upload;
    QColor color;
    bool remove;
  };
  // The status picks the label and colour, while hasCertificate decides between sending and
  // replacing and whether removal is offered. A revoked record without a certificate therefore
  // looks like no record at all. A missing or blank message gives way to the standard text.
  const Case cases[] = {
      {"no record",
       std::nullopt,
       u"Pendente"_s,
       u"Configure o certificado digital A1 para monitorar documentos fiscais desta filial."_s,
       {},
       u"Enviar A1"_s,
       outline,
       false},
      {"ready",
       Json{{"branchId", "1"},
            {"hasCertificate", true},
            {"status", "ready"},
            {"message", "<b>Valido</b> & ok"},
            {"validTo", "2026-03-31T23:59:59Z"}},
       u"Pronto"_s, u"<b>Valido</b> & ok"_s, u"Valido ate 31/03/2026"_s, u"Trocar A1"_s,
       QColor(0x00, 0x85, 0x6F), true},
      {"expired",
       Json{{"branchId", "1"}, {"hasCertificate", true}, {"status", "expired"}},
       u"Vencido"_s,
       u"Configure o certificado digital A1 para monitorar documentos fiscais desta filial."_s,
       {},
       u"Trocar A1"_s,
       error,
       true},
      {"another CNPJ",
       Json{{"branchId", "1"},
            {"hasCertificate", true},
            {"status", "cnpj_mismatch"},
            {"message", "  "}},
       u"Atencao"_s,
       u"Configure o certificado digital A1 para monitorar documentos fiscais desta filial."_s,
       {},
       u"Trocar A1"_s,
       QColor(0xB9, 0x82, 0x12),
       true},
      {"revoked",
       Json{{"branchId", "1"}, {"hasCertificate", false}, {"status", "revoked"}},
       u"Pendente"_s,
       u"Configure o certificado digital A1 para monitorar documentos fiscais desta filial."_s,
       {},
       u"Enviar A1"_s,
       outline,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.monitor.route(
        "GET", "/api/monitor/fiscal-documents/certificates",
        FakeHttpService::json(200, c.record ? Json::array({*c.record}) : Json::array()));
    // The load has finished here, but the panel shows it a little later. Neighbouring cases have
    // different labels, so the wait below cannot end on the label of the case before.
    QCoro::waitFor(state->certificates().load());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.label() == c.label; }, 5000));
    EXPECT_EQ(panel.statusColor(), c.color);
    EXPECT_EQ(panel.message(), c.message);
    // The message comes from the backend, so its angle brackets must appear as written and not be
    // taken as markup.
    EXPECT_EQ(panel.findChild<QLabel*>(u"certificateMessage"_s)->textFormat(), Qt::PlainText);
    EXPECT_EQ(panel.validity(), c.validity);
    EXPECT_EQ(panel.uploadButton().label(), c.upload);
    EXPECT_EQ(!panel.removeButton().isHidden(), c.remove);
    EXPECT_TRUE(panel.uploadButton().isEnabled());
  }

  // While the branch's upload runs both buttons wait, the upload shows it; other branches not.
  app.monitor.route("GET", "/api/monitor/fiscal-documents/certificates",
                    FakeHttpService::json(200, Json::array({cases[1].record.value()})));
  // Goes back to the ready record, since the last case left a panel without a remove button.
  QCoro::waitFor(state->certificates().load());
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.label() == u"Pronto"_s; }, 5000));
  // The file picker and the password question take their answers from these queues, so both must
  // be filled before the upload button is clicked.
  app.platform.files.push_back(PickedFile{u"matriz.pfx"_s, "\x30\x82"});
  app.ui.answer(u"senha"_s);
  app.monitor.route("POST", "/api/monitor/fiscal-documents/certificates/1",
                    Reply::held(FakeHttpService::json(200, *cases[1].record)));
  panel.uploadButton().click();
  ASSERT_TRUE(app.monitor.waitForRequest("POST", "/api/monitor/fiscal-documents/certificates/1"));
  // The disabled remove button shows that the upload's state has reached the panel.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.removeButton().isEnabled(); }, 5000));
  EXPECT_TRUE(panel.uploadButton().loading());
  EXPECT_FALSE(panel.uploadButton().isEnabled());
  // Busy state is kept per branch: another branch's form, opened during the upload, can still send
  // its own certificate.
  BranchConfigForm& other = *view->branchesCard().form(u"2"_s);
  other.tile().setExpanded(true);
  EXPECT_TRUE(other.certificatePanel().uploadButton().isEnabled());
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.removeButton().isEnabled(); }, 5000));
  EXPECT_FALSE(panel.uploadButton().loading());
}

TEST_F(SettingsCardsTest, TypingInAListAfterAPreviewKeepsItAndTheApplySendsTheListsAsTheyRead) {
  SettingsView* view = openUnlocked(2);
  ASSERT_NE(view, nullptr);
  Lc224Card& card = view->lc224Card();
  EXPECT_FALSE(card.applyButton().isEnabled());
  EXPECT_TRUE(card.previewHolder().isHidden());
  QPlainTextEdit* inclusion = card.inclusionBox().input().plainTextEdit();
  QPlainTextEdit* exceptions = card.exceptionBox().input().plainTextEdit();
  ASSERT_NE(inclusion, nullptr);
  ASSERT_NE(exceptions, nullptr);
  // No length limit: a list of 40 codes is far past 150 characters.
  QStringList codes;
  inclusion->setFocus();
  // Return is pressed between codes and not after the last, so the text equals the codes joined by
  // line breaks: 40 codes of five digits and 39 breaks make 239 characters.
  for (int i = 0; i < 40; ++i) {
    codes << QString::number(30200 + i);
    if (i > 0) QTest::keyClick(inclusion, Qt::Key_Return);
    QTest::keyClicks(inclusion, codes.last());
  }
  EXPECT_GT(inclusion->toPlainText().size(), 150);
  EXPECT_EQ(state->settingsForm().lc224InclusionText().text(), codes.join(u'\n'));
  QTest::keyClicks(exceptions, u"30201"_s);

  card.previewButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !card.previewHolder().isHidden(); }, 5000));
  EXPECT_EQ(card.previewRows().rowCount(), 40);
  EXPECT_TRUE(card.applyButton().isEnabled());
  // Kept to compare with the apply later, whose inclusion list must be the same text.
  const QByteArray previewBody =
      app.monitor.requests("POST", "/api/monitor/lc224/preview").last().body;

  // One more character in the exceptions: the table and the apply stay.
  QTest::keyClick(exceptions, Qt::Key_Return);
  QTest::keyClicks(exceptions, u"30202"_s);
  EXPECT_FALSE(card.previewHolder().isHidden());
  EXPECT_EQ(card.previewRows().rowCount(), 40);
  EXPECT_TRUE(card.applyButton().isEnabled());

  // The apply sends the lists as they read now with the earlier fingerprint; the backend refuses
  // lists that differ from what was seen and the card says so.
  card.applyButton().click();
  ASSERT_TRUE(app.monitor.waitForRequest("POST", "/api/monitor/lc224/apply"));
  // The list edited after the preview goes out as it reads now, with 30202 in it, and not as it
  // was when previewed.
  const Json sent = Json::parse(
      app.monitor.requests("POST", "/api/monitor/lc224/apply").last().body.toStdString());
  EXPECT_EQ(sent["exceptionText"], "30201\n30202");
  EXPECT_EQ(sent["inclusionText"], Json::parse(previewBody.toStdString())["inclusionText"]);
  EXPECT_TRUE(sent.contains("previewFingerprint"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return card.messageBox().message() ==
               u"A previa nao confere com as listas; confira de novo."_s;
      },
      5000));
  EXPECT_FALSE(card.messageBox().isHidden());
  // After the refusal the old table stays beside the message, so the operator can still see what
  // was previewed.
  EXPECT_FALSE(card.previewHolder().isHidden());

  // The lists stand side by side from 900 wide.
  EXPECT_FALSE(card.listsRow().isRowAt(899));
  EXPECT_TRUE(card.listsRow().isRowAt(900));
}

TEST_F(SettingsCardsTest, ThePreviewTableShowsEachProductAndAllExceptedKeepsTheApplyOff) {
  // One product, and it is excepted. The route is set before the screen opens, so the preview gets
  // this reply and not the fake's usual one.
  app.monitor.route("POST", "/api/monitor/lc224/preview",
                    FakeHttpService::json(200, Json::parse(R"({"fingerprint": "f", "products": [
        {"codProduto": "P1", "description": "<i>Arroz</i>", "ncmOriginal": "1006.30",
         "ncmCanonical": "10063000", "applies": false, "status": "Excecao"}]})")));
  SettingsView* view = openUnlocked(2);
  ASSERT_NE(view, nullptr);
  Lc224Card& card = view->lc224Card();
  card.previewButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return card.previewRows().rowCount() == 1; }, 5000));
  // A preview has arrived, yet nothing in it applies, so there is nothing to send.
  EXPECT_FALSE(card.applyButton().isEnabled());
  const QAbstractItemModel& rows = card.previewRows();
  // The model hands the description on with its markup as plain characters.
  EXPECT_EQ(rows.data(rows.index(0, Lc224PreviewRows::Product)).toString(), u"<i>Arroz</i>"_s);
  // The detail line shows the code as the ERP writes it, 1006.30, and not the canonical 10063000.
  EXPECT_EQ(rows.data(rows.index(0, 0), Lc224PreviewRows::DetailRole).toString(),
            u"NCM no Trelmo: 1006.30"_s);
  EXPECT_EQ(rows.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), u"Produto"_s);
}

TEST_F(SettingsCardsTest, TheCleanUpShowsItsResultAndKeepsItsRunThroughTabsAndChanges) {
  // Thirty groups, more than the summary lists, with the two tax types taking turns so that the
  // first two rows show both names.
  app.monitor.setDeduplicationGroups([] {
    Json groups = Json::array();
    for (int i = 0; i < 30; ++i)
      groups.push_back({{"taxType", i % 2 ? "PIS_COFINS" : "ICMS_DETALHE"},
                        {"codFilial", 1},
                        {"survivorId", 500 + i},
                        {"duplicateRules", 2},
                        {"productsToMove", 3}});
    return groups;
  }());
  SettingsView* view = openUnlocked(2);
  ASSERT_NE(view, nullptr);
  FiscalDeduplicationPanel& panel = view->deduplicationPanel();
  EXPECT_EQ(panel.branchChoice().dropdown()->items()[0].label, u"Todas as filiais"_s);
  EXPECT_FALSE(panel.applyButton().isEnabled());
  toggle(panel.icmsSwitch());
  toggle(panel.pisCofinsSwitch());
  // The second switch was clicked last, so once the model has it the first click has been handled
  // as well.
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.model().includePisCofins(); }, 5000));
  panel.previewButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.summary().isHidden(); }, 5000));
  // The totals cover all the groups: 30 groups, 30 times 3 products to move and 30 times 2
  // duplicate rules. The last value names the kind of run.
  EXPECT_EQ(panel.summary().metricValues(), (QStringList{u"30"_s, u"90"_s, u"60"_s, u"Previa"_s}));
  // The summary lists 12 rows of the 30 groups, while the totals above still count every group.
  ASSERT_EQ(panel.summary().rows().size(), 12);
  EXPECT_EQ(panel.summary().rows()[0],
            (QStringList{u"ICMS detalhe"_s, u"1"_s, u"500"_s, u"2"_s, u"3"_s}));
  EXPECT_EQ(panel.summary().rows()[1][0], u"PIS/COFINS"_s);
  EXPECT_EQ(panel.messageBox().message(), u"Previa pronta. Confira os grupos antes de aplicar."_s);
  EXPECT_TRUE(panel.applyButton().isEnabled());

  // A run held: a tab change and a change of the state keep it and its busy controls.
  app.monitor.route("POST", kDeduplication,
                    Reply::held(FakeHttpService::json(200, {{"groupsFound", 0}})));
  panel.previewButton().click();
  // The first request was the preview above, so the held run is the second.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return app.monitor.requests("POST", kDeduplication).size() == 2; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.previewButton().loading(); }, 5000));
  EXPECT_EQ(panel.previewButton().label(), u"Conferindo"_s);
  EXPECT_FALSE(panel.applyButton().isEnabled());
  // The choices are locked during the run, so they cannot drift from what the reply is about.
  EXPECT_FALSE(panel.icmsSwitch().fieldEnabled());
  view->tabs().buttons()[0]->click();
  ASSERT_TRUE(renderedAfter(
      view, [&] { state->settingsForm().setFlag(SettingFlag::FiscalDocumentsEnabled, true); }));
  view->tabs().buttons()[2]->click();
  // The same panel object must come back with its model still running; a new one would have lost
  // the run and left the buttons free for a second.
  EXPECT_EQ(&view->deduplicationPanel(), &panel);
  EXPECT_TRUE(panel.model().previewing());
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.model().previewing(); }, 5000));
  // The reply holds nothing but groupsFound, so the totals it leaves out have to read as 0.
  EXPECT_EQ(panel.summary().metricValues(), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"Previa"_s}));
  EXPECT_FALSE(panel.summary().emptyState().isHidden());
  EXPECT_EQ(panel.messageBox().message(), u"Nenhuma duplicidade encontrada."_s);
  // A preview that found nothing leaves nothing to apply.
  EXPECT_FALSE(panel.applyButton().isEnabled());
}

TEST_F(SettingsCardsTest, LeavingWhileARunIsHeldDropsItsReply) {
  SettingsView* view = openUnlocked(2);
  ASSERT_NE(view, nullptr);
  FiscalDeduplicationPanel& panel = view->deduplicationPanel();
  toggle(panel.icmsSwitch());
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.model().includeIcms(); }, 5000));
  // A failure is used because a living panel would have something to say about it, which makes
  // silence a meaningful result.
  app.monitor.route("POST", kDeduplication, Reply::held(FakeHttpService::text(500, "falhou")));
  panel.previewButton().click();
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kDeduplication));
  // Cleared so that the check at the end sees only what is said after leaving.
  app.ui.toasts.clear();
  state->navigation().selectView(MonitorView::Products);
  // The reply may be released only when the settings view is gone, otherwise the panel would still
  // be there to receive it. The old view and panel must not be used after this.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return dynamic_cast<SettingsView*>(home->bodyHost().body()) == nullptr; }, 5000));
  app.monitor.releaseHolds();
  // The next visit's run is answered after the held one: once it shows, the held reply has come
  // back to a panel that is gone, and nothing was said of it.
  app.monitor.route("POST", kDeduplication, FakeHttpService::json(200, {{"groupsFound", 1}}));
  state->navigation().selectView(MonitorView::Settings);
  SettingsView* again = bodyAs<SettingsView>();
  ASSERT_NE(again, nullptr);
  again->tabs().buttons()[2]->click();
  FiscalDeduplicationPanel& fresh = again->deduplicationPanel();
  // The new panel starts without a message, so nothing of the abandoned run carried over.
  EXPECT_TRUE(fresh.messageBox().isHidden());
  // The choice lived in the old panel's model, so it has to be made again before a preview can
  // run.
  toggle(fresh.icmsSwitch());
  ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.model().includeIcms(); }, 5000));
  fresh.previewButton().click();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return fresh.messageBox().message() ==
               u"Previa pronta. Confira os grupos antes de aplicar."_s;
      },
      5000));
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(SettingsCardsTest, TheApplyAsksForTheTypedWordAndDismissingAnswersNo) {
  SettingsView* view = openUnlocked(2);
  ASSERT_NE(view, nullptr);
  FiscalDeduplicationPanel& panel = view->deduplicationPanel();
  toggle(panel.icmsSwitch());
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.model().includeIcms(); }, 5000));
  panel.previewButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.applyButton().isEnabled(); }, 5000));
  // Asks the window's modal host afresh at each call, since a dialog is gone once answered. Gives
  // null when nothing is open or when the open one is of another kind.
  const auto dialog = [&] {
    return qobject_cast<FiscalDeduplicationConfirmDialog*>(
        delmora::ModalHost::of(window.get()).current());
  };
  // Counts previews and applies together, so the number taken after the preview serves as the base
  // for the checks below.
  const auto applies = [&] { return app.monitor.requests("POST", kDeduplication).size(); };
  const qsizetype previews = applies();

  // Escape: no.
  panel.applyButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }, 5000));
  // The dialog repeats the amounts of the preview, here those of the fake's own groups, before
  // asking for the word.
  EXPECT_EQ(
      dialog()->line(),
      u"49 produto(s) serao remanejados e 4 tributacao(oes) serao marcadas como excluidas."_s);
  QTest::keyClick(dialog()->wordField().lineEdit(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }, 5000));
  // The press ends once the dialog has answered.
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.applyButton().actionable(); }, 5000));
  // Dismissing the dialog must not send anything.
  EXPECT_EQ(applies(), previews);

  panel.applyButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }, 5000));
  using Typed = std::pair<QString, bool>;
  // The whole word is needed and nothing beside it, but case and outer spaces do not matter. The
  // last text is an accepted one, so the button can be pressed after the loop.
  for (const auto& [typed, enabled] : {Typed{u"SANEA"_s, false}, Typed{u"SANEAR!"_s, false},
                                       Typed{u"sanear"_s, true}, Typed{u" SANEAR "_s, true}}) {
    typeInto(dialog()->wordField(), typed);
    EXPECT_EQ(dialog()->applyButton().isEnabled(), enabled) << typed.toStdString();
  }
  dialog()->applyButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return applies() == previews + 1; }, 5000));
  // A body without the key reads as false, so a preview sent by mistake fails here.
  EXPECT_EQ(Json::parse(app.monitor.requests("POST", kDeduplication).last().body.toStdString())
                .value("apply", false),
            true);
  // The fourth metric names the kind of run and turns from "Previa" to "Aplicado". With value(3) a
  // summary that is still empty gives an empty text and the wait goes on.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return panel.summary().metricValues().value(3) == u"Aplicado"_s; }, 5000));
  // The preview has been used up; another apply needs a new one.
  EXPECT_FALSE(panel.applyButton().isEnabled());
}
