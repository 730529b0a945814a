/*
 * Drives the real settings screen inside a shell with a fake HTTP service, plus two plain tests
 * that need no shell. A fixture test opens the screen, may unlock it, then changes state, presses
 * buttons or types, and reads the result back from the widgets. Renders arrive later through the
 * event loop, so most steps wait for a visible effect before checking it. Replies that are held
 * stop a request midway, which lets a test inspect the busy look. Widgets belong to the screen
 * body, so pointers to them must not be used once the test navigates away.
 */
#include <QAccessible>
#include <QScrollArea>
#include <QSignalSpy>

#include "app/features/settings/model/icms_cfop_rules_editor_model.h"
#include "app/features/settings/view/fiscal_rules_card.h"
#include "app/features/settings/view/icms_cfop_rule_row_view.h"
#include "app/features/settings/view/icms_cfop_rules_editor.h"
#include "app/features/settings/view/icms_cst_csosn_mappings_editor.h"
#include "app/features/settings/view/pending_cfop_rules_panel.h"
#include "app/features/settings/view/settings_compact_fields.h"
#include "app/features/settings/view/settings_overview_band.h"
#include "app/features/settings/view/settings_tabs.h"
#include "app/features/settings/view/settings_view.h"
#include "app/state/settings/icms_texts.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/selection/delmora_selection.h"
#include "tests/gui/shell_fixture.h"

// The settings screen: its tabs locked and unlocked, the overview band, the ICMS editors on the
// state's texts and the pending CFOP rules panel.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

// Shared by the tests that replace the reply of this route and by the one that waits for its held
// request.
constexpr char kPending[] = "/api/monitor/fiscal-rules/pending-cfop";

// Keeps the order of the buttons, so a comparison checks the sequence of the tabs as well as which
// ones show.
QStringList titles(const QList<SettingsTabButton*>& buttons) {
  QStringList shown;
  for (const SettingsTabButton* button : buttons) shown << button->data().title;
  return shown;
}

// Every field, drop-down and button of the CFOP rules and equivalence tables, with whether the
// operator can use it now.
QList<std::pair<QString, bool>> editorControls(const FiscalRulesCard& card) {
  // Walks both tables row by row and pairs each control with its usability, so one loop can demand
  // that everything is locked or everything is open. The names only label failures and repeat for
  // every row.
  QList<std::pair<QString, bool>> controls;
  const auto field = [&](const QString& name, const CompactTextField& f) {
    // Being enabled is not enough: a field that refuses focus cannot be typed in, so it counts as
    // unusable too.
    controls.append({name, f.isEnabled() && f.focusPolicy() != Qt::NoFocus});
  };
  // A button tells a reader and the focus chain what a press would do.
  const auto button = [&](const QString& name, const delmora::DPressable& b) {
    // The accessibility query takes a non-const object, while the rows hand out const references;
    // the widget is only read here.
    auto* widget = const_cast<delmora::DPressable*>(&b);
    // These checks run as a side effect of collecting, so each call also proves that the
    // accessible state and the tab focus agree with actionable(), in the locked and in the
    // unlocked screen.
    EXPECT_EQ(!QAccessible::queryAccessibleInterface(widget)->state().disabled, b.actionable())
        << name.toStdString();
    EXPECT_EQ(bool(b.focusPolicy() & Qt::TabFocus), b.actionable()) << name.toStdString();
    controls.append({name, b.actionable()});
  };
  for (const IcmsCfopRuleRowView* row : card.cfopRulesEditor().rows()) {
    field(u"cfop uf"_s, row->cfopEstadual());
    field(u"cfop fora"_s, row->cfopInterestadual());
    field(u"csts"_s, row->csts());
    controls.append({u"operacao"_s, row->operation().fieldEnabled()});
    controls.append({u"perfil"_s, row->profile().fieldEnabled()});
    button(u"duplicar"_s, row->duplicateButton());
    button(u"remover"_s, row->removeButton());
  }
  button(u"adicionar regra"_s, card.cfopRulesEditor().addButton());
  for (const IcmsCstCsosnRowView* row : card.mappingsEditor().rows()) {
    field(u"cst"_s, row->cst());
    field(u"csosn"_s, row->csosn());
    field(u"descricao"_s, row->descricao());
    button(u"remover par"_s, row->removeButton());
  }
  button(u"adicionar par"_s, card.mappingsEditor().addButton());
  button(u"restaurar"_s, card.mappingsEditor().restoreButton());
  return controls;
}

