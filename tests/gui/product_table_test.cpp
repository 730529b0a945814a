/*
 * Renders made-up products into a table that has a window to itself, then checks the cells,
 * clicks, keys, clipboard and accessibility tree, and last the pager. TableWindow passes rows and
 * key sets in through render() and records what the table calls back, so a test compares input
 * with calls. The table has a wide and a compact layout, chosen by screen size and table width.
 * Several tests therefore run twice, at 1600 and 1400 pixels on a full HD screen. Layout work is
 * posted, so events are processed before sizes are read.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "app/features/products/view/product_pagination.h"
#include "app/features/products/view/product_table.h"
#include "app/features/products/view/product_table_delegates.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/app_style.h"
#include "app/widgets/lists/list_pager.h"
#include "app/widgets/lists/tick_all_header.h"
#include "app/widgets/lists/toggle_delegates.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/column_window.h"

using namespace Qt::StringLiterals;

namespace {

// The same `n` gives an equal product each time. Tests lean on this to build a row's key from a
// second copy, and to render the same rows again without a change. Product 2 has code 1002 and EAN
// 7892.
ProductIntegration product(int n, bool active = true) {
  ProductIntegration p;
  p.code = QString::number(1000 + n);
  p.description = u"Produto %1"_s.arg(n);
  p.ean = u"789%1"_s.arg(n);
  p.ncm = u"22021000"_s;
  p.barcode = u"789%1"_s.arg(n);
  p.branchId = u"b1"_s;
  p.branch = u"Filial Centro"_s;
  p.activeInTrelmo = active;
  return p;
}

// Row i holds product i, so a recorded code names its row: 1002 is row 2.
QList<ProductIntegration> products(int count) {
  QList<ProductIntegration> list;
  for (int i = 0; i < count; ++i) list.append(product(i));
  return list;
}

// The smallest screen that allows the wide layout; one pixel less either way keeps the table
// compact.
const QSize kFullHd(1920, 1080);

// A themed window holding only the table, at the width the table gets, with what the table
// called back.
struct TableWindow {
  // The callbacks capture `this`, so a TableWindow has to stay where it was built. A copy or a
  // move would leave them writing to the old object.
  explicit TableWindow(int width = 1400, int height = 600) {
    ProductTableActions actions;
    actions.row.showHistory = [this](const ProductIntegration& p) { history.append(p.code); };
    actions.row.toggleSelection = [this](const ProductIntegration& p, bool on) {
      toggled.append({p.code, on});
    };
    actions.row.setBlocked = [this](const ProductIntegration& p, bool on) {
      blocked.append({p.code, on});
    };
    actions.selectAllVisible = [this](bool on) { selectAll.append(on); };
    table = window.showWith(new ProductTable(std::move(actions)), {width, height});
  }
  // `selected` holds the keys of ticked rows and `marked` those of rows not to send. A negative
  // `total` stands for the number of rows given; a larger one describes a page of a longer list.
  void render(QList<ProductIntegration> rows, std::optional<QSize> screen = std::nullopt,
              QSet<QString> selected = {}, QSet<QString> marked = {}, int total = -1) {
    ProductTableInput input;
    // Read before the rows are moved out on the next line; after the move the size could no longer
    // be relied on.
    input.totalItems = total < 0 ? static_cast<int>(rows.size()) : total;
    input.products = std::move(rows);
    input.screen = screen;
    input.selectedKeys = std::move(selected);
    input.blockedKeys = std::move(marked);
    table->render(std::move(input));
    // Lets the posted layout and resize events run, so that callers can measure straight away.
    QCoreApplication::processEvents();
  }
  const ProductRows& rows() const { return table->rows(); }
  // Asks the model by role, so it checks the text a cell offers and not how it is painted.
  QString text(int row, ProductColumn column, int role = Qt::DisplayRole) const {
    return rows().index(row, int(column)).data(role).toString();
  }
  // A cell without a check state yields 0, which reads as off.
  bool on(int row, ProductColumn column) const {
    return rows().index(row, int(column)).data(Qt::CheckStateRole).toInt() == Qt::Checked;
  }
  // Whether the user may flip the cell, which is separate from whether it is on: an inactive row
  // is on and not usable.
  bool usable(int row, ProductColumn column) const {
    return rows().index(row, int(column)).flags() & Qt::ItemIsUserCheckable;
  }
  QWidget& viewport() const { return *table->view().viewport(); }
  // `at` is measured from the cell's top left corner; without it the click lands in the middle of
  // the cell.
  void click(int row, ProductColumn column, std::optional<QPoint> at = {}) {
    const QRect cell = table->cellRect(row, column);
    QTest::mouseClick(&viewport(), Qt::LeftButton, {}, at ? cell.topLeft() + *at : cell.center());
  }
  // The centre of the control of the do-not-send or tick cell of `row`.
  QPoint controlCentre(int row, ProductColumn column) const {
    return table->controlRect(row, column).center();
  }
  ThemedWindow window;
  ProductTable* table;
  QStringList history;
  // Product code and requested state, in the order the calls came.
  QList<std::pair<QString, bool>> toggled, blocked;
  QList<bool> selectAll;
};

}  // namespace

// The three conditions hold together: a screen at least 1920 wide, at least 1080 high, and a table
// of at least 1584. A table of 1700 on a 1919 by 1080 screen stays compact, and so does one whose
// screen is not known.
TEST(ProductTable, IsWideOnlyOnAFullHdScreenThatLeavesTheTable1584) {
  const struct {
    const char* name;
    std::optional<QSize> screen;
    int width;
    bool wide;
  } cases[] = {
      {"full hd, room enough", kFullHd, 1584, true},
      {"full hd, one pixel short", kFullHd, 1583, false},
      {"a larger screen", QSize(2560, 1440), 1700, true},
      {"one pixel narrower screen", QSize(1919, 1080), 1700, false},
      {"one pixel lower screen", QSize(1920, 1079), 1700, false},
      {"an unknown screen", std::nullopt, 1700, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableWindow w(c.width);
    w.render(products(3), c.screen);
    EXPECT_EQ(w.table->wide(), c.wide);
    // The tick column has no title and is not listed. The wide layout drops the branch title and
    // keeps the others in order.
    QStringList headers{u"Produto"_s, u"LC"_s,          u"Ret."_s,   u"Alteracoes"_s,
                        u"Envio"_s,   u"Recebimento"_s, u"Filial"_s, u"Bloq."_s};
    if (c.wide) headers.removeAll(u"Filial"_s);
    EXPECT_EQ(w.table->headerTexts(), headers);
    // The delegate's type tells which control is drawn: a switch in wide rows, a check box in
    // compact ones.
    QAbstractItemDelegate* blocked =
        w.table->view().itemDelegateForColumn(int(ProductColumn::Blocked));
    if (c.wide) {
      // Wide rows may grow beyond 104, while compact rows are exactly 38 high.
      EXPECT_GE(w.table->view().rowHeight(0), 104);
      EXPECT_EQ(w.table->header().height(), 44);
      EXPECT_NE(qobject_cast<SwitchDelegate*>(blocked), nullptr);
    } else {
      EXPECT_EQ(w.table->view().rowHeight(0), 38);
      EXPECT_EQ(w.table->header().height(), 32);
      EXPECT_EQ(w.text(0, ProductColumn::Branch), u"Filial Centro"_s);
      EXPECT_NE(qobject_cast<CheckDelegate*>(blocked), nullptr);
    }
    // The do-not-send column must still have a visible cell when the branch column before it is
    // hidden.
    EXPECT_FALSE(w.table->cellRect(0, ProductColumn::Blocked).isEmpty());
  }
}

TEST(ProductTable, ColumnsFitTheNarrowestTableOfTheirLayout) {
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide" : "compact");
    // With 0 pixels on offer, productTableWidth gives the narrowest width a layout is laid out at.
    // Columns that need more than that would not fit their own rows.
    EXPECT_LE(ProductTableLayout::of(wide).contentWidth(), productTableWidth(wide, 0));
  }
}

TEST(ProductTable, WidensWhenItsAreaGrowsAndNeverLaysRowsOutNarrowerThanTheLayout) {
  TableWindow w(1583);
  w.render(products(2), kFullHd);
  ASSERT_FALSE(w.table->wide());
  // Narrower than the compact minimum: the rows keep 1300 and the area scrolls sideways.
  w.window.resize(900, 600);
  QCoreApplication::processEvents();
  // The header's length is the sum of the shown column widths, so it tells how wide the rows are
  // laid out whatever the window shows of them.
  EXPECT_GE(w.table->view().horizontalHeader()->length(), 1300);
  EXPECT_GT(w.table->horizontalBar().maximum(), 0);
  // Nothing is rendered again here. The table has to remember the screen from the last render and
  // choose its layout anew on a resize alone.
  w.window.resize(1600, 600);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.table->wide());
  EXPECT_GE(w.table->view().rowHeight(0), 104);
  EXPECT_EQ(w.table->headerTexts().contains(u"Filial"_s), false);
  // A wider table: the rows' band spans it, no room is left unpainted after the last column.
  w.window.resize(1900, 600);
  QCoreApplication::processEvents();
  // Compared with the viewport and not with a number, since the exact width left to the rows
  // depends on frames and scroll bars.
  EXPECT_GE(w.table->view().horizontalHeader()->length(), w.table->view().viewport()->width());
}

// Each missing value has its own wording: a dash for codes and the sending time, a waiting text
// for the return, and a no-changes text for the changes.
TEST(ProductTable, ShowsBlanksAsDashesAndTimesOrTheirAbsence) {
  ProductIntegration blank = product(1);
  blank.ean.clear();
  // Spaces alone count as blank, so this must read as a dash just like the cleared EAN.
  blank.ncm = u"  "_s;
  blank.barcode.clear();
  ProductIntegration dated = product(2);
  dated.sentAt = QDateTime(QDate(2025, 3, 5), QTime(14, 7));
  dated.receivedAt = QDateTime(QDate(2025, 3, 6), QTime(9, 30));
  // Three changes go in and two come out in either layout, so the third guards the limit.
  dated.changes = {u"ICMS 00 -> 60"_s, u"NCM alterado"_s, u"Terceira"_s};
  ProductIntegration pending = product(3);
  pending.userAction = u"Revisar cadastro"_s;
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide" : "compact");
    TableWindow w(wide ? 1600 : 1400);
    w.render({blank, dated, pending}, kFullHd);
    ASSERT_EQ(w.table->wide(), wide);
    // The wide line also carries the barcode, which the compact line leaves out.
    const QString codes =
        wide ? u"Codigo 1001 - EAN - - NCM - - Barras -"_s : u"Cod 1001 | EAN - | NCM -"_s;
    EXPECT_EQ(w.text(0, ProductColumn::Product), u"Produto 1\n"_s + codes);
    EXPECT_EQ(w.text(0, ProductColumn::Sent), u"-"_s);
    EXPECT_EQ(w.text(0, ProductColumn::Received), u"Aguardando retorno"_s);
    EXPECT_EQ(w.text(1, ProductColumn::Sent), u"05/03/2025 14:07"_s);
    EXPECT_EQ(w.text(1, ProductColumn::Received), u"06/03/2025 09:30"_s);
    EXPECT_EQ(w.text(1, ProductColumn::Changes),
              wide ? u"- ICMS 00 -> 60\n- NCM alterado"_s : u"ICMS 00 -> 60 | NCM alterado"_s);
    // Only the compact cell falls back on the user action, and only it has a tooltip.
    EXPECT_EQ(w.text(2, ProductColumn::Changes),
              wide ? u"Sem alteracoes"_s : u"Revisar cadastro"_s);
    EXPECT_EQ(w.text(2, ProductColumn::Changes, Qt::ToolTipRole),
              wide ? QString() : u"Revisar cadastro"_s);
    EXPECT_EQ(w.text(0, ProductColumn::Changes), u"Sem alteracoes"_s);
    // The tooltip repeats the cell's text and adds one line per tax. They are dashes because
    // product() sets no tax description.
    EXPECT_EQ(w.text(0, ProductColumn::Product, Qt::ToolTipRole),
              u"Produto 1\n"_s + codes + u"\nICMS: -\nPIS/COFINS: -\nIBS/CBS: -"_s);
  }
}

TEST(ProductTable, InactiveRowsShowDoNotSendOnAndLockedWhateverTheMarks) {
  const ProductIntegration active = product(1), marked = product(2), inactive = product(3, false),
                           inactiveMarked = product(4, false);
  // Of the two inactive products one is marked and one is not, yet both have to come out the same:
  // on, locked and with the inactive tooltip.
  const QSet<QString> marks{productBlockKey(marked), productBlockKey(inactiveMarked)};
  const struct {
    int row;
    bool on, enabled;
    QString tooltip;
  } expected[] = {
      {0, false, true, u"Enviar normalmente"_s},
      {1, true, true, u"Nao enviar este item"_s},
      {2, true, false, u"Produto inativo no Trelmo"_s},
      {3, true, false, u"Produto inativo no Trelmo"_s},
  };
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide" : "compact");
    TableWindow w(wide ? 1600 : 1400);
    w.render({active, marked, inactive, inactiveMarked}, kFullHd, {}, marks);
    for (const auto& e : expected) {
      SCOPED_TRACE(e.row);
      EXPECT_EQ(w.on(e.row, ProductColumn::Blocked), e.on);
      // Row 1 and row 2 are both on; what separates the user's mark from the inactive state is
      // that the mark can still be taken back.
      EXPECT_EQ(w.usable(e.row, ProductColumn::Blocked), e.enabled);
      EXPECT_EQ(w.text(e.row, ProductColumn::Blocked, Qt::ToolTipRole), e.tooltip);
      // The tick box is locked on the same rows as the do-not-send control.
      EXPECT_EQ(w.usable(e.row, ProductColumn::Check), e.enabled);
    }
    // An inactive row stands on another fill, its content faded.
    const auto look = [&](int row) {
      return productRowLook(w.rows().index(row, 1), {}, &w.table->view());
    };
    EXPECT_NE(look(2).fill, look(0).fill);
    EXPECT_LT(look(2).contentOpacity, 1);
    EXPECT_EQ(look(0).contentOpacity, 1);
    // The same active row with the first flag of its state set must stand out from its resting
    // fill.
    EXPECT_NE(productRowLook(w.rows().index(0, 1), {true, false, false}, &w.table->view()).fill,
              look(0).fill);
  }
}

// Inactive rows do not count: with a and b ticked the header is ticked although the third row is
// not. With no active row at all it is unticked and disabled, not ticked for want of a row that
// says otherwise.
TEST(ProductTable, HeaderTicksWhenEveryActiveRowIsTickedAndIsOffWithoutActiveRows) {
  const ProductIntegration a = product(1), b = product(2), off = product(3, false);
  const struct {
    const char* name;
    QList<ProductIntegration> rows;
    QSet<QString> ticked;
    bool checked, enabled;
  } cases[] = {
      {"none ticked", {a, b, off}, {}, false, true},
      {"one of two ticked", {a, b, off}, {productBlockKey(a)}, false, true},
      {"all active ticked", {a, b, off}, {productBlockKey(a), productBlockKey(b)}, true, true},
      {"only inactive rows", {off}, {}, false, false},
  };
  // One window serves all cases, so each render also has to replace the header state left by the
  // one before.
  TableWindow w;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.render(c.rows, std::nullopt, c.ticked);
    EXPECT_EQ(w.table->header().ticked(), c.checked);
    EXPECT_EQ(w.table->header().tickEnabled(), c.enabled);
  }
  // Both rows are ticked, so the header starts ticked and its click must ask for the opposite.
  w.render({a, b}, std::nullopt, {productBlockKey(a), productBlockKey(b)});
  QTest::mouseClick(w.table->header().viewport(), Qt::LeftButton, {},
                    w.table->header().tickRect().center());
  // One click makes one call, and the call carries the state wanted, not the state shown.
  EXPECT_EQ(w.selectAll, QList<bool>{false});
}

// What each key and click does on a page of an active, an inactive and an active product, with
// the second row current: what the table asked of its owner and which row ends current.
TEST(ProductTable, KeysAndClicksReachTheirRowAndOnlyTheirOwnAction) {
  using Calls = QList<std::pair<QString, bool>>;
  // `toggled`, `blocked` and `history` are the complete calls expected, so an empty list means
  // that the action must not happen.
  const struct {
    const char* name;
    std::function<void(TableWindow&)> act;
    Calls toggled, blocked;
    QStringList history;
    int current;
  } cases[] = {
      {"a click on the row opens its history",
       [](TableWindow& w) { w.click(2, ProductColumn::Changes); },
       {},
       {},
       {u"1002"_s},
       2},
      {"a click on the tick box ticks it",
       [](TableWindow& w) {
         // Aims at the box and not at the middle of the cell. Unlike a click on the row it leaves
         // row 1 current and opens no history.
         QTest::mouseClick(&w.viewport(), Qt::LeftButton, {},
                           w.controlCentre(2, ProductColumn::Check));
       },
       {{u"1002"_s, true}},
       {},
       {},
       1},
      {"a click on the do-not-send control marks it",
       [](TableWindow& w) {
         QTest::mouseClick(&w.viewport(), Qt::LeftButton, {},
                           w.controlCentre(0, ProductColumn::Blocked));
       },
       {},
       {{u"1000"_s, true}},
       {},
       1},
      {"an inactive row's controls do nothing and open nothing",
       [](TableWindow& w) {
         // Both presses hit locked controls. They must not fall through to the row either, which
         // would open its history.
         QTest::mouseClick(&w.viewport(), Qt::LeftButton, {},
                           w.controlCentre(1, ProductColumn::Check));
         QTest::mouseClick(&w.viewport(), Qt::LeftButton, {},
                           w.controlCentre(1, ProductColumn::Blocked));
       },
       {},
       {},
       {},
       1},
      {"Space ticks the current row",
       [](TableWindow& w) {
         // Down goes from row 1 to row 2, and Space then ticks that row although its product cell
         // is the current one, not its tick cell.
         QTest::keyClick(&w.table->view(), Qt::Key_Down);
         QTest::keyClick(&w.table->view(), Qt::Key_Space);
       },
       {{u"1002"_s, true}},
       {},
       {},
       2},
      {"Space on an inactive row ticks nothing",
       [](TableWindow& w) { QTest::keyClick(&w.table->view(), Qt::Key_Space); },
       {},
       {},
       {},
       1},
      {"Space on the do-not-send cell marks it, not the tick box",
       [](TableWindow& w) {
         // The current column decides what Space does: on the do-not-send cell it marks the
         // product, while on the product cell it ticks the row.
         w.table->view().setCurrentIndex(w.rows().index(0, int(ProductColumn::Blocked)));
         QTest::keyClick(&w.table->view(), Qt::Key_Space);
       },
       {},
       {{u"1000"_s, true}},
       {},
       0},
      {"Space on an inactive row's do-not-send cell flips nothing",
       [](TableWindow& w) {
         // Row 1 is inactive, so its control stays locked for the keyboard as it does for the
         // mouse.
         w.table->view().setCurrentIndex(w.rows().index(1, int(ProductColumn::Blocked)));
         QTest::keyClick(&w.table->view(), Qt::Key_Space);
       },
       {},
       {},
       {},
       1},
      {"the arrows move the current row and Enter opens it",
       [](TableWindow& w) {
         // Up from row 1 makes row 0 current, and Return then does what a click on that row would:
         // it opens the history of 1000.
         QTest::keyClick(&w.table->view(), Qt::Key_Up);
         QTest::keyClick(&w.table->view(), Qt::Key_Return);
       },
       {},
       {},
       {u"1000"_s},
       0},
  };
  QList<ProductIntegration> rows = products(3);
  // The middle row is the inactive one, so the arrows can reach an active row on either side of
  // it.
  rows[1].activeInTrelmo = false;
  for (const bool wide : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(wide ? "wide: " : "compact: ") + c.name);
      // A new window for each case starts with empty call lists and a known current row.
      TableWindow w(wide ? 1600 : 1400);
      w.render(rows, kFullHd);
      ASSERT_EQ(w.table->wide(), wide);
      w.table->view().setFocus();
      // Set from code so that no click is recorded: the history list is still empty when the case
      // begins.
      w.table->view().setCurrentIndex(w.rows().index(1, int(ProductColumn::Product)));
      c.act(w);
      // The three lists are compared in every case, which also catches a right action that sets
      // off a second one.
      EXPECT_EQ(w.toggled, c.toggled);
      EXPECT_EQ(w.blocked, c.blocked);
      EXPECT_EQ(w.history, c.history);
      EXPECT_EQ(w.table->view().currentIndex().row(), c.current);
    }
  }
}

TEST(ProductTable, CtrlCCopiesTheSelectedRowsTexts) {
  TableWindow w(1400);
  QList<ProductIntegration> rows = products(3);
  // Looks like markup, and has to reach the clipboard character by character.
  rows[2].description = u"Sabao <b>em po</b>"_s;
  w.render(rows, kFullHd);
  w.table->view().setFocus();
  // A plain click selects row 0, and the Ctrl click below adds row 2 while row 1 stays out.
  w.click(0, ProductColumn::Sent);
  QTest::mouseClick(&w.viewport(), Qt::LeftButton, Qt::ControlModifier,
                    w.table->cellRect(2, ProductColumn::Sent).center());
  QTest::keyClick(&w.table->view(), Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
  // One line per selected row. The product cell holds a line break of its own, which has to become
  // a space or the lines would no longer match the rows.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(u"Produto 0 Cod 1000 | EAN 7890 | NCM 22021000\t"_s))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(u"Sabao <b>em po</b> Cod 1002"_s)) << lines[1].toStdString();
  // The do-not-send cell has no text to copy, so its state is written in the words of its tooltip.
  EXPECT_TRUE(lines[1].endsWith(u"\tFilial Centro\tEnviar normalmente"_s))
      << lines[1].toStdString();
  // Seven tabs part eight fields, one for each titled compact column; the tick column is left out.
  EXPECT_EQ(lines[0].count(u'\t'), 7);
}

TEST(ProductTable, ScreenReadersReadTheCellsAndTheTickBoxesByTheirRow) {
  TableWindow w(1400);
  // The key comes from a second copy of product 1, which matches the rendered row because equal
  // products give equal keys.
  w.render(products(2), kFullHd, {productBlockKey(product(1))});
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&w.table->view());
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->tableInterface(), nullptr);
  QAccessibleInterface* tick = table->tableInterface()->cellAt(1, int(ProductColumn::Check));
  ASSERT_NE(tick, nullptr);
  // The name includes the product, so that a reader can tell one tick box from another.
  EXPECT_EQ(tick->text(QAccessible::Name), u"Selecionar Produto 1"_s);
  EXPECT_TRUE(tick->state().checkable);
  EXPECT_TRUE(tick->state().checked);
  QAccessibleInterface* sent = table->tableInterface()->cellAt(0, int(ProductColumn::Received));
  ASSERT_NE(sent, nullptr);
  // For a plain cell the name is the column's title and the value is the cell's text.
  EXPECT_EQ(sent->text(QAccessible::Name), u"Recebimento"_s);
  EXPECT_EQ(sent->text(QAccessible::Value), u"Aguardando retorno"_s);
}

// A reader is offered the columns the layout draws, in their order, and none it leaves out: the
// wide rows have no branch column.
TEST(ProductTable, AReaderIsOfferedOnlyTheColumnsTheLayoutShows) {
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide" : "compact");
    TableWindow w(wide ? 1600 : 1400);
    w.render(products(2), kFullHd);
    ASSERT_EQ(w.table->wide(), wide);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&w.table->view());
    QAccessibleTableInterface* table = list->tableInterface();
    // The leading empty string stands for the tick column, which has no title.
    const QStringList shown = QStringList{QString()} + w.table->headerTexts();
    // Ends the test on a mismatch, since the positions below are counted from this number: 9
    // columns compact, 8 wide.
    ASSERT_EQ(table->columnCount(), shown.size());
    QStringList described;
    for (int c = 0; c < table->columnCount(); ++c) described << table->columnDescription(c);
    EXPECT_EQ(described, shown);
    EXPECT_EQ(shown.contains(u"Filial"_s), !wide);
    // The last cell of a row is the do-not-send one, whatever the layout leaves out before it.
    QAccessibleInterface* last = table->cellAt(1, table->columnCount() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(QAccessible::Name), u"Nao enviar Produto 1"_s);
    // The index counts the columns shown. Counting the hidden branch column as well would put this
    // cell one too far in the wide layout.
    EXPECT_EQ(last->tableCellInterface()->columnIndex(), table->columnCount() - 1);
    // One past the last column gives null, not a cell of the hidden column or of the next row.
    EXPECT_EQ(table->cellAt(1, table->columnCount()), nullptr);
    // Every child read in order is where the table says it is.
    const int children = list->childCount();
    // Two rows of cells and three further children: 1 + 18 + 2 = 21 for the nine compact columns,
    // 1 + 16 + 2 = 19 for the eight wide ones.
    EXPECT_EQ(children, 1 + 2 * table->columnCount() + 2);
    for (int i = 0; i < children; ++i) {
      QAccessibleInterface* child = list->child(i);
      ASSERT_NE(child, nullptr) << i;
      // child() and indexOfChild() have to undo each other, or a reader moving from child to child
      // would lose its place.
      EXPECT_EQ(list->indexOfChild(child), i);
      if (wide) {
        EXPECT_NE(child->text(QAccessible::Name), u"Filial"_s) << i;
      }
    }
  }
}

// What the tax chips' colours and tooltips say of each subject reads in the identity cell's
// description, after its tooltip; the compact rows draw no chips.
TEST(ProductTable, AReaderHearsTheTaxStatusesTheChipsShow) {
  ProductIntegration p = product(0);
  p.icmsDescription = u"ICMS 18% tributado integralmente"_s;
  // One status of each kind: a corrected one, one that needs attention and, below, an empty one
  // that reads as no return.
  p.icmsReturnStatus = u"corrected"_s;
  p.pisCofinsReturnStatus = u"attention"_s;
  p.ibsCbsReturnStatus = QString();
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide" : "compact");
    TableWindow w(wide ? 1600 : 1400);
    w.render({p}, kFullHd);
    ASSERT_EQ(w.table->wide(), wide);
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(&w.table->view())
                                     ->tableInterface()
                                     ->cellAt(0, int(ProductColumn::Product));
    ASSERT_NE(cell, nullptr);
    const QString tooltip = w.text(0, ProductColumn::Product, Qt::ToolTipRole);
    EXPECT_TRUE(tooltip.contains(u"ICMS: ICMS 18% tributado integralmente"_s));
    const QString statuses = u"\nICMS: Corrigido\nPIS/COFINS: Atenção\nIBS/CBS: Sem retorno"_s;
    // The compact description is the tooltip alone, so the statuses are not read where no chip is
    // drawn.
    EXPECT_EQ(cell->text(QAccessible::Description), wide ? tooltip + statuses : tooltip);
  }
}

// The wait is asked for the widget under the pointer: over the rows, the identity's own.
TEST(ProductTable, TheRowsTooltipsWakeUpAfter350Milliseconds) {
  TableWindow w(1400);
  w.render(products(1), kFullHd);
  // A style made here is asked directly, so the check needs no hover and does not depend on the
  // style the application runs with.
  AppStyle style;
  EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, &w.viewport()), 350);
}

TEST(ProductTable, KeepsItsScrollPositionsAcrossRendersUntilTheEmptyStateStandsIn) {
  // Small enough to overflow both ways: fifty compact rows of 38 pixels need 1900, and the columns
  // need at least 1300.
  TableWindow w(900, 400);
  w.render(products(50));
  QScrollBar& down = w.table->verticalBar();
  QScrollBar& side = w.table->horizontalBar();
  EXPECT_TRUE(down.isVisible());
  EXPECT_TRUE(side.isVisible());
  // A scroll bar clamps what it is given. Without this room the 300 and 100 set below would be cut
  // short and the later comparisons would fail for the wrong reason.
  ASSERT_GT(down.maximum(), 300);
  ASSERT_GT(side.maximum(), 100);
  // Set before the scroll positions, because making a row current can itself scroll the view.
  w.table->view().setCurrentIndex(w.rows().index(20, 1));
  down.setValue(300);
  side.setValue(100);

  // The same rows again change nothing at all.
  QSignalSpy resets(&w.rows(), &QAbstractItemModel::modelReset);
  QSignalSpy changes(&w.rows(), &QAbstractItemModel::dataChanged);
  w.render(products(50));
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(changes.count(), 0);
  // A tick changes its cell only.
  w.render(products(50), std::nullopt, {productBlockKey(product(3))});
  EXPECT_EQ(resets.count(), 0);
  // Exactly one signal: the other 49 rows are not announced as changed.
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes[0][0].toModelIndex().row(), 3);

  // Another page of the same products: its rows, the positions and the current row kept.
  QList<ProductIntegration> next = products(50);
  // Every description changes while the number of rows stays, which is enough for a model reset
  // and leaves row 20 and both positions valid.
  for (ProductIntegration& p : next) p.description += u" (pagina 2)"_s;
  w.render(next);
  EXPECT_EQ(resets.count(), 1);
  // The cell's text holds the name and the codes on two lines; section() takes the first.
  EXPECT_EQ(w.text(0, ProductColumn::Product).section(u'\n', 0, 0), u"Produto 0 (pagina 2)"_s);
  EXPECT_EQ(down.value(), 300);
  EXPECT_EQ(side.value(), 100);
  EXPECT_EQ(w.table->view().currentIndex().row(), 20);

  // A narrower window keeps them too.
  w.window.resize(800, 400);
  QCoreApplication::processEvents();
  EXPECT_EQ(down.value(), 300);
  EXPECT_EQ(side.value(), 100);

  // A page that fits leaves nothing to scroll.
  w.window.resize(900, 2600);
  w.render(products(3));
  EXPECT_EQ(down.maximum(), 0);
  w.window.resize(900, 400);
  // No rows but a total of 120: the page is empty while the list is not, and the message says so.
  // A total of 0 gets the wording about the filters.
  w.render({}, std::nullopt, {}, {}, 120);
  EXPECT_TRUE(w.table->showsEmptyState());
  EXPECT_EQ(w.table->emptyStateText(), u"Nenhum produto nesta pagina."_s);
  w.render({}, std::nullopt, {}, {}, 0);
  EXPECT_EQ(w.table->emptyStateText(),
            u"Nenhum produto encontrado para os filtros selecionados."_s);
  w.render(products(50));
  EXPECT_FALSE(w.table->showsEmptyState());
  // Once the empty state has stood in, the rows start at the top left again instead of going back
  // to 300 and 100.
  EXPECT_EQ(down.value(), 0);
  EXPECT_EQ(side.value(), 0);
}

// With 50 products a page, 120 make three pages, the last holding 101 to 120. An empty list still
// counts as one page, with the range 0-0 and neither button usable.
TEST(ProductPagination, ShowsTheRangeAndOffersOnlyThePagesThatExist) {
  // Pages counted from 0, as the catalogue does.
  const struct {
    qint64 total, page;
    QString range, pageText;
    bool previous, next;
  } cases[] = {
      {120, 0, u"1-50 de 120 produtos"_s, u"Pagina 1 de 3"_s, false, true},
      {120, 1, u"51-100 de 120 produtos"_s, u"Pagina 2 de 3"_s, true, true},
      {120, 2, u"101-120 de 120 produtos"_s, u"Pagina 3 de 3"_s, true, false},
      {0, 0, u"0-0 de 0 produtos"_s, u"Pagina 1 de 1"_s, false, false},
  };
  TableWindow w;
  QList<qint64> pages;
  // The callback is given the page to go to, counted from 0 like the pages rendered.
  ListPager* bar = newProductPagination([&pages](qint64 page) { pages.append(page); });
  w.window.layout()->addWidget(bar);
  QCoreApplication::processEvents();
  // productListPage works out the page from its number and the total; the bar is told separately
  // which buttons may be used.
  const auto render = [bar](qint64 total, qint64 page) {
    const ListPage shown = productListPage(page, total);
    bar->render(shown, shown.hasPrevious(), shown.hasNext());
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    render(c.total, c.page);
    EXPECT_EQ(bar->rangeText(), c.range);
    EXPECT_EQ(bar->pageText(), c.pageText);
    EXPECT_EQ(bar->previous().actionable(), c.previous);
    EXPECT_EQ(bar->next().actionable(), c.next);
  }
  // The middle page of three, where both buttons can be pressed.
  render(120, 1);
  QTest::mouseClick(&bar->next(), Qt::LeftButton);
  QTest::mouseClick(&bar->previous(), Qt::LeftButton);
  // Both steps count from page 1, because the bar does not turn the page itself. If the first
  // press had moved it to page 2, the second would have asked for 1 and not 0.
  EXPECT_EQ(pages, (QList<qint64>{2, 0}));
}
