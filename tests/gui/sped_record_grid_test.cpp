/*
 * Two fixtures drive the same grid at different depths. GridFixture builds SpedGridRows by hand,
 * passes them to render() and collects restore requests in a list, so painting, tooltips,
 * accessibility and column widths are checked with no service behind them. SpedGridEndToEnd puts a
 * whole SpedView over a fake service with one block of three sample records, works in its cells by
 * mouse and keyboard, and checks both the requests received and what the model reports. Replies
 * arrive through the event loop, so these tests call open() first and wait for a condition before
 * reading results. The two tests about leaving hold a reply, delete the view, and only then
 * release it.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include "app/build_config.h"
#include "app/features/sped/model/sped_model.h"
#include "app/features/sped/model/sped_records_preview_model.h"
#include "app/features/sped/view/sped_block_index.h"
#include "app/features/sped/view/sped_consolidation_panel.h"
#include "app/features/sped/view/sped_critiques_panel.h"
#include "app/features/sped/view/sped_module_header.h"
#include "app/features/sped/view/sped_record_grid.h"
#include "app/features/sped/view/sped_record_pager.h"
#include "app/features/sped/view/sped_records_preview_view.h"
#include "app/features/sped/view/sped_view.h"
#include "app/features/sped/view/sped_workspace.h"
#include "app/helpers/text_model.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "tests/gui/column_window.h"
#include "tests/gui/shell_fixture.h"
#include "tests/gui/sped_record_fields.h"
#include "tests/support/app/replies_delivered.h"

// The record grid and pager drawn offscreen, alone from given records and then end to end in
// the SPED screen over the fake SPED service: Enter saves a cell, the override shows and is
// restored, text left unsubmitted goes back, and leaving mid-request changes nothing.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

// Records made here share one code and name, so tests tell them apart by row or by key. The two
// optional parts make the key: "3525" and "P-1" are shown as "Doc 3525 / Item P-1", and leaving
// both out gives an empty key.
SpedRecord record(QList<SpedRecordField> fields, std::optional<QString> doc = std::nullopt,
                  std::optional<QString> item = std::nullopt) {
  SpedRecord r;
  r.code = u"C170"_s;
  r.name = u"Itens do documento"_s;
  r.fields = std::move(fields);
  r.documentKey = std::move(doc);
  r.itemCode = std::move(item);
  return r;
}

// What the view's tooltip shows at `point` of its viewport, as plain characters; none when the
// cell shows none there.
QString toolTipAt(QTableView& view, QPoint point) {
  // The application has a single tooltip, so one left from an earlier call would be taken for this
  // cell's answer.
  QToolTip::hideText();
  // A tip in sight hides after a moment; only then does the next one tell.
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
  QHelpEvent help(QEvent::ToolTip, point, view.viewport()->mapToGlobal(point));
  QApplication::sendEvent(view.viewport(), &help);
  QTextDocument shown;
  // Reading the tip as HTML shows whether a value was escaped: an escaped "<b>antes</b>" comes
  // back with its tags as characters, an unescaped one comes back as plain "antes" and fails the
  // caller's comparison.
  shown.setHtml(QToolTip::text());
  return QToolTip::isVisible() ? shown.toPlainText() : QString();
}

struct GridFixture : testing::Test {
  GridFixture() : grid(window.add(new SpedRecordGrid(recordedActions()))) {
    window.widget.resize(900, 500);
    window.show();
  }
  // The records with a text model per cell, the cells in `busy` busy.
  void render(const QList<SpedRecord>& records, const QSet<QString>& busy = {}) {
    SpedGridRows rows;
    rows.records = records;
    for (const SpedRecord& r : records) {
      QList<SpedGridCell> cells;
      for (const SpedRecordField& f : r.fields) {
        // The window's widget is given as the parent, so the text model outlives this call and the
        // test does not delete it.
        auto* text = new TextModel(f.value, &window.widget);
        // Busy cells are matched by field name alone, so naming VL_DOC makes that cell busy in
        // every record rendered.
        cells.append({text, busy.contains(f.name)});
      }
      // One list per record, in field order, so the cells stay aligned with the records and their
      // fields.
      rows.cells.append(cells);
    }
    grid->render(rows);
    // Lets pending layout and paint events run, because the tests read cell rectangles and grab
    // pictures right after this call.
    QApplication::processEvents();
  }
  // What the grid's restore buttons asked for, in order.
  SpedRecordGridActions recordedActions() {
    // A field's restore is noted as "C170 NUM_DOC" and a whole record's as "C170", so one list
    // tells the two kinds of request apart.
    SpedRecordGridActions actions;
    actions.rollbackField = [this](const SpedRecord& r, const QString& name) {
      restored << r.code + u' ' + name;
    };
    actions.rollbackRecord = [this](const SpedRecord& r) { restored << r.code; };
    return actions;
  }
  // Members are built in this order, and grid must stay last: its initializer adds it to window
  // and gives it callbacks that write to restored.
  QStringList restored;
  ColumnWindow window;
  SpedRecordGrid* grid;
};

}  // namespace

TEST_F(GridFixture, LabelCellsOverriddenAndBusyCells) {
  render({record({spedRecordField(u"REG"_s, u"C170"_s, false, false),
                  spedRecordField(u"NUM_DOC"_s, u"9"_s, true),
                  spedRecordField(u"VL_DOC"_s, u"1,00"_s)},
                 u"3525"_s, u"P-1"_s),
          record({spedRecordField(u"REG"_s, u"C170"_s, false, false),
                  spedRecordField(u"NUM_DOC"_s, u"8"_s), spedRecordField(u"VL_DOC"_s, u"2,00"_s)})},
         {u"VL_DOC"_s});
  const SpedRecordGridModel& model = grid->model();
  EXPECT_EQ(grid->title(), u"C170 - Itens do documento"_s);
  EXPECT_EQ(grid->countText(), u"2 registro(s)"_s);
  QStringList titles;
  for (int c = 0; c < model.columnCount(); ++c)
    titles << model.headerData(c, Qt::Horizontal).toString();
  // The grid puts a label column before the fields and an actions column after them, so a field's
  // column is its position plus one: NUM_DOC, at position 1, is column 2.
  EXPECT_EQ(titles, (QStringList{u"Registro"_s, u"Campo REG"_s, u"Campo NUM_DOC"_s,
                                 u"Campo VL_DOC"_s, u"Acoes"_s}));
  // Label cells: the code, then the key when the record has one.
  EXPECT_EQ(model.index(0, 0).data().toString(), u"C170"_s);
  EXPECT_EQ(model.index(0, 0).data(SpedRecordGridModel::DisplayKeyRole).toString(),
            u"Doc 3525 / Item P-1"_s);
  EXPECT_EQ(model.index(1, 0).data(SpedRecordGridModel::DisplayKeyRole).toString(), QString());

  // A field that is not editable, an overridden one, a busy one.
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
  // This field was built as editable, so only its busy mark can account for the missing edit flag.
  EXPECT_FALSE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
  QTableView& view = grid->view();
  EXPECT_EQ(toolTipAt(view, grid->fieldRestoreRect(0, 2).center()),
            u"Restaurar valor original: <b>antes</b>"_s);
  // The busy cell shows its ring, not a restore button, and takes no edit.
  EXPECT_EQ(toolTipAt(view, grid->fieldRestoreRect(0, 3).center()), QString());
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, grid->cellRect(0, 3).center());
  // An open editor is the cell's index widget, so null here means that the click opened none.
  EXPECT_EQ(view.indexWidget(model.index(0, 3)), nullptr);
  // Only the record with an override has its restore button.
  EXPECT_EQ(toolTipAt(view, grid->recordRestoreRect(0).center()),
            u"Restaurar todos os campos alterados deste registro."_s);
  EXPECT_EQ(toolTipAt(view, grid->recordRestoreRect(1).center()), QString());

  // The overridden cell is tinted amber; the plain one beside it is not.
  const QImage image = view.viewport()->grab().toImage();
  // Both samples come from the NUM_DOC column, overridden in row 0 and plain in row 1, a few
  // pixels in from the corner to stay off the cell's edge.
  const QColor tinted = image.pixelColor(grid->cellRect(0, 2).topLeft() + QPoint(3, 3));
  const QColor plain = image.pixelColor(grid->cellRect(1, 2).topLeft() + QPoint(3, 3));
  EXPECT_NE(tinted, plain);
  // Amber has much red and little blue, so the tint widens the gap between them. For instance,
  // white gives 255 - 255 = 0, while red 255 with blue 200 gives 55. Comparing with the plain cell
  // avoids fixing an exact colour.
  EXPECT_GT(tinted.red() - tinted.blue(), plain.red() - plain.blue());
}

// The restore buttons painted in the cells are buttons a screen reader finds where they are
// drawn, names as their tooltips do and presses; cells without one hold none.
TEST_F(GridFixture, AScreenReaderNamesAndPressesTheRestoreButtons) {
  render(
      {record({spedRecordField(u"REG"_s, u"C170"_s, false, false),
               spedRecordField(u"NUM_DOC"_s, u"9"_s, true),
               spedRecordField(u"VL_DOC"_s, u"1,00"_s)}),
       record({spedRecordField(u"REG"_s, u"C170"_s, false, false),
               spedRecordField(u"NUM_DOC"_s, u"8"_s), spedRecordField(u"VL_DOC"_s, u"2,00"_s)})});
  QTableView& view = grid->view();
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->tableInterface(), nullptr);
  const int actions = grid->model().actionsColumn();
  const struct {
    const char* name;
    int row, column;
    QRect drawn;
    QString button, restores;
  } cases[] = {
      {"a field's", 0, 2, grid->fieldRestoreRect(0, 2), u"Restaurar valor original: <b>antes</b>"_s,
       u"C170 NUM_DOC"_s},
      {"a record's", 0, actions, grid->recordRestoreRect(0),
       u"Restaurar todos os campos alterados deste registro."_s, u"C170"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(c.row, c.column);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->childCount(), 1);
    QAccessibleInterface* button = cell->child(0);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), c.button);
    // An accessible rectangle is in screen coordinates and the grid's restore rectangles are in
    // the viewport's, so the point must be mapped before the two are compared.
    EXPECT_TRUE(button->rect().contains(view.viewport()->mapToGlobal(c.drawn.center())));
    ASSERT_NE(button->actionInterface(), nullptr);
    // Each case must see only the request of its own button.
    restored.clear();
    // The check follows without a wait, so the press has to reach the callback before doAction()
    // returns.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(restored, QStringList{c.restores});
  }
  EXPECT_EQ(table->tableInterface()->cellAt(1, 2)->childCount(), 0);
  EXPECT_EQ(table->tableInterface()->cellAt(1, actions)->childCount(), 0);
}

TEST_F(GridFixture, ANarrowGroupFillsTheWidthAndAWideOneScrolls) {
  render({record({spedRecordField(u"UF"_s, u"SP"_s), spedRecordField(u"NUM"_s, u"1"_s)})});
  QTableView& view = grid->view();
  // The label and actions columns count once and each of the two short fields takes 82: 150 + 82 +
  // 82 + 44 = 358, well under the 900 wide window.
  EXPECT_EQ(grid->columnsWidth(), 150 + 82 + 82 + 44);
  // The header's length is the sum of the widths in use, so the columns were stretched to fill the
  // viewport, while columnsWidth() still gives the unstretched sum.
  EXPECT_EQ(view.horizontalHeader()->length(), view.viewport()->width());
  EXPECT_EQ(grid->horizontalBar().maximum(), 0);
  EXPECT_TRUE(grid->horizontalBar().isVisible());

  QList<SpedRecordField> many;
  for (int i = 0; i < 12; ++i)
    many.append(spedRecordField(u"NOME_"_s + QString::number(i), u"x"_s));
  render({record(many)});
  // Twelve fields at 220 each make 150 + 2640 + 44 = 2834. That is wider than the window, so the
  // columns keep these widths and the bar gets a range to scroll.
  EXPECT_EQ(grid->columnsWidth(), 150 + 12 * 220 + 44);
  EXPECT_EQ(view.horizontalHeader()->length(), grid->columnsWidth());
  EXPECT_GT(grid->horizontalBar().maximum(), 0);
  EXPECT_TRUE(grid->horizontalBar().isVisible());
}

TEST_F(GridFixture, ThePagerNamesTheRangeAndThePages) {
  int moves = 0;
  auto* pager = window.add(new SpedRecordPager([&](qint64 page) -> QCoro::Task<> {
    // A request for page 2 counts 1 and one for another page counts 10, so the total tells which
    // pages were asked for as well as how often.
    moves += page == 2 ? 1 : 10;
    co_return;
  }));
  pager->show();
  pager->render({.page = {.page = 3, .size = 10, .total = 25},
                 .loading = true,
                 .canGoBack = true,
                 .canGoForward = false});
  // Page 3 of size 10 starts at 2 * 10 + 1 = 21 and would end at 30, but stops at the total of 25.
  // Those 25 records need three pages, the last one partly filled.
  EXPECT_EQ(pager->rangeText(), u"21-25 de 25 registro(s)"_s);
  EXPECT_EQ(pager->pageText(), u"Pagina 3/3"_s);
  EXPECT_TRUE(pager->showsSpinner());
  // The arrow works even though loading is set: a load in progress shows the spinner and leaves
  // the arrow in use.
  EXPECT_TRUE(pager->previousButton().actionable());
  EXPECT_FALSE(pager->nextButton().actionable());
  EXPECT_EQ(pager->previousButton().toolTip(), u"Pagina anterior"_s);
  EXPECT_EQ(pager->nextButton().toolTip(), u"Proxima pagina"_s);
  pager->previousButton().click();
  pager->nextButton().click();
  // Going back from page 3 asks for page 2 and adds 1. Had the unusable next arrow asked for a
  // page, the sum would be higher.
  EXPECT_EQ(moves, 1);
  // Taken while the arrow is in use, to be compared at the end with its picture when out of use.
  const QImage livePrevious = pager->previousButton().grab().toImage();
  pager->render({.page = {.page = 1, .size = 10, .total = 0}});
  EXPECT_EQ(pager->rangeText(), u"0 registro"_s);
  // With no records there is still one page to name, so the text reads 1/1 and not 1/0.
  EXPECT_EQ(pager->pageText(), u"Pagina 1/1"_s);
  EXPECT_FALSE(pager->showsSpinner());
  // On the only page both arrows are out of use, and show and read so.
  for (delmora::DPressable* arrow : {&pager->previousButton(), &pager->nextButton()}) {
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(arrow)->state().disabled);
    EXPECT_EQ(arrow->focusPolicy(), Qt::NoFocus);
  }
  EXPECT_NE(pager->previousButton().grab().toImage(), livePrevious);
}

namespace {

constexpr char kRecords0[] = "/api/sped/modules/icms-ipi/blocks/0/records";
// A cell is saved by a PUT to this path. Restoring is a POST to the rollback path, one request for
// each field restored.
constexpr char kFields[] = "/api/sped/modules/icms-ipi/fields";
constexpr char kRollback[] = "/api/sped/modules/icms-ipi/fields/rollback";

class SpedGridEndToEnd : public testing::Test {
 protected:
  SpedGridEndToEnd() {
    QList<BranchConfig> list(2);
    list[0].enabled = true;
    branches.replace(list);
    app.sped.setBlocks(u"icms-ipi"_s,
                       Json::array({{{"code", "0"},
                                     {"name", "Abertura"},
                                     {"records", FakeSpedService::sampleRecords(3)},
                                     {"critiques",
                                      {{{"id", "c1"},
                                        {"severity", "error"},
                                        {"message", "<b>Campo</b> NUM_DOC <i>vazio</i>"},
                                        {"howToFix", "<a href='x'>Preencha</a>"}}}}}}));
  }

  // Tall enough that the grid stands in sight: a click lands where the window shows it.
  SpedView& open(int width = 1400) {
    view = window.add(new SpedView(app.context, SpedModuleKind::IcmsIpi, branches));
    window.widget.resize(width, 2400);
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !view->model().loading(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
          // The order of these conditions matters: the preview may not exist yet, and grid() takes
          // the first of the record grids, so it may be called only once the list is known to hold
          // one.
          return preview() && !preview()->model().loading() &&
                 preview()->recordGrids().size() == 1 && grid().view().isVisible();
        },
        10000));
    return *view;
  }

  SpedRecordsPreviewView* preview() const { return view->workspace().preview(); }
  // Needs a preview with at least one grid, so call it only after open() has returned.
  SpedRecordGrid& grid() const { return *preview()->recordGrids().first(); }
  // As the grid shows it, once the preview has rendered.
  bool overridden(int row, int column) const {
    return grid().model().index(row, column).data(SpedRecordGridModel::OverriddenRole).toBool();
  }
  // Clicks the cell open and types `text` over it; returns the editor.
  QLineEdit* type(int row, int column, const QString& text) {
    QTableView& table = grid().view();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, grid().cellRect(row, column).center());
    auto* editor = qobject_cast<QLineEdit*>(table.indexWidget(grid().model().index(row, column)));
    // ASSERT macros work only in functions returning void, so a missing editor is recorded here
    // and returned as null. Callers assert on the result before they use it.
    EXPECT_NE(editor, nullptr);
    if (!editor) return nullptr;
    // Typing then replaces the old value; without the selection "77" would be added to the "1"
    // already there. Nothing is submitted here: the caller presses Enter or leaves the text as it
    // is.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return editor;
  }
  // A cell can show its override while a load is still running or cells are still busy, and a busy
  // cell opens no editor. qWaitFor tests the condition before it waits, so call this after the
  // action's effect has been seen; straight after a key press it may find that nothing has
  // started.
  bool idle() const {
    return QTest::qWaitFor(
        [this] {
          return !view->model().loading() && !preview()->model().loading() &&
                 preview()->model().busyCells().isEmpty();
        },
        10000);
  }

  TestApp app;
  SettingsForm form;
  // Built from app and form, so it must be declared after them. The window comes later still and
  // is destroyed first, while the app and the branches handed to the view still exist.
  BranchDirectory branches{app.context, form};
  ColumnWindow window;
  SpedView* view = nullptr;
};

// Column numbers, not field positions: column 0 is the label, and column 4, after the fields, is
// the actions column.
constexpr int kNumDoc = 2, kVlDoc = 3;

}  // namespace

TEST_F(SpedGridEndToEnd, EnterSavesTheCellWhichThenShowsItsOverrideAndIsRestored) {
  open();
  QLineEdit* editor = type(0, kNumDoc, u"77"_s);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  ASSERT_TRUE(app.sped.waitForRequest("PUT", kFields));
  ASSERT_TRUE(QTest::qWaitFor([&] { return overridden(0, kNumDoc); }, 10000));
  ASSERT_TRUE(idle());
  const Json body = app.sped.requests("PUT", kFields).first().json();
  // value() with a null default makes a missing key fail the comparison instead of throwing.
  EXPECT_EQ(body.value("fieldName", Json()), "NUM_DOC");
  EXPECT_EQ(body.value("value", Json()), "77");
  const SpedRecordGridModel& model = grid().model();
  EXPECT_EQ(model.index(0, kNumDoc).data().toString(), u"77"_s);
  EXPECT_TRUE(model.index(0, kNumDoc).data(SpedRecordGridModel::OverriddenRole).toBool());
  EXPECT_EQ(toolTipAt(grid().view(), grid().fieldRestoreRect(0, kNumDoc).center()),
            u"Restaurar valor original: 1"_s);

  // A second override on the record, then the record's button restores both, one by one.
  editor = type(0, kVlDoc, u"5,00"_s);
  ASSERT_NE(editor, nullptr);
  // Key_Enter is the keypad's key and Key_Return the main one; this test submits once with each.
  QTest::keyClick(editor, Qt::Key_Enter);
  ASSERT_TRUE(QTest::qWaitFor([&] { return overridden(0, kVlDoc); }, 10000));
  ASSERT_TRUE(idle());
  QTest::mouseClick(grid().view().viewport(), Qt::LeftButton, {},
                    grid().recordRestoreRect(0).center());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return app.sped.requests("POST", kRollback).size() == 2; }, 10000));
  // Two requests received does not mean that their replies are shown, so the grid needs a wait of
  // its own.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !overridden(0, kVlDoc); }, 10000));
  ASSERT_TRUE(idle());
  EXPECT_FALSE(overridden(0, kNumDoc));
  EXPECT_EQ(grid().model().index(0, kNumDoc).data().toString(), u"1"_s);
  EXPECT_FALSE(grid().model().index(0, 4).data(SpedRecordGridModel::HasOverridesRole).toBool());
  // The service holds no override either, so the value is really restored and not just redrawn in
  // the grid.
  EXPECT_EQ(app.sped.overrideOf(u"icms-ipi"_s, u"0"_s, u"C100|3525030001|"_s, u"NUM_DOC"_s),
            std::nullopt);
}

TEST_F(SpedGridEndToEnd, TextLeftUnsubmittedIsPutBackOnTheNextRender) {
  open();
  // Typed into row 1 and left by clicking elsewhere: kept in the cell until the next render.
  ASSERT_NE(type(1, kNumDoc, u"typed"_s), nullptr);
  // Opening this cell ends the edit in row 1 without Enter. Submitting it then causes the render
  // that the test needs.
  QLineEdit* editor = type(0, kVlDoc, u"9,99"_s);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(grid().model().index(1, kNumDoc).data().toString(), u"typed"_s);
  QTest::keyClick(editor, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return overridden(0, kVlDoc); }, 10000));
  ASSERT_TRUE(idle());
  // The render after the save puts back the service's value for row 1, which is "2".
  EXPECT_EQ(grid().model().index(1, kNumDoc).data().toString(), u"2"_s);
  // The single PUT is the one for "9,99"; the text left in row 1 was never sent.
  EXPECT_EQ(app.sped.requests("PUT", kFields).size(), 1);
}

TEST_F(SpedGridEndToEnd, TheScreenShowsServiceTextsAsTyped) {
  open();
  SpedCritiquesPanel& critiques = view->workspace().detail().critiques();
  ASSERT_EQ(critiques.boxes().size(), 1);
  auto* message = critiques.boxes()[0]->findChild<QLabel*>(u"spedCritiqueMessage"_s);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), u"<b>Campo</b> NUM_DOC <i>vazio</i>"_s);
  // text() returns the markup whichever way the label draws it, so the format is what proves that
  // the tags are shown as characters.
  EXPECT_EQ(message->textFormat(), Qt::PlainText);
  auto* fix = critiques.boxes()[0]->findChild<QLabel*>(u"spedCritiqueFix"_s);
  EXPECT_EQ(fix->text(), u"Como resolver: <a href='x'>Preencha</a>"_s);
  EXPECT_EQ(fix->textFormat(), Qt::PlainText);
  EXPECT_EQ(view->workspace().detail().statusChip().label(), u"Com criticas"_s);
}

TEST_F(SpedGridEndToEnd, TheGuideOpensTheModulesPageOfThePortal) {
  open();
  view->header().guideButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.platform.openedUrls.isEmpty(); }, 5000));
  // The compiler joins the macro and the path into one literal, so the macro must expand to a
  // string literal and not to a variable.
  EXPECT_EQ(app.platform.openedUrls,
            QList<QUrl>{QUrl(QStringLiteral(TOLVARA_SPED_PORTAL_URL "/item/show/1573"))});
}

TEST_F(SpedGridEndToEnd, TheWorkspaceGoesSideBySideFrom980) {
  open();
  // The two widths lie on either side of the switch. They are set on the workspace itself, since
  // its own width and not the window's is what is tested.
  for (const auto& [width, beside] : {std::pair{979, false}, {980, true}}) {
    view->workspace().setFixedWidth(width);
    QApplication::processEvents();
    EXPECT_EQ(view->workspace().isSideBySide(), beside) << width;
  }
  // Read in the side-by-side layout, which the loop's last pass at 980 leaves in place.
  EXPECT_EQ(view->workspace().index().width(), 286);
  // A tile's click selects its block.
  app.sped.setBlocks(u"icms-ipi"_s, Json::array({{{"code", "0"}, {"name", "Abertura"}},
                                                 {{"code", "C"}, {"name", "Documentos"}}}));
  // Changing the fake's blocks does not touch the screen, so the model must load again. waitFor
  // keeps the event loop running until that load is done.
  QCoro::waitFor(view->model().load());
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->workspace().index().tiles().size() == 2; }, 5000));
  QTest::mouseClick(view->workspace().index().tiles()[1], Qt::LeftButton, {}, QPoint(30, 20));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return view->workspace().detail().title() == u"C - Documentos"_s; }, 5000));
  EXPECT_EQ(view->model().selectedBlockCode(), u"C"_s);
}

TEST_F(SpedGridEndToEnd, LeavingWhileASaveIsHeldChangesNothing) {
  open();
  app.sped.route("PUT", kFields, Reply::held(FakeHttpService::json(200, Json::object())));
  QLineEdit* editor = type(0, kNumDoc, u"5"_s);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  // The save has to be on its way before the view is deleted, or there would be no held reply to
  // release.
  ASSERT_TRUE(app.sped.waitForRequest("PUT", kFields));
  QPointer<SpedView> screen(view);
  delete view;
  view = nullptr;
  // Counted after the view is gone and before the reply is released, so a reload set off by the
  // late reply would raise the number.
  const qsizetype before = app.sped.requests().size();
  app.sped.releaseHolds();
  // The held reply lands on a screen that is gone: no reload, no message.
  ASSERT_TRUE(repliesDelivered(*app.http));
  EXPECT_TRUE(screen.isNull());
  EXPECT_EQ(app.sped.requests().size(), before);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_TRUE(app.ui.inlineMessages.isEmpty());
}

TEST_F(SpedGridEndToEnd, LeavingWhileAConsolidationIsHeldUpdatesNoPanel) {
  open();
  // The reply carries totals that a living panel could show, so it would have something to update
  // if it were still handled.
  app.sped.route(
      "POST", "/api/sped/modules/icms-ipi/consolidations/daily",
      Reply::held(FakeHttpService::json(200, {{"totalBlocks", 9}, {"status", "valid"}})));
  view->header().consolidateButton().click();
  ASSERT_TRUE(app.sped.waitForRequest("POST", "/api/sped/modules/icms-ipi/consolidations/daily"));
  // A QPointer turns null when its object is destroyed, which shows that the panel goes together
  // with the view, before the reply is released.
  QPointer<SpedConsolidationPanel> panel(&view->panel());
  delete view;
  view = nullptr;
  EXPECT_TRUE(panel.isNull());
  const qsizetype before = app.sped.requests().size();
  app.sped.releaseHolds();
  // Without this wait the checks below could pass just because the reply had not arrived yet.
  ASSERT_TRUE(repliesDelivered(*app.http));
  EXPECT_EQ(app.sped.requests().size(), before);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}