// Three entries that reach the state, of which the panel shows the first two as tiles; tests
// therefore expect 3 in the state and 2 in the panel. The markup in the first reason, the blank
// branch and the operation Z of the second, and the fields left out of the third are there to
// exercise the edge cases.
Json pendingList() {
  return Json::parse(R"([
      {"branchId": "1", "branchName": "", "operation": "V", "csts": ["060", "070"],
       "products": 3, "returns": 5, "reason": "<b>sem regra</b> & CFOP",
       "sampleProducts": ["Arroz 5kg", "Feijao"]},
      {"branchId": "", "branchName": "", "operation": "Z", "csts": ["999"], "products": 1,
       "returns": 1, "reason": "", "sampleProducts": []},
      {"branchId": "2", "branchName": "Norte", "operation": "C", "csts": [], "products": 1}])");
}

}  // namespace

// Adds to the shell fixture the steps that the screen tests share: opening the settings, unlocking
// them and recognising the unlocked look.
class SettingsViewTest : public ShellTest {
 protected:
  // Callers assert that the result is not null before using it, since a failed navigation would
  // otherwise crash the test.
  SettingsView* openSettings() {
    openValidatedOn(MonitorView::Settings);
    return bodyAs<SettingsView>();
  }
  // Seven taps on the version unlock the state at once, but the screen follows at a later render.
  // Wait for rendersUnlocked() or another visible effect before checking widgets.
  void unlock() {
    for (int tap = 0; tap < 7; ++tap) state->navigation().handleVersionTap();
  }
  // Four visible tabs mark the unlocked screen, as the locked one shows a single tab. A null view
  // gives false.
  static bool rendersUnlocked(const SettingsView* view) {
    return view && view->tabs().visibleButtons().size() == 4;
  }
};

