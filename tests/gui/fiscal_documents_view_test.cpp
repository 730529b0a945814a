/*
 * Drives the fiscal documents screen through real widgets against a fake backend, and checks what
 * is drawn, read aloud, copied, asked and sent. Most tests load the fake first, open the view, let
 * it settle, act through the mouse, keys, accessible actions or the model, then wait for a repaint
 * before they look. Backend replies can be held, which freezes a request half way so that its
 * waiting state can be checked. The two dialogs and the pulse trace are tested directly, from JSON
 * or plain numbers, without opening the view.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QScrollBar>
#include <QTest>

#include "app/features/fiscal_documents/model/fiscal_documents_model.h"
#include "app/features/fiscal_documents/view/fiscal_branches_dialog.h"
#include "app/features/fiscal_documents/view/fiscal_document_details_dialog.h"
#include "app/features/fiscal_documents/view/fiscal_documents_filters.h"
#include "app/features/fiscal_documents/view/fiscal_documents_grid_card.h"
#include "app/features/fiscal_documents/view/fiscal_documents_summary.h"
#include "app/features/fiscal_documents/view/fiscal_documents_view.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/tick_all_header.h"
#include "app/widgets/pulse_trace.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/column_window.h"
#include "tests/gui/field_names.h"
#include "tests/gui/paint_log.h"
#include "tests/gui/render_wait.h"
#include "tests/support/app/test_app.h"

// The fiscal documents screen drawn offscreen over the fake backend: the summary's states, the
// list card's chips and buttons, the grid's widths and presses, the pagination, both dialogs.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

// The route that the summary test holds once and later makes fail.
constexpr char kOverview[] = "/api/monitor/fiscal-documents/overview";

// One backend row in the shape the model parses. The branch is "1" in each row, and the routes of
// the manifest and details tests carry that id, so changing it here would leave those routes
// unmatched. The key tells rows apart; an entry of "written" makes a row count as already entered.
Json document(const char* key, const char* model, bool hasXml, const char* entry = "not_written") {
  return Json{{"branchId", "1"},  {"branchName", "Filial Centro"},
              {"accessKey", key}, {"documentModel", model},
              {"hasXml", hasXml}, {"fiscalEntryStatus", entry},
              {"number", "77"},   {"issuerName", "Laticinios Serra Azul"}};
}

// Shared ground for the tests. Members are destroyed in reverse order, so the window goes before
// the app whose context the view was built with; keep app declared first. The view pointer is null
// until open() runs, and card(), palette() and settle() all go through it.
class FiscalDocumentsViewTest : public testing::Test {
 protected:
  // Opening starts the first load, so scenarios, routes and spinnersTurn have to be set before
  // this call.
  FiscalDocumentsView& open(int width = 1700) {
    if (spinnersTurn) {
      // Everything but the spinners is held still, so a repaint seen later comes from a progress
      // indicator and not from some other animation. The theme goes on the window before the view
      // is built.
      delmora::Theme theme = AppDelmoraTheme::forBrightness(delmora::Brightness::Light);
      theme.motion = delmora::Motion::still();
      theme.motion.spinnerTurns = true;
      delmora::ThemeScope::install(window, theme);
    }
    view = window.showWith(new FiscalDocumentsView(app.context), {width, 900});
    return *view;
  }
  // Waits up to ten seconds for the model to stop loading, then for a repaint. An ASSERT in a
  // helper leaves only that helper: on a timeout the failure is recorded but the calling test
  // carries on.
  void settle() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->model().loading(); }, 10000));
    drawn();
  }
  // What the last change queued has run and is drawn.
  void drawn() { ASSERT_TRUE(paintedAfter(window)); }
  // Takes a pointer to a colour member and reads it from the palette in force at the view, so
  // expectations follow the theme and name no fixed colour.
  QColor palette(QColor AppDelmoraColors::*role) const { return paletteAt(view).*role; }
  FiscalDocumentsGridCard& card() const { return view->gridCard(); }

  TestApp app;
  ThemedWindow window;
  FiscalDocumentsView* view = nullptr;
  bool spinnersTurn = false;
};

}  // namespace

// Walks the summary through its states: waiting for a first reply, an overview that says offline,
// one that says online, and a failed reload.
TEST_F(FiscalDocumentsViewTest, TheSummaryBeforeTheFirstLoadOnlineAndOffline) {
  app.monitor.loadScenario(u"documents_200_rows"_s);
  // Held for one request only: the first load stays pending while the waiting state is checked,
  // and the later load gets the scenario's own 200 rows.
  app.monitor.routeOnce("GET", kOverview, Reply::held(FakeHttpService::json(200, Json::object())));
  FiscalDocumentsView& v = open();
  // The request must have reached the fake before the texts are read; settle() would not do here,
  // since the held load cannot end.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kOverview));
  drawn();
  FiscalDocumentsSummary& s = v.summary();
  EXPECT_EQ(s.title(), u"Monitor indisponivel"_s);
  EXPECT_EQ(s.titleColor(), palette(&AppDelmoraColors::warning));
  EXPECT_EQ(s.message(), u"Carregando documentos fiscais."_s);
  EXPECT_FALSE(s.pulse().online());
  EXPECT_EQ(s.donut().totalText(), u"0"_s);
  EXPECT_EQ(s.documentsText(), u"0 doc."_s);
  EXPECT_FALSE(s.metricShown());
  EXPECT_EQ(card().paginationText(), u"Nenhum documento neste filtro."_s);
  EXPECT_FALSE(card().emptyState().isHidden());
  app.monitor.releaseHolds();
  settle();
  // The held reply was an empty object: an overview, offline.
  EXPECT_EQ(s.title(), u"Motor offline"_s);
  EXPECT_EQ(s.titleColor(), palette(&AppDelmoraColors::danger));

  // The one-time reply is used up, so this load brings the scenario's overview and the title turns
  // from offline to connected.
  QCoro::waitFor(v.model().loadOverview());
  drawn();
  EXPECT_EQ(s.title(), u"Motor conectado"_s);
  EXPECT_TRUE(s.pulse().online());
  EXPECT_EQ(s.donut().totalText(), u"200"_s);
  EXPECT_EQ(s.documentsText(), u"200 doc."_s);
  ASSERT_TRUE(s.metricShown());
  EXPECT_EQ(s.metricText(), u"05/03/2025 13:52"_s);

  // From here the route answers 500. The old title must survive while the message gains the error
  // text at its end.
  app.monitor.route("GET", kOverview, FakeHttpService::text(500, "falhou"));
  QCoro::waitFor(v.model().loadOverview());
  drawn();
  EXPECT_EQ(s.title(), u"Motor conectado"_s);  // the last overview stays
  EXPECT_TRUE(s.message().endsWith(u"Exception: falhou"_s));
}

TEST_F(FiscalDocumentsViewTest, ThePulseTraceIsFlatOfflineAndBeatsOnline) {
  // Offline, the path is one straight line: a move and a line make two elements, and its bounds
  // have no height, even at a phase of 0.3.
  const QPainterPath flat = PulseTrace::tracePath(QSizeF(58, 42), 0.3, false);
  EXPECT_EQ(flat.elementCount(), 2);
  EXPECT_EQ(flat.boundingRect().height(), 0);
  const QPainterPath beat = PulseTrace::tracePath(QSizeF(58, 42), 0.0, true);
  // The deep stroke reaches 13 below the middle, the rise 8 above.
  EXPECT_DOUBLE_EQ(beat.boundingRect().bottom(), 21 + 13);
  // The middle of a 42 high trace is 21 and y grows downwards, so the lowest point is 34 and the
  // highest 13.
  EXPECT_DOUBLE_EQ(beat.boundingRect().top(), 21 - 8);
}

// The chips describe the filters in force, so the defaults show as four chips and not as an empty
// row.
TEST_F(FiscalDocumentsViewTest, FilterChipsFollowTheFiltersAndTyping) {
  app.monitor.loadScenario(u"documents_200_rows"_s);
  FiscalDocumentsView& v = open();
  settle();
  const QStringList defaults = {u"Nao escrituradas"_s, u"Oculta entrada do participante"_s,
                                u"Oculta eventos"_s, u"Oculta resumo SEFAZ"_s};
  EXPECT_EQ(card().filterChips(), defaults);
  // The typed text has a space on both sides and the chip shows it trimmed, as "Numero: 123". Only
  // a repaint is awaited, so the chip must not need a finished load.
  v.model().numberText().edit(u" 123 "_s, 4);
  drawn();
  EXPECT_EQ(card().filterChips().last(), u"Numero: 123"_s);
  v.model().setBranchFilter(u"9"_s);
  // "all" removes the entry chip and each false below removes one "Oculta" chip. Only branch and
  // number remain, the branch first although it was set after the number: the order is not that of
  // the changes.
  v.model().setFiscalEntryFilter(u"all"_s);
  v.model().setHideEventFiles(false);
  v.model().setHideParticipantEntryDocuments(false);
  v.model().setHideSefazSummaries(false);
  settle();
  EXPECT_EQ(card().filterChips(), (QStringList{u"Filial 9"_s, u"Numero: 123"_s}));
  // Clearing goes back to the four defaults, not to a state without filters.
  QCoro::waitFor(v.model().clearFilters());
  drawn();
  EXPECT_EQ(card().filterChips(), defaults);
}

TEST_F(FiscalDocumentsViewTest, TheFilterControlsStackBelow980) {
  app.monitor.loadScenario(u"documents_200_rows"_s);
  FiscalDocumentsView& v = open();
  settle();
  // The filters start folded. This is a toggle, so if they ever started open it would hide them
  // and the assertion below would stop the test.
  v.model().toggleFiltersExpanded();
  drawn();
  FiscalDocumentsFilters& f = card().filters();
  ASSERT_FALSE(f.isHidden());
  // The room the filters get follows the window's width one for one.
  const int margins = window.width() - f.width();
  // One pixel either side of the limit: 979 stacks, 980 does not. Stacked, the branch field takes
  // the full width and the number field 180; side by side they take 250 and 130.
  for (const auto& [width, stacked] : {std::pair{979, true}, std::pair{980, false}}) {
    window.resize(width + margins, window.height());
    drawn();
    // Guards the margin sum above: unless the filters are exactly this wide, the checks below
    // would say nothing about the limit.
    ASSERT_EQ(f.width(), width);
    EXPECT_EQ(f.stacked(), stacked) << width;
    EXPECT_EQ(f.branch().width(), stacked ? width : 250) << width;
    EXPECT_EQ(f.number().width(), stacked ? 180 : 130) << width;
  }
  EXPECT_EQ(card().toggleFiltersButton().label(), u"Recolher"_s);
}

// The filters are left folded here, since findChildren also returns hidden widgets. Fields are
// compared in creation order, so reordering the controls changes the expected list.
TEST_F(FiscalDocumentsViewTest, EachFilterIsNamedByTheLabelShownAboveIt) {
  app.monitor.loadScenario(u"documents_200_rows"_s);
  open();
  settle();
  const auto fields = shownLabelsAndReadNames(card().filters());
  EXPECT_EQ(labelsOf(fields), (QStringList{u"Filial"_s, u"Manifestacao"_s, u"Arquivo"_s,
                                           u"Modelo"_s, u"Escrituracao"_s, u"Chave de acesso"_s,
                                           u"Emitente/CNPJ"_s, u"Serie"_s, u"Numero"_s}));
  EXPECT_EQ(misnamed(fields), QStringList());
}

TEST_F(FiscalDocumentsViewTest, SelectionChipsAndTheActionsTheyEnable) {
  app.monitor.setFiscalBranches(Json::array());
  // The rows are chosen to separate the rules: "a" is a plain model 55 with XML, "b" is another
  // model, "c" lacks XML, and the last two are already written.
  app.monitor.setFiscalDocuments(
      Json::array({document("a", "55", true), document("b", "57", true), document("c", "55", false),
                   document("w1", "55", true, "written"), document("w2", "55", true, "written")}));
  FiscalDocumentsView& v = open();
  settle();
  EXPECT_EQ(card().selectionChips(), QStringList{u"5 exibida(s) de 5"_s});
  for (auto* b :
       {&card().sendButton(), &card().launchButton(), &card().xmlButton(), &card().danfeButton()})
    EXPECT_FALSE(b->isEnabled());
  FiscalDocumentsModel& m = v.model();
  // This refers into the loaded overview, so use it before another load can replace that overview.
  const auto& docs = m.overview()->documents;
  // Of a, b and c, two have XML (a and b) and one is not model 55 (b), which gives the counts 2
  // and 1 in the chips.
  for (int i : {0, 1, 2}) m.toggleSelected(docs[i].selectionKey(), true);
  drawn();
  EXPECT_EQ(card().selectionChips(), (QStringList{u"5 exibida(s) de 5"_s, u"3 selecionada(s)"_s,
                                                  u"2 com XML"_s, u"1 fora do modelo 55"_s}));
  // Index 2 is the XML chip and index 3 the model chip, in the order of the list just checked.
  EXPECT_EQ(card().selectionChipWidgets()[2]->color(), palette(&AppDelmoraColors::warning));
  EXPECT_EQ(card().selectionChipWidgets()[3]->color(), palette(&AppDelmoraColors::danger));
  EXPECT_TRUE(card().sendButton().isEnabled());
  EXPECT_TRUE(card().launchButton().isEnabled());

  // Clears the first selection; without it, a, b and c would still count among the rows ticked
  // next.
  m.selectAll(false);
  m.toggleSelected(docs[3].selectionKey(), true);
  m.toggleSelected(docs[4].selectionKey(), true);
  drawn();
  // Both rows are model 55, so that chip is gone and the written one takes its place. Sending
  // stays possible, but launching does not when all the selected rows are already written.
  EXPECT_EQ(card().selectionChips(), (QStringList{u"5 exibida(s) de 5"_s, u"2 selecionada(s)"_s,
                                                  u"2 com XML"_s, u"2 ja escriturada(s)"_s}));
  EXPECT_TRUE(card().sendButton().isEnabled());
  EXPECT_FALSE(card().launchButton().isEnabled());
}

TEST_F(FiscalDocumentsViewTest, TheGridScrollsSidewaysOnlyWhenNarrowerThanItsColumns) {
  app.monitor.loadScenario(u"documents_200_rows"_s);
  // Narrow enough that the grid gets less than the sum of its columns, which is checked before the
  // scroll bar is.
  open(1100);
  settle();
  FiscalDocumentsGrid& grid = card().grid();
  // One page holds 50 of the scenario's 200 rows.
  EXPECT_EQ(grid.rows().rowCount(), 50);
  EXPECT_LT(grid.width(), kDocumentGridWidth);
  EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(grid.horizontalScrollBar()->isVisible());
  window.resize(1700, 900);
  drawn();
  EXPECT_GE(grid.width(), kDocumentGridWidth);
  // The policy itself is switched between always on and always off, not left to Qt's as-needed
  // mode.
  EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // With room to spare the real columns keep their total width: the right edge of the last one
  // lands exactly on kDocumentGridWidth, and the filler column takes what is left.
  EXPECT_EQ(grid.columnViewportPosition(kDocumentColumnCount - 1) +
                grid.columnWidth(kDocumentColumnCount - 1),
            kDocumentGridWidth);
  // The rows' band spans the extra width, right of the last column.
  EXPECT_EQ(
      grid.columnViewportPosition(kDocumentFillerColumn) + grid.columnWidth(kDocumentFillerColumn),
      grid.viewport()->width());
}

TEST_F(FiscalDocumentsViewTest, TheHeaderBoxSelectsAllThenNone) {
  app.monitor.loadScenario(u"documents_200_rows"_s);
  FiscalDocumentsView& v = open();
  settle();
  FiscalDocumentsGrid& grid = card().grid();
  // The middle of the header's first section, in the header viewport's coordinates, which is why
  // the clicks go to that viewport and not to the header.
  const QPoint box(grid.columnWidth(0) / 2, grid.header().height() / 2);
  QTest::mouseClick(grid.header().viewport(), Qt::LeftButton, {}, box);
  drawn();
  // Ticks the rows of the page, 50, not the 200 that the backend has.
  EXPECT_EQ(v.model().selectedKeys().size(), 50);
  EXPECT_EQ(grid.header().tickState(), Qt::Checked);
  v.model().toggleSelected(v.model().overview()->documents[0].selectionKey(), false);
  drawn();
  EXPECT_EQ(grid.header().tickState(), Qt::PartiallyChecked);
  // Pressed while 49 of 50 are ticked, the box empties the selection and does not complete it.
  QTest::mouseClick(grid.header().viewport(), Qt::LeftButton, {}, box);
  drawn();
  EXPECT_TRUE(v.model().selectedKeys().isEmpty());
}

TEST_F(FiscalDocumentsViewTest, PressesOnCellPartsReachTheirActions) {
  app.monitor.setFiscalDocuments(Json::array({document("3525", "55", false)}));
  FiscalDocumentsView& v = open();
  settle();
  FiscalDocumentsGrid& grid = card().grid();
  // Finds the first part of a kind in row 0. If there is none it records a failure and returns a
  // blank part, so the test goes on and the message tells which step lost its button. Part
  // rectangles are in viewport coordinates, so their centres can be clicked directly.
  const auto partOf = [&](DocumentColumn column, CellPart::Kind kind) {
    for (const CellPart& part : grid.partsAt(0, column))
      if (part.kind == kind) return part;
    ADD_FAILURE() << "no part";
    return CellPart{};
  };
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                    partOf(DocumentColumn::AccessKey, CellPart::Kind::CopyKey).rect.center());
  EXPECT_EQ(app.platform.clipboardTexts, QStringList{u"3525"_s});

  // The row was built without XML, so its download part is still drawn but disabled, with the
  // reason as its tooltip.
  const CellPart xml = partOf(DocumentColumn::Files, CellPart::Kind::DownloadXml);
  EXPECT_FALSE(xml.enabled);
  EXPECT_EQ(xml.tooltip, u"XML completo indisponivel"_s);
  // Pressing the disabled part must open nothing.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, xml.rect.center());
  EXPECT_TRUE(app.platform.openedUrls.isEmpty());

  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                    partOf(DocumentColumn::Select, CellPart::Kind::Check).rect.center());
  EXPECT_EQ(v.model().selectedKeys().size(), 1);

  // The answer is given before the press, because the question is asked and answered without the
  // test stepping in between. The answer is no, so only the question is checked.
  app.ui.answer(false);
  // Part 1 is the second of the four event buttons, the one for confirming the operation;
  // reordering the buttons would change which event the message quotes.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                    grid.partsAt(0, DocumentColumn::Manifest)[1].rect.center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.ui.confirmRequests.isEmpty(); }, 5000));
  EXPECT_TRUE(app.ui.confirmRequests[0].message.contains(u"\"Confirmacao da operacao\""_s));
}

TEST_F(FiscalDocumentsViewTest, SelectedCellsCopyAndSpaceTicksTheCurrentRow) {
  app.monitor.setFiscalDocuments(
      Json::array({document("3525", "55", true), document("4111", "55", true)}));
  FiscalDocumentsView& v = open();
  settle();
  FiscalDocumentsGrid& grid = card().grid();
  const auto centre = [&](int row, DocumentColumn column) {
    return grid.visualRect(grid.rows().index(row, int(column))).center();
  };
  grid.setFocus();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(0, DocumentColumn::AccessKey));
  // Control adds this cell to the selection; a plain click would replace the first one and only
  // one key would be copied.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier,
                    centre(1, DocumentColumn::AccessKey));
  // A click beside the tick box selects the cell to copy, it does not tick the row.
  EXPECT_TRUE(v.model().selectedKeys().isEmpty());
  QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
  // Each cell gives one line, upper row first.
  EXPECT_EQ(app.platform.clipboardTexts, QStringList{u"3525\n4111"_s});
  // Two cells are selected, but Space acts on the current row alone, the one clicked last, so one
  // key is ticked and it belongs to row 1.
  QTest::keyClick(&grid, Qt::Key_Space);
  drawn();
  EXPECT_EQ(v.model().selectedKeys().size(), 1);
  EXPECT_EQ(grid.rows().index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(FiscalDocumentsViewTest, AScreenReaderFindsEachButtonOfARow) {
  app.monitor.setFiscalDocuments(Json::array({document("3525", "55", false)}));
  FiscalDocumentsView& v = open();
  settle();
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&card().grid());
  ASSERT_TRUE(grid && grid->tableInterface());
  EXPECT_EQ(grid->text(QAccessible::Name), u"Documentos fiscais"_s);
  // Lists what a reader finds inside a cell of row 0, one name per child, with " (off)" after a
  // disabled one. No cell, or a cell without buttons, gives an empty list.
  const auto buttons = [&](DocumentColumn column) {
    QStringList names;
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(0, int(column));
    for (int i = 0; cell && i < cell->childCount(); ++i)
      names << cell->child(i)->text(QAccessible::Name) +
                   (cell->child(i)->state().disabled ? u" (off)"_s : QString());
    return names;
  };
  EXPECT_EQ(buttons(DocumentColumn::Note), QStringList{u"Copiar numero da nota"_s});
  EXPECT_EQ(buttons(DocumentColumn::Details), QStringList{u"Visualizar nota fiscal"_s});
  EXPECT_EQ(buttons(DocumentColumn::Issuer), QStringList{u"Copiar razao social"_s});
  EXPECT_EQ(buttons(DocumentColumn::AccessKey), QStringList{u"Copiar chave"_s});
  // The document has no XML, so both file buttons are off and their names tell why.
  EXPECT_EQ(buttons(DocumentColumn::Files),
            (QStringList{u"XML completo indisponivel (off)"_s,
                         u"DANFE depende do XML completo (off)"_s}));
  EXPECT_EQ(buttons(DocumentColumn::Manifest),
            (QStringList{u"Ciencia da operacao"_s, u"Confirmar operacao"_s,
                         u"Desconhecer operacao"_s, u"Operacao nao realizada"_s}));
  EXPECT_TRUE(buttons(DocumentColumn::Sefaz).isEmpty());

  QAccessibleInterface* tick = grid->tableInterface()->cellAt(0, 0)->child(0);
  ASSERT_TRUE(tick && tick->actionInterface());
  EXPECT_EQ(tick->role(), QAccessible::CheckBox);
  EXPECT_EQ(tick->text(QAccessible::Name),
            u"Selecionar nota "_s + v.model().overview()->documents[0].displayNumber());
  // The table's first child is the header's tick box; the rows' cells are reached through the
  // table interface instead.
  QAccessibleInterface* all = grid->child(0);
  ASSERT_TRUE(all && all->actionInterface());
  EXPECT_EQ(all->role(), QAccessible::CheckBox);
  EXPECT_EQ(all->text(QAccessible::Name), u"Selecionar todas as notas da pagina"_s);
  // With a single row, toggling the header box ticks that row, and toggling the row's own box then
  // empties the selection again. The interfaces fetched before are read again after each repaint,
  // so they must report live state.
  all->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  drawn();
  EXPECT_EQ(v.model().selectedKeys().size(), 1);
  EXPECT_TRUE(all->state().checked);
  EXPECT_TRUE(tick->state().checked);
  tick->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  drawn();
  EXPECT_TRUE(v.model().selectedKeys().isEmpty());

  QAccessibleInterface* copyKey =
      grid->tableInterface()->cellAt(0, int(DocumentColumn::AccessKey))->child(0);
  ASSERT_TRUE(copyKey && copyKey->actionInterface());
  copyKey->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(app.platform.clipboardTexts, QStringList{u"3525"_s});
  app.ui.answer(false);
  // Child 1 follows the order of the names checked above, so this is "Confirmar operacao", the
  // same button the mouse test presses.
  QAccessibleInterface* confirm =
      grid->tableInterface()->cellAt(0, int(DocumentColumn::Manifest))->child(1);
  ASSERT_TRUE(confirm && confirm->actionInterface());
  confirm->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.ui.confirmRequests.isEmpty(); }, 5000));
  EXPECT_TRUE(app.ui.confirmRequests[0].message.contains(u"\"Confirmacao da operacao\""_s));
}

TEST_F(FiscalDocumentsViewTest, AnEmptyPageShowsItsStateAndThePaginationLine) {
  app.monitor.setFiscalDocuments(Json::array());
  open();
  settle();
  // The grid's parent is asked because isHidden() tells only whether a widget was itself hidden: a
  // grid inside a hidden holder still answers false.
  EXPECT_TRUE(card().grid().parentWidget()->isHidden());
  EXPECT_FALSE(card().emptyState().isHidden());
  EXPECT_EQ(card().paginationText(), u"Nenhum documento neste filtro."_s);
  EXPECT_FALSE(card().previousButton().actionable());
  EXPECT_FALSE(card().nextButton().actionable());
}

TEST_F(FiscalDocumentsViewTest, TheDetailsDialogShowsWhatTheBackendGave) {
  // Issuer, manifestation and entry status are left out and the key is present but empty, to set
  // missing values apart from blank ones.
  FiscalDocumentDetails details =
      FiscalDocumentDetails::fromJson(Json{{"branchName", "Filial Centro"},
                                           {"documentType", "nfe_evento"},
                                           {"hasXml", false},
                                           {"number", "4321"},
                                           {"accessKey", ""}});
  QStringList copied;
  // The dialog hands each text to copy to this callback, so no clipboard is involved.
  FiscalDocumentDetailsDialog dialog(details, [&](const QString& text) { copied << text; });
  const auto fields = dialog.fields();
  ASSERT_EQ(fields.size(), 15);
  EXPECT_EQ(fields[0], (std::pair{u"Modelo"_s, u"Evento"_s}));
  EXPECT_EQ(fields[6], (std::pair{u"Manifestacao"_s, u"Pendente"_s}));
  EXPECT_EQ(fields[7], (std::pair{u"Escrituracao"_s, u"Nao lancada"_s}));
  // A missing issuer shows as "-", while the empty key further down stays an empty string.
  EXPECT_EQ(fields[8], (std::pair{u"Emitente"_s, u"-"_s}));
  EXPECT_EQ(fields[12], (std::pair{u"Chave"_s, u""_s}));
  EXPECT_FALSE(dialog.items());
  // The number copies bare, the empty key copies (and the screen then warns).
  QList<delmora::DActionButton*> copies;
  // Picks the copy buttons by the start of their accessible name; the two found are for the number
  // and the key, clicked in that order.
  for (auto* b : dialog.findChildren<delmora::DActionButton*>())
    if (b->accessibleName().startsWith(u"Copiar "_s)) copies << b;
  ASSERT_EQ(copies.size(), 2);
  for (auto* b : copies) QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(copied, (QStringList{u"4321"_s, u""_s}));
  // Joining a window in the light theme, the items chip leaves the colour of no theme (the
  // dark one's) for that theme's.
  QWidget host;
  delmora::ThemeScope::install(host, AppDelmoraTheme::forBrightness(delmora::Brightness::Light));
  // A new parent brings a new theme; refresh() is then called by hand before the chip's colour is
  // read.
  dialog.setParent(&host);
  delmora::ThemeScope::refresh(dialog);
  const QList<StatusChip*> chips = dialog.findChildren<StatusChip*>();
  ASSERT_EQ(chips.size(), 1);
  EXPECT_EQ(chips[0]->color(), paletteAt(&host).info);
  // The host was declared after the dialog, so it is destroyed first, and a QWidget deletes its
  // children. Taking the dialog out again keeps the host from deleting an object that lives on the
  // stack.
  dialog.setParent(nullptr);
}

// Each header value is a text a reader hears, told by its label what it is: never a tooltip's
// markup alone.
TEST_F(FiscalDocumentsViewTest, TheDetailsHeaderValuesReadAsTextsToldByTheirLabels) {
  FiscalDocumentDetails details = FiscalDocumentDetails::fromJson(
      Json{{"number", "4321"}, {"totalValue", 1234567.89}, {"accessKey", "3525"}});
  FiscalDocumentDetailsDialog dialog(details, [](const QString&) {});
  // A text node carries the label as its description and the value as its name, so the map is
  // keyed by the description.
  QHash<QString, QString> heard;  // label -> value, from the nodes read as texts
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    if (node && node->role() == QAccessible::StaticText)
      heard.insert(node->text(QAccessible::Description), node->text(QAccessible::Name));
  }
  for (const auto& [label, value] : dialog.fields()) {
    SCOPED_TRACE(label.toStdString());
    // value() gives an empty string for a label that was not heard, so a field with a value fails
    // here if no text node carries it.
    EXPECT_EQ(heard.value(label), value);
  }
  EXPECT_EQ(heard.value(u"Valor total"_s), u"R$ 1.234.567,89"_s);
}

TEST_F(FiscalDocumentsViewTest, BranchTilesTellReadinessAndConsult) {
  // Three cases: ready, expired with blank fields, and ready with most fields absent.
  const QList<FiscalDocumentsBranch> branches = {
      FiscalDocumentsBranch::fromJson(Json{{"branchId", "1"},
                                           {"branchName", "Centro"},
                                           {"cnpj", "1"},
                                           {"uf", "SP"},
                                           {"enabled", true},
                                           {"hasCertificate", true},
                                           {"certificateStatus", "ready"},
                                           {"ultNsu", "10"},
                                           {"maxNsu", "12"},
                                           {"lastStatusCode", "138"}}),
      FiscalDocumentsBranch::fromJson(Json{{"branchId", "2"},
                                           {"branchName", "Santos"},
                                           {"cnpj", ""},
                                           {"uf", ""},
                                           {"enabled", true},
                                           {"hasCertificate", true},
                                           {"certificateStatus", "expired"},
                                           {"maxNsu", ""}}),
      FiscalDocumentsBranch::fromJson(Json{{"branchId", "3"},
                                           {"branchName", "Campinas"},
                                           {"enabled", true},
                                           {"hasCertificate", true},
                                           {"certificateStatus", "ready"}})};
  // The second argument holds the ids of branches being consulted, here only "3".
  FiscalBranchesDialog dialog(branches, {u"3"_s});
  const auto tiles = dialog.tiles();
  ASSERT_EQ(tiles.size(), 3);
  EXPECT_EQ(tiles[0]->readiness(), u"Pronta"_s);
  // The order is tax id, state, last number, highest number, last status code.
  EXPECT_EQ(tiles[0]->chips(), (QStringList{u"1"_s, u"SP"_s, u"NSU 10"_s, u"Max 12"_s, u"138"_s}));
  EXPECT_TRUE(tiles[0]->consultButton().isEnabled());
  EXPECT_EQ(tiles[1]->readiness(), u"Pendente"_s);
  // The empty tax id keeps its blank chip and the missing last number reads as 0, while the empty
  // state, the empty maximum and the absent status give no chip at all.
  EXPECT_EQ(tiles[1]->chips(), (QStringList{u""_s, u"NSU 0"_s}));
  // An expired certificate blocks the consultation even though the branch is enabled and has a
  // certificate.
  EXPECT_FALSE(tiles[1]->consultButton().isEnabled());
  EXPECT_EQ(tiles[2]->consultButton().label(), u"Consultando"_s);
  EXPECT_TRUE(tiles[2]->consultButton().loading());
  // This branch is ready as well; it is the running consultation that disables its button.
  EXPECT_FALSE(tiles[2]->consultButton().isEnabled());
}

// Two rows sent at once, the first answered and the second still waiting: the second keeps its
// progress and takes no second event, so one POST per row reaches the backend.
TEST_F(FiscalDocumentsViewTest, ARowSendingItsEventRefusesAnotherUntilItsOwnReply) {
  app.monitor.setFiscalDocuments(
      Json::array({document("3525", "55", true), document("4111", "55", true)}));
  const QByteArray first = "/api/monitor/fiscal-documents/branches/1/documents/3525/manifest";
  const QByteArray second = "/api/monitor/fiscal-documents/branches/1/documents/4111/manifest";
  // Only the second row's reply is held, so the first can finish while the second is still
  // waiting.
  app.monitor.route("POST", second, Reply::held(FakeHttpService::json(200, Json{{"ok", true}})));
  FiscalDocumentsView& v = open();
  settle();
  FiscalDocumentsGrid& grid = card().grid();
  const auto manifestParts = [&](int row) { return grid.partsAt(row, DocumentColumn::Manifest); };
  // Saved now, because the buttons give way to a progress part once the event is sent and this
  // place could no longer be looked up.
  const QRect secondsFirstButton = manifestParts(1)[0].rect;
  // Each send needs its own yes, given before the click that raises the question.
  const auto send = [&](int row) {
    app.ui.answer(true);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, manifestParts(row)[0].rect.center());
  };
  // Both leave before either reply can be read.
  send(0);
  send(1);
  ASSERT_TRUE(app.monitor.waitForRequest("POST", second));
  // The first reply, its toast and its reload: that row's buttons come back.
  ASSERT_TRUE(QTest::qWaitFor([&] { return manifestParts(0).size() == 4; }, 10000));
  drawn();
  const QList<CellPart> held = manifestParts(1);
  // The reload after the first reply must not bring back the second row's buttons: its one part is
  // still the progress.
  ASSERT_EQ(held.size(), 1);
  EXPECT_EQ(held[0].kind, CellPart::Kind::Progress);
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
  ASSERT_TRUE(table && table->tableInterface());
  // The progress offers no child to a reader, so the event cannot be sent again that way either.
  EXPECT_EQ(table->tableInterface()->cellAt(1, int(DocumentColumn::Manifest))->childCount(), 0);

  // Pressed where its first button stood, or asked for straight: nothing is asked, nothing sent.
  const qsizetype asked = app.ui.confirmRequests.size();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, secondsFirstButton.center());
  // Goes past the grid to the model, so the refusal has to hold there and not only in the missing
  // button.
  QCoro::waitFor(v.model().manifestDocument(v.model().overview()->documents[1], u"210210"_s));
  EXPECT_EQ(app.ui.confirmRequests.size(), asked);
  EXPECT_EQ(app.monitor.requests("POST", first).size(), 1);
  EXPECT_EQ(app.monitor.requests("POST", second).size(), 1);

  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return manifestParts(1).size() == 4; }, 10000));
}

// A row's details and another's manifestation, both waiting for their reply: each cell's
// progress turns, and only those two cells are repainted for it.
TEST_F(FiscalDocumentsViewTest, TheProgressOfARunningRequestTurnsInItsCellAlone) {
  app.monitor.setFiscalDocuments(Json::array(
      {document("3525", "55", true), document("4111", "55", true), document("5222", "55", true)}));
  const QByteArray manifest = "/api/monitor/fiscal-documents/branches/1/documents/3525/manifest";
  const QByteArray details = "/api/monitor/fiscal-documents/branches/1/documents/4111/details";
  app.monitor.route("POST", manifest, Reply::held(FakeHttpService::json(200, Json::object())));
  app.monitor.route("GET", details, Reply::held(FakeHttpService::text(503, "fora do ar")));
  // Has to come before open(), which reads it when it installs the theme.
  spinnersTurn = true;
  open();
  settle();
  FiscalDocumentsGrid& grid = card().grid();
  QAccessibleTableInterface* cells = QAccessible::queryAccessibleInterface(&grid)->tableInterface();
  // Presses the first button of a cell through its accessible action, with no need for its
  // position.
  const auto press = [&](int row, DocumentColumn column) {
    cells->cellAt(row, int(column))
        ->child(0)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
  };
  app.ui.answer(true);
  press(0, DocumentColumn::Manifest);
  press(1, DocumentColumn::Details);
  // Both requests must be out and their change to progress drawn before anything is measured;
  // otherwise that change would be logged as a repaint too.
  ASSERT_TRUE(app.monitor.waitForRequest("POST", manifest));
  ASSERT_TRUE(app.monitor.waitForRequest("GET", details));
  drawn();
  const QRect manifesting = grid.visualRect(grid.rows().index(0, int(DocumentColumn::Manifest)));
  const QRect loading = grid.visualRect(grid.rows().index(1, int(DocumentColumn::Details)));
  // Taken before the log starts, because grab() paints the viewport itself. For the same reason
  // the later grabs come after the logged regions have been checked.
  const QImage first = grid.viewport()->grab(manifesting).toImage();
  PaintLog log(*grid.viewport());
  // Three paints show that the progress keeps turning and was not drawn just once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return log.regions.size() >= 3; }, 5000));
  const QRegion busy = QRegion(manifesting) + loading;
  // Subtracting the two busy cells must leave nothing, which means each paint stayed inside them;
  // the message gives the corner of one that did not.
  for (const QRegion& painted : std::as_const(log.regions))
    EXPECT_TRUE((painted - busy).isEmpty())
        << painted.boundingRect().x() << ',' << painted.boundingRect().y();
  // Repaints alone could draw the same picture again, so the cell's pixels must also come to
  // differ from the first grab.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return grid.viewport()->grab(manifesting).toImage() != first; }, 5000));
  app.monitor.releaseHolds();
}