TEST_F(SettingsViewTest, LockedShowsTheFiscalEditorsAloneReadOnlyAndTheTapsOpenEverything) {
  SettingsView* view = openSettings();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(titles(view->tabs().visibleButtons()), QStringList{u"Fiscal"_s});
  // The index counts all tabs, hidden ones included, so the only visible tab is still number 2.
  EXPECT_EQ(view->tabs().shownIndex(), 2);
  for (const QWidget* card : view->unlockedFiscalCards()) EXPECT_TRUE(card->isHidden());
  EXPECT_TRUE(view->saveButton().isHidden());
  FiscalRulesCard& card = view->fiscalRulesCard();
  EXPECT_FALSE(card.isHidden());
  EXPECT_FALSE(view->tabs().content(2)->isHidden());
  // Asserted, not just expected: with empty tables the loop over the controls would check almost
  // nothing and still pass.
  ASSERT_EQ(card.cfopRulesEditor().rows().size(), 16);
  ASSERT_EQ(card.mappingsEditor().rows().size(), 11);
  for (const auto& [name, usable] : editorControls(card))
    EXPECT_FALSE(usable) << name.toStdString();
  // The pending rules can still be reloaded.
  EXPECT_TRUE(card.cfopRulesEditor().pendingPanel().refreshButton().actionable());
  // No other tab can be chosen.
  view->tabs().buttons()[0]->click();
  // buttons() also returns the hidden tabs, unlike visibleButtons(), so the click above really
  // reached the hidden tab 0 and was ignored.
  EXPECT_EQ(view->tabs().shownIndex(), 2);

  unlock();
  // Waiting on the same view pointer matters: unlocking updates the open screen in place, and the
  // card taken earlier is checked again below.
  ASSERT_TRUE(QTest::qWaitFor([&] { return rendersUnlocked(view); }, 5000));
  EXPECT_EQ(titles(view->tabs().visibleButtons()),
            (QStringList{u"Conexoes"_s, u"Rotinas"_s, u"Fiscal"_s, u"Diagnostico"_s}));
  EXPECT_EQ(view->tabs().shownIndex(), 2);
  EXPECT_FALSE(view->saveButton().isHidden());
  EXPECT_EQ(view->saveButton().label(), u"Salvar configuracao"_s);
  for (const QWidget* card : view->unlockedFiscalCards()) EXPECT_FALSE(card->isHidden());
  // The same list of controls as in the locked check, now expected to be usable without exception.
  for (const auto& [name, usable] : editorControls(card)) EXPECT_TRUE(usable) << name.toStdString();

  // A tab chosen stays chosen through a change of the state.
  view->tabs().buttons()[0]->click();
  EXPECT_EQ(view->tabs().shownIndex(), 0);
  EXPECT_FALSE(view->tabs().content(0)->isHidden());
  EXPECT_TRUE(view->tabs().content(2)->isHidden());
  // Attached before the state changes, so a render cannot slip by uncounted.
  QSignalSpy renders(view, &ScreenView::rendered);
  state->settingsForm().setFlag(SettingFlag::FiscalDocumentsEnabled, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return renders.size() > 0; }, 5000));
  EXPECT_EQ(view->tabs().shownIndex(), 0);
  // The body is still the same object, so the chosen tab survived a render and not a rebuild of
  // the screen.
  EXPECT_EQ(home->bodyHost().body(), view);

  // Leaving and coming back starts on the Fiscal tab again, still unlocked.
  state->navigation().selectView(MonitorView::Products);
  // The old view must not be touched from here on, so the test looks at the type of the current
  // body instead of at the old pointer.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return dynamic_cast<SettingsView*>(home->bodyHost().body()) == nullptr; }, 5000));
  state->navigation().selectView(MonitorView::Settings);
  SettingsView* again = bodyAs<SettingsView>();
  ASSERT_NE(again, nullptr);
  // The chosen tab belongs to the view and is lost with it, while the unlocking lives in the state
  // and outlasts the visit.
  EXPECT_EQ(again->tabs().shownIndex(), 2);
  EXPECT_TRUE(rendersUnlocked(again));
}

TEST_F(SettingsViewTest, ASaveRunningShowsTheBusySaveButton) {
  // The held reply keeps the save unanswered until releaseHolds(), which leaves time to see the
  // busy label and to press again.
  app.monitor.route("PUT", "/api/monitor/settings",
                    Reply::held(FakeHttpService::json(200, {{"trelmoConnected", true},
                                                            {"supportDatabaseReady", true},
                                                            {"message", "Trelmo conectado."},
                                                            {"branches", Json::array()}})));
  SettingsView* view = openSettings();
  ASSERT_NE(view, nullptr);
  unlock();
  ASSERT_TRUE(QTest::qWaitFor([&] { return rendersUnlocked(view); }, 5000));
  view->saveButton().click();
  ASSERT_TRUE(app.monitor.waitForRequest("PUT", "/api/monitor/settings"));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return view->saveButton().label() == u"Conferindo Trelmo"_s; }, 5000));
  EXPECT_TRUE(view->saveButton().loading());
  // A second press while the first save is still open must send nothing; the request count at the
  // end proves it.
  view->saveButton().click();
  app.monitor.releaseHolds();
  // A successful save moves on to the products view, so the settings view is not used after this
  // wait.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return state->navigation().currentView() == MonitorView::Products; }, 10000));
  EXPECT_EQ(app.monitor.requests("PUT", "/api/monitor/settings").size(), 1);
}

// Renders the band directly from hand-made inputs, without shell or state, so each case depends
// only on the values it sets.
TEST(SettingsOverviewBand, TilesFollowTheStatesValuesAndTheBandItsWidth) {
  QWidget window;
  // Installed on the window before the band is created, so that both the band and the palette read
  // below find the light theme.
  delmora::ThemeScope::install(window, AppDelmoraTheme::forBrightness(delmora::Brightness::Light));
  auto* band = new SettingsOverviewBand(&window);
  const AppDelmoraColors palette = paletteAt(band);
  // The paused branch is never enabled, so it counts neither as ready nor as lacking a key. An
  // alias made only of spaces counts as no key.
  BranchConfig keyed, keyless, paused;
  keyed.enabled = keyless.enabled = true;
  keyed.tokenAlias = u"chave"_s;
  keyless.tokenAlias = u"  "_s;

  struct Case {
    const char* name;
    SettingsOverviewBandInput input;
    int tile;
    QString message;
    QColor color;
  };
  SettingsOverviewBandInput docsWithoutEntry;
  docsWithoutEntry.pricingEnabled = true;
  // Text that is not a number falls back to 5 minutes, while the spaces around 15 are ignored: the
  // expected message reads 5min and 15min.
  docsWithoutEntry.pollingText = u"abc"_s;
  docsWithoutEntry.pricingIntervalText = u" 15 "_s;
  SettingsOverviewBandInput sending;
  // All three flags are set at once to pin the priority: the product send is the one named in the
  // message.
  sending.sendingProducts = sending.sendingDocuments = sending.backendBusy = true;
  SettingsOverviewBandInput validating;
  // A validation in progress outranks an earlier success, so the tile warns instead of showing the
  // finished state.
  validating.trelmoValidating = validating.trelmoValidated = true;
  SettingsOverviewBandInput oneKeyless;
  // One keyed, one keyless and one paused branch: the message counts the single keyless one and
  // does not mention the ready one.
  oneKeyless.branches = {keyed, keyless, paused};
  SettingsOverviewBandInput ready;
  ready.branches = {keyed, paused};
  const Case cases[] = {
      {"timers: abc counts 5, documents on and entry off", docsWithoutEntry, 2,
       u"Retornos 5min, Docs fiscais 15min, notas 30min"_s, palette.danger},
      {"backend: the product send wins", sending, 3, u"Enviando produtos"_s, palette.warning},
      {"backend idle", {}, 3, u"Ocioso"_s, palette.success},
      {"no branches", {}, 1, u"0 filial(is) pronta(s)"_s, palette.danger},
      {"a monitored branch without key", oneKeyless, 1, u"1 filial(is) sem chave"_s,
       palette.danger},
      {"keys on every monitored branch", ready, 1, u"1 filial(is) pronta(s)"_s, palette.success},
      {"validating", validating, 0, u"Validando Trelmo"_s, palette.warning},
  };
  for (const Case& c : cases) {
    // Adds the case name to any failure inside the loop, whose checks would otherwise look alike.
    SCOPED_TRACE(c.name);
    band->render(c.input);
    const SettingsCheckTile& tile = *band->tiles()[c.tile];
    EXPECT_EQ(tile.check().message, c.message);
    EXPECT_EQ(tile.statusColor(), c.color);
  }
  // The loop ended on another input, so the sending one is rendered again before its icon is read.
  band->render(sending);
  EXPECT_EQ(band->tiles()[3]->statusIcon().name(), u"sync_outlined"_s);

  // Two tiles a row 10 apart at 899, four 8 apart at 900.
  window.show();
  for (const auto& [width, columns, gap] : {std::tuple{899, 2, 10}, std::tuple{900, 4, 8}}) {
    band->setFixedWidth(width);
    // The height is derived from the width under test, since a change from two columns to four
    // also changes the number of rows.
    band->resize(width, band->heightForWidth(width));
    QApplication::processEvents();
    const QList<SettingsCheckTile*>& tiles = band->tiles();
    // The last tile of the first row must share the top of tile 0: tile 1 with two columns, tile 3
    // with four.
    EXPECT_EQ(tiles[columns - 1]->y(), tiles[0]->y()) << width;
    if (columns == 2) {
      EXPECT_GT(tiles[2]->y(), tiles[0]->y());
    }
    // QRect::right() is the last pixel inside, one short of the true edge, hence the extra 1. A
    // tile ending at pixel 99 with the next starting at 110 gives 110 - 99 - 1 = 10.
    EXPECT_EQ(tiles[1]->x() - tiles[0]->geometry().right() - 1, gap) << width;
  }
}

TEST_F(SettingsViewTest, TheEditorsFollowATextLoadedFromOutsideAndNeverTheirOwnTyping) {
  SettingsView* view = openSettings();
  ASSERT_NE(view, nullptr);
  unlock();
  ASSERT_TRUE(QTest::qWaitFor([&] { return rendersUnlocked(view); }, 5000));
  IcmsCfopRulesEditor& rules = view->fiscalRulesCard().cfopRulesEditor();
  IcmsCstCsosnMappingsEditor& pairs = view->fiscalRulesCard().mappingsEditor();
  EXPECT_EQ(rules.count().text(), u"16 regra(s)"_s);
  EXPECT_EQ(pairs.count().text(), u"11 par(es)"_s);
  TextModel& rulesText = state->settingsForm().icmsCfopRulesText();
  EXPECT_EQ(rulesText.text(), defaultIcmsCfopRulesText());

  // Typing in the first CFOP rewrites the text and keeps the same rows and field.
  IcmsCfopRuleRowView* first = rules.rows()[0];
  CompactTextField& field = first->cfopEstadual();
  // Backspace and one digit replace only the last character, so the field passes through an
  // incomplete code on the way to 1101.
  QTest::keyClick(&field, Qt::Key_Backspace);
  QTest::keyClicks(&field, u"1"_s);
  EXPECT_EQ(field.text(), u"1101"_s);
  EXPECT_NE(rulesText.text(), defaultIcmsCfopRulesText());
  // This flag has nothing to do with the rules text; flipping it only forces a render of the
  // screen.
  state->settingsForm().setFlag(SettingFlag::FiscalDocumentsEnabled, true);
  QSignalSpy renders(view, &ScreenView::rendered);
  ASSERT_TRUE(QTest::qWaitFor([&] { return renders.size() > 0; }, 5000));
  // Compares the pointer, not the content: rebuilding the rows after the operator's own typing
  // would destroy the field being typed in.
  EXPECT_EQ(rules.rows()[0], first);

  // Unreadable texts replaced from outside, as a settings load does: the rows go at the next
  // render, the error shows.
  rulesText.setText(u"{\"agrupamentos\": 3}"_s);
  // Both replacements are valid JSON and fail on their content: the rules have a number where the
  // groups belong, and the equivalences have no pair at all.
  state->settingsForm().icmsCstCsosnMappingsText().setText(u"[]"_s);
  state->settingsForm().setFlag(SettingFlag::FiscalDocumentsEnabled, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !rules.errorBox().isHidden(); }, 5000));
  EXPECT_TRUE(rules.rows().isEmpty());
  EXPECT_FALSE(rules.emptyState().isHidden());
  EXPECT_TRUE(pairs.rows().isEmpty());
  // The message has two parts, a fixed lead-in and the reason from the parser, which are checked
  // separately.
  EXPECT_TRUE(
      pairs.errorLine().text().startsWith(u"Nao foi possivel ler a equivalencia atual: "_s));
  EXPECT_TRUE(pairs.errorLine().text().contains(u"cadastre pelo menos um par CST/CSOSN"_s));

  // The first rule added replaces the unreadable text and clears the error.
  rules.addButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return rules.rows().size() == 1; }, 5000));
  EXPECT_TRUE(rules.errorBox().isHidden());
  // The text is parsed again to show that the new row was written back as readable JSON with
  // exactly one group.
  EXPECT_EQ(Json::parse(rulesText.text().toStdString())["agrupamentos"].size(), 1u);
}

TEST_F(SettingsViewTest, TheRulesTableStandsOnOneLineFrom880AndTheEquivalencesFrom680) {
  SettingsView* view = openSettings();
  ASSERT_NE(view, nullptr);
  const IcmsCfopRuleRowView* rule = view->fiscalRulesCard().cfopRulesEditor().rows()[0];
  // Tests both sides of the limit: 879 is still compact at 118 high, 880 is the first wide width
  // at 36.
  for (const auto& [width, wide] : {std::pair{879, false}, std::pair{880, true}}) {
    EXPECT_EQ(IcmsCfopRuleRowView::wideAt(width), wide) << width;
    EXPECT_EQ(rule->heightForWidth(width), wide ? 36 : 118) << width;
  }
  EXPECT_FALSE(IcmsCstCsosnRowView::wideAt(679));
  EXPECT_TRUE(IcmsCstCsosnRowView::wideAt(680));

  // In the window: at 1600 both tables wide with their headers, at 800 compact without.
  resize({800, 900});
  // An 800 wide window leaves the row less than 880, so it takes the compact height.
  ASSERT_TRUE(QTest::qWaitFor([&] { return rule->height() == 118; }, 5000));
  EXPECT_FALSE(rule->summary().isHidden());
  // Together the two checks place the profile: it starts above the bottom of the summary, so it
  // stands beside it, and below the operation, so it is on a later line.
  EXPECT_LT(rule->profile().geometry().y(), rule->summary().geometry().bottom());
  EXPECT_GT(rule->profile().geometry().y(), rule->operation().geometry().bottom());
}

TEST_F(SettingsViewTest, ThePendingPanelShowsWhatNoRuleCoversAsTypedAndLetsTheOperatorCreateIt) {
  // Set before the screen opens, because opening it already loads the list without any press.
  app.monitor.route("GET", kPending, FakeHttpService::json(200, pendingList()));
  SettingsView* view = openSettings();
  ASSERT_NE(view, nullptr);
  IcmsCfopRulesEditor& editor = view->fiscalRulesCard().cfopRulesEditor();
  PendingCfopRulesPanel& panel = editor.pendingPanel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.tiles().size() == 2; }, 5000));
  EXPECT_EQ(panel.title().text(), u"CFOP pendente para aplicar retornos Brivex"_s);
  const PendingCfopRuleTile& sale = *panel.tiles()[0];
  // The branch has a blank name, so its id 1 is shown instead.
  EXPECT_EQ(sale.pillTexts(),
            (QStringList{u"Filial: 1"_s, u"Operacao: Venda"_s, u"CSTs: 060, 070"_s}));
  // The reason appears character for character, tags and ampersand included; the plain text format
  // checked below keeps the examples from being read as markup as well.
  EXPECT_EQ(sale.detailText(), u"3 produto(s), 5 retorno(s). <b>sem regra</b> & CFOP"_s);
  EXPECT_EQ(sale.examples().text(), u"Exemplos: Arroz 5kg, Feijao"_s);
  EXPECT_EQ(sale.examples().textFormat(), Qt::PlainText);
  const PendingCfopRuleTile& unnamed = *panel.tiles()[1];
  // With neither name nor id the branch shows a dash, and the operation Z is labelled as a sale.
  EXPECT_EQ(unnamed.pillTexts(),
            (QStringList{u"Filial: -"_s, u"Operacao: Venda"_s, u"CSTs: 999"_s}));
  EXPECT_TRUE(unnamed.examples().isHidden());
  // Locked: nothing can be created, the refresh still works.
  EXPECT_FALSE(sale.createButton().actionable());
  EXPECT_TRUE(panel.refreshButton().actionable());

  // While the list reloads: the spinner, no press, the old tiles kept.
  app.monitor.route("GET", kPending, Reply::held(FakeHttpService::json(200, Json::array())));
  panel.refreshButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.refreshSpinner().isHidden(); }, 5000));
  EXPECT_TRUE(panel.refreshButton().isHidden());
  EXPECT_EQ(panel.tiles().size(), 2);
  // The route is changed before the release, yet the held request still answers with its empty
  // list; only the next load gets the full one.
  app.monitor.route("GET", kPending, FakeHttpService::json(200, pendingList()));
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.tiles().isEmpty(); }, 5000));
  EXPECT_EQ(panel.title().text(), u"Sem pendencia de CFOP carregada"_s);
  // Runs the event loop until the load has finished. The tiles are new afterwards, so the sale and
  // unnamed references from before must not be used again.
  QCoro::waitFor(view->input().actions.loadCfopPendingRules());
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.tiles().size() == 2; }, 5000));

  // Unlocked, the sale becomes an ST rule; it leaves once both CFOPs are typed.
  unlock();
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.tiles()[0]->createButton().actionable(); }, 5000));
  panel.tiles()[0]->createButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor.rows().size() == 17; }, 5000));
  // The new rule goes to the end, after the 16 that were there.
  IcmsCfopRuleRowView& added = *editor.rows().last();
  // value_or turns a missing profile into an empty string, so the check fails cleanly instead of
  // reading an empty optional.
  EXPECT_EQ(added.profile().value().value_or(QString()), u"st"_s);
  EXPECT_EQ(panel.tiles().size(), 2);
  QTest::keyClicks(&added.cfopEstadual(), u"5405"_s);
  // One CFOP alone does not cover the sale, so its tile stays until the second is complete.
  EXPECT_EQ(panel.tiles().size(), 2);
  QTest::keyClicks(&added.cfopInterestadual(), u"6405"_s);
  // No wait here: the panel follows the typing at once. It is an assert because the next line
  // reads tile 0.
  ASSERT_EQ(panel.tiles().size(), 1);
  EXPECT_EQ(panel.tiles()[0]->pillTexts()[2], u"CSTs: 999"_s);
  // The state keeps all three loaded entries; a covered one is only filtered out of the panel.
  EXPECT_EQ(state->cfopRules().cfopPendingRules().size(), 3);
}

TEST_F(SettingsViewTest, APendingLoadEndingAfterTheScreenWasLeftReachesTheStateAndTheNextVisit) {
  SettingsView* view = openSettings();
  ASSERT_NE(view, nullptr);
  app.monitor.route("GET", kPending, Reply::held(FakeHttpService::json(200, pendingList())));
  view->fiscalRulesCard().cfopRulesEditor().pendingPanel().refreshButton().click();
  // Makes sure the request is under way before the screen is left; otherwise the test could pass
  // without a load outliving its view.
  ASSERT_TRUE(app.monitor.waitForHeld("GET", kPending));
  state->navigation().selectView(MonitorView::Products);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return dynamic_cast<SettingsView*>(home->bodyHost().body()) == nullptr; }, 5000));
  app.monitor.releaseHolds();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return state->cfopRules().cfopPendingRules().size() == 3; }, 5000));
  // The late result is stored silently, with no message over the products screen.
  EXPECT_TRUE(app.ui.toasts.isEmpty());

  state->navigation().selectView(MonitorView::Settings);
  SettingsView* again = bodyAs<SettingsView>();
  ASSERT_NE(again, nullptr);
  // The new view shows the two tiles that come from the three entries in the state.
  EXPECT_EQ(again->fiscalRulesCard().cfopRulesEditor().pendingPanel().tiles().size(), 2);
}

// An empty resource path means the name has no bundled file. The loop tries every icon in the list
// and prints the name of each one that fails.
TEST(SettingsIcons, EachIsBundled) {
  for (QStringView name : {delmora::icon::linkRounded, delmora::icon::addRounded,
                           delmora::icon::contentCopyOutlined, delmora::icon::deleteOutline,
                           delmora::icon::restoreRounded, delmora::icon::compareArrowsRounded,
                           delmora::icon::troubleshootOutlined, delmora::icon::dnsOutlined})
    EXPECT_FALSE(delmora::Icons::resourcePath(name).isEmpty()) << name.toString().toStdString();
}
