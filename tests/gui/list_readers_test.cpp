#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/features/fiscal_documents/view/fiscal_document_details_dialog.h"
#include "app/features/fiscal_documents/view/fiscal_documents_grid.h"
#include "app/features/pricing/view/pricing_returns_grid.h"
#include "app/features/products/view/product_table.h"
#include "app/features/sped/view/sped_record_grid.h"
#include "app/helpers/text_model.h"
#include "app/widgets/lists/list_keys.h"
#include "tests/gui/column_window.h"
#include "tests/gui/paint_log.h"
#include "tests/gui/render_wait.h"
#include "tests/gui/screen_reader.h"
#include "tests/gui/sped_record_fields.h"

// The app's lists as a screen reader and a keyboard user meet them, each built by its screen's
// own widget: the interfaces a reader holds go with their rows, the grids' cells read one by one
// with their names, texts and edits, Tab and the arrows walk a row, and a busy cell's ring turns
// in that cell alone.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

FiscalDocumentItem fiscalDocument(const char* key, const char* number) {
  return FiscalDocumentItem::fromJson(Json{{"branchId", "1"},
                                           {"branchName", "Filial Centro"},
                                           {"accessKey", key},
                                           {"documentModel", "55"},
                                           {"hasXml", false},
                                           {"fiscalEntryStatus", "not_written"},
                                           {"number", number},
                                           {"totalValue", 1234.5},
                                           {"issuerName", "Laticinios Serra Azul"}});
}

// A themed window with one of the app's lists between two buttons, for the focus to come from
// and to leave to; what the list called back is kept.
struct ListHost {
  ListHost() {
    before = window.add(new QPushButton(u"Antes"_s));
    window.widget.resize(1700, 700);
  }
  void show() {
    after = window.add(new QPushButton(u"Depois"_s));
    window.show();
    QApplication::processEvents();
  }

  // Two records of three fields each, the second field of the first overridden, the first
  // field of each not editable; `value` is the editable fields' text.
  SpedRecordGrid& sped(const QString& value = u"9"_s) {
    SpedRecordGridActions actions;
    actions.rollbackField = [this](const SpedRecord& r, const QString& name) {
      done << u"restaurar "_s + r.code + u' ' + name;
    };
    actions.rollbackRecord = [this](const SpedRecord& r) { done << u"restaurar "_s + r.code; };
    auto* grid = window.add(new SpedRecordGrid(std::move(actions)));
    renderSped(*grid, value);
    return *grid;
  }
  // `firstSaving`: the first record's NUM_DOC waits for its save.
  void renderSped(SpedRecordGrid& grid, const QString& value, const QString& item = u"P-"_s,
                  bool firstSaving = false) {
    SpedGridRows rows;
    for (int r = 0; r < 2; ++r) {
      SpedRecord record;
      record.code = u"C170"_s;
      record.name = u"Itens do documento"_s;
      record.documentKey = u"3525"_s;
      record.itemCode = item + QString::number(r);
      record.fields = {spedRecordField(u"REG"_s, u"C170"_s, false, false),
                       spedRecordField(u"NUM_DOC"_s, value + QString::number(r), r == 0),
                       spedRecordField(u"VL_DOC"_s, u"1,00"_s)};
      QList<SpedGridCell> cells;
      for (const SpedRecordField& f : record.fields)
        cells.append(
            {new TextModel(f.value, &window.widget), firstSaving&& r == 0 && f.name == u"NUM_DOC"});
      rows.records.append(record);
      rows.cells.append(cells);
    }
    // The first record's text models, the ones the reader writes into.
    texts = rows.cells.first();
    grid.render(std::move(rows));
  }

  FiscalDocumentsGrid& fiscal() {
    FiscalGridActions actions;
    actions.copy = [this](const QString& text) { done << u"copiar "_s + text; };
    actions.toggle = [this](const QString& key, bool on) {
      done << (on ? u"marcar "_s : u"desmarcar "_s) + key;
    };
    auto* grid = window.add(new FiscalDocumentsGrid(std::move(actions)));
    renderFiscal(*grid, {fiscalDocument("3525", "77"), fiscalDocument("4111", "78")}, 1);
    return *grid;
  }
  static void renderFiscal(FiscalDocumentsGrid& grid, const QList<FiscalDocumentItem>& documents,
                           quint64 version) {
    grid.render(documents, version, {}, SelectAllState::None, {}, std::nullopt);
  }

  ProductTable& products() {
    auto* table = window.add(new ProductTable({}));
    renderProducts(*table, u"Produto"_s);
    return *table;
  }
  static void renderProducts(ProductTable& table, const QString& name) {
    ProductTableInput input;
    for (int i = 0; i < 3; ++i) {
      ProductIntegration p;
      p.code = QString::number(1000 + i);
      p.description = name + u' ' + QString::number(i);
      p.branch = u"Filial Centro"_s;
      p.activeInTrelmo = true;
      input.products.append(p);
    }
    input.totalItems = 3;
    table.render(std::move(input));
  }

  PricingReturnsGrid& pricing() {
    auto* grid = window.add(new PricingReturnsGrid({}));
    renderPricing(*grid, u"Refrigerante"_s);
    return *grid;
  }
  static void renderPricing(PricingReturnsGrid& grid, const QString& name,
                            const QSet<qint64>& approving = {}) {
    PricingReturnsGridInput input;
    input.approvingIds = approving;
    for (int i = 1; i <= 3; ++i) {
      PricingPriceReturn p;
      p.id = i;
      p.productCode = u"P%1"_s.arg(i);
      p.productDescription = name + u' ' + QString::number(i);
      p.status = u"awaiting_review"_s;
      input.items.append(p);
    }
    grid.render(input);
  }

  ColumnWindow window;
  QPushButton* before = nullptr;
  QPushButton* after = nullptr;
  QList<SpedGridCell> texts;
  QStringList done;
};

QAccessibleTableInterface* tableOf(QAbstractItemView& view) {
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
  return list ? list->tableInterface() : nullptr;
}

}  // namespace

// Every list of the app reads through the list layer's interfaces, set up by the layer and not
// by each list: a cell a reader read goes invalid the moment its rows are replaced, Qt's cache
// lets go of it, and the cell fetched again reads the new row.
TEST(AppLists, TheCellsAReaderHoldsGoWithTheRowsTheyStoodFor) {
  const struct {
    const char* name;
    // Builds the list in the host and gives back its view and a reload with other rows.
    std::function<std::pair<QAbstractItemView*, std::function<void()>>(ListHost&)> build;
    int column;
    QString valueAfter;
  } cases[] = {
      {"the products table",
       [](ListHost& h) -> std::pair<QAbstractItemView*, std::function<void()>> {
         ProductTable& table = h.products();
         return {&table.view(), [&table] { ListHost::renderProducts(table, u"Sabao"_s); }};
       },
       int(ProductColumn::Product), u"Sabao 0"_s},
      {"the pricing grid",
       [](ListHost& h) -> std::pair<QAbstractItemView*, std::function<void()>> {
         PricingReturnsGrid& grid = h.pricing();
         return {&grid.view(), [&grid] { ListHost::renderPricing(grid, u"Suco"_s); }};
       },
       int(PricingColumn::Product), u"Suco 1"_s},
      {"the fiscal documents grid",
       [](ListHost& h) -> std::pair<QAbstractItemView*, std::function<void()>> {
         FiscalDocumentsGrid& grid = h.fiscal();
         return {&grid,
                 [&grid] { ListHost::renderFiscal(grid, {fiscalDocument("5999", "90")}, 2); }};
       },
       int(DocumentColumn::AccessKey), u"5999"_s},
      {"the SPED record grid",
       [](ListHost& h) -> std::pair<QAbstractItemView*, std::function<void()>> {
         SpedRecordGrid& grid = h.sped();
         return {&grid.view(), [&h, &grid] { h.renderSped(grid, u"5"_s, u"Q-"_s); }};
       },
       2, u"50"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenReader reader;
    ListHost host;
    auto [view, reload] = c.build(host);
    host.show();
    QAccessibleTableInterface* table = tableOf(*view);
    ASSERT_NE(table, nullptr);
    QAccessibleInterface* held = table->cellAt(0, c.column);
    ASSERT_TRUE(held && held->isValid());
    reader.read(QAccessible::queryAccessibleInterface(view));
    const QAccessible::Id id = QAccessible::uniqueId(held);

    reload();
    EXPECT_FALSE(held->isValid());
    EXPECT_TRUE(held->state().invalid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QAccessible::accessibleInterface(id); }, 2000));
    reader.readKept();
    QAccessibleInterface* now = table->cellAt(0, c.column);
    ASSERT_TRUE(now && now->isValid());
    EXPECT_TRUE(now->text(QAccessible::Value).startsWith(c.valueAfter))
        << now->text(QAccessible::Value).toStdString();
  }
}

namespace {

enum class Grid { Sped, FiscalDocuments, DocumentItems };

std::string gridName(Grid grid) {
  switch (grid) {
    case Grid::Sped:
      return "SPED records";
    case Grid::FiscalDocuments:
      return "fiscal documents";
    case Grid::DocumentItems:
      return "a document's items";
  }
  return {};
}

// The grid asked for in `host`, shown: the SPED records and the fiscal documents as above, the
// details dialog's items with one line.
QTableView& showGrid(ListHost& host, Grid grid) {
  QTableView* view = nullptr;
  switch (grid) {
    case Grid::Sped:
      view = &host.sped().view();
      break;
    case Grid::FiscalDocuments:
      view = &host.fiscal();
      break;
    case Grid::DocumentItems: {
      FiscalDocumentDetails details = FiscalDocumentDetails::fromJson(
          Json{{"number", "77"},
               {"items", Json::array({Json{{"itemNumber", 1},
                                           {"productCode", "A1"},
                                           {"description", "Leite integral 1 L"},
                                           {"quantity", 12},
                                           {"totalValue", 60.5}}})}});
      auto* dialog = host.window.add(new FiscalDocumentDetailsDialog(
          details, [&host](const QString& text) { host.done << u"copiar "_s + text; }));
      view = dialog->items();
      break;
    }
  }
  host.show();
  return *view;
}

}  // namespace

// A reader reads a grid cell by cell: each named by its field or column, its text as its value
// and through the text interface, and an editable cell's text written through the editable
// text interface into what the cell edits.
TEST(AppGrids, AReaderReadsEachCellItsNameAndTextAndWritesAnEditableOne) {
  const struct {
    const char* name;
    Grid grid;
    int row, column;
    QString cellName, value, description;
    bool editable;
  } cases[] = {
      {"a record's label", Grid::Sped, 0, 0, u"Registro"_s, u"C170"_s, u"Doc 3525 / Item P-0"_s,
       false},
      {"a field that is not to be edited", Grid::Sped, 0, 1, u"Campo REG"_s, u"C170"_s, {}, false},
      {"an overridden field", Grid::Sped, 0, 2, u"Campo NUM_DOC"_s, u"90"_s, {}, true},
      {"a field", Grid::Sped, 1, 3, u"Campo VL_DOC"_s, u"1,00"_s, {}, true},
      {"a tick",
       Grid::FiscalDocuments,
       0,
       int(DocumentColumn::Select),
       u"Selecionar nota NF 77"_s,
       {},
       {},
       false},
      {"a key",
       Grid::FiscalDocuments,
       1,
       int(DocumentColumn::AccessKey),
       u"Chave"_s,
       u"4111"_s,
       {},
       false},
      {"a value",
       Grid::FiscalDocuments,
       0,
       int(DocumentColumn::Value),
       u"Valor"_s,
       u"R$ 1.234,50"_s,
       {},
       false},
      {"a status",
       Grid::FiscalDocuments,
       0,
       int(DocumentColumn::FiscalEntry),
       u"Escrituracao"_s,
       u"Nao lancada"_s,
       {},
       false},
      {"an item's description",
       Grid::DocumentItems,
       0,
       2,
       u"Descricao"_s,
       u"Leite integral 1 L"_s,
       {},
       false},
      {"an item's total", Grid::DocumentItems, 0, 9, u"Total"_s, u"R$ 60,50"_s, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(gridName(c.grid) + ", " + c.name);
    ListHost host;
    QTableView& view = showGrid(host, c.grid);
    QAccessibleTableInterface* table = tableOf(view);
    ASSERT_NE(table, nullptr);
    QAccessibleInterface* cell = table->cellAt(c.row, c.column);
    ASSERT_TRUE(cell && cell->isValid());
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), c.cellName.toStdString());
    EXPECT_EQ(cell->text(QAccessible::Value), c.value);
    EXPECT_EQ(cell->text(QAccessible::Description), c.description);
    EXPECT_FALSE(cell->state().disabled);
    EXPECT_EQ(cell->state().editable, c.editable);
    QAccessibleTextInterface* text = cell->textInterface();
    ASSERT_EQ(text != nullptr, !c.value.isEmpty());
    if (text) {
      EXPECT_EQ(text->characterCount(), c.value.size());
      EXPECT_EQ(text->text(0, text->characterCount()), c.value);
    }
    QAccessibleEditableTextInterface* edit = cell->editableTextInterface();
    ASSERT_EQ(edit != nullptr, c.editable);
    if (!edit) continue;
    // Written as the operator would type it, into the cell's own text.
    edit->replaceText(0, int(c.value.size()), u"12"_s);
    edit->insertText(2, u"3"_s);
    EXPECT_EQ(text->text(0, text->characterCount()), u"123"_s);
    EXPECT_EQ(cell->text(QAccessible::Value), u"123"_s);
    if (c.row == 0) {
      EXPECT_EQ(host.texts[c.column - 1].text->text(), u"123"_s);
    }
  }
}

namespace {

// Where the focus is after a key.
enum class At { Cell, Control, Editor, Before, After };

struct Key {
  Qt::Key key;
  int row = 0, column = 0;
  At at = At::Cell;
  int control = -1;      // the control reached, with At::Control
  QString pressed = {};  // what the key did, as the grid's actions heard it
};

}  // namespace

// Tab and the arrows walk a grid from the keyboard alone, the keys sent where the focus is:
// Tab comes in on a cell, steps through its painted buttons, into and out of a field's editor,
// to the cell beside, and past the row's last cell out of the grid; Shift+Tab walks back and
// out before it; the arrows move between cells and rows; Enter and Space press the button
// reached.
TEST(AppGrids, TabAndTheArrowsWalkARowAndLeaveTheGrid) {
  const int fiscalFiles = int(DocumentColumn::Files);
  const int fiscalManifest = int(DocumentColumn::Manifest);
  const struct {
    Grid grid;
    QList<Key> keys;
  } cases[] = {
      {Grid::Sped,
       {{Qt::Key_Tab, 0, 0},
        {Qt::Key_Tab, 0, 1},
        {Qt::Key_Tab, 0, 2, At::Editor},
        {Qt::Key_Tab, 0, 2, At::Control, 0},
        {Qt::Key_Space, 0, 2, At::Control, 0, u"restaurar C170 NUM_DOC"_s},
        {Qt::Key_Tab, 0, 3, At::Editor},
        {Qt::Key_Tab, 0, 4},
        {Qt::Key_Tab, 0, 4, At::Control, 0},
        {Qt::Key_Return, 0, 4, At::Control, 0, u"restaurar C170"_s},
        {Qt::Key_Tab, 0, 4, At::After},
        {Qt::Key_Backtab, 0, 4},
        {Qt::Key_Down, 1, 4},
        {Qt::Key_Left, 1, 3, At::Editor},
        {Qt::Key_Backtab, 1, 2, At::Editor},
        {Qt::Key_Backtab, 1, 1},
        {Qt::Key_Backtab, 1, 0},
        {Qt::Key_Backtab, 1, 0, At::Before}}},
      {Grid::FiscalDocuments,
       {{Qt::Key_Tab, 0, 0},
        {Qt::Key_Tab, 0, 0, At::Control, 0},
        {Qt::Key_Space, 0, 0, At::Control, 0, u"marcar "_s},
        {Qt::Key_Tab, 0, 1},
        {Qt::Key_Right, 0, 2},
        {Qt::Key_Left, 0, 1},
        {Qt::Key_Down, 1, 1},
        {Qt::Key_Tab, 1, 1, At::Control, 0},
        {Qt::Key_Return, 1, 1, At::Control, 0, u"copiar 78"_s},
        {Qt::Key_Tab, 1, 2},
        {Qt::Key_Backtab, 1, 1},
        // The files' two buttons are out of use without the XML: Tab passes them.
        {Qt::Key_End, 1, fiscalManifest},
        {Qt::Key_Backtab, 1, fiscalFiles},
        {Qt::Key_Tab, 1, fiscalManifest},
        {Qt::Key_Tab, 1, fiscalManifest, At::Control, 0},
        {Qt::Key_Tab, 1, fiscalManifest, At::Control, 1},
        {Qt::Key_Tab, 1, fiscalManifest, At::Control, 2},
        {Qt::Key_Tab, 1, fiscalManifest, At::Control, 3},
        {Qt::Key_Tab, 1, fiscalManifest, At::After},
        {Qt::Key_Backtab, 1, fiscalManifest},
        {Qt::Key_Home, 1, 0},
        {Qt::Key_Backtab, 1, 0, At::Before}}},
      {Grid::DocumentItems,
       {{Qt::Key_Tab, 0, 0},
        {Qt::Key_Tab, 0, 1},
        {Qt::Key_Right, 0, 2},
        {Qt::Key_End, 0, 11},
        {Qt::Key_Tab, 0, 11, At::After},
        {Qt::Key_Backtab, 0, 11},
        {Qt::Key_Backtab, 0, 10}}},
  };
  for (const auto& c : cases) {
    ListHost host;
    QTableView& view = showGrid(host, c.grid);
    // The control before the grid in the focus chain (the dialog's last before its items).
    QWidget* before = view.previousInFocusChain();
    while (!(before->focusPolicy() & Qt::TabFocus) || !before->isVisible())
      before = before->previousInFocusChain();
    before->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < c.keys.size(); ++i) {
      const Key& k = c.keys[i];
      SCOPED_TRACE(gridName(c.grid) + ", key " + std::to_string(i + 1));
      host.done.clear();
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr);
      QTest::keyClick(focused, k.key == Qt::Key_Backtab ? Qt::Key_Tab : k.key,
                      k.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      QWidget* now = QApplication::focusWidget();
      SCOPED_TRACE(std::string("focus on ") + (now ? now->metaObject()->className() : "none") +
                   " " + (now ? now->objectName().toStdString() : ""));
      switch (k.at) {
        case At::Before:
          EXPECT_EQ(now, before);
          break;
        case At::After:
          EXPECT_EQ(now, host.after);
          break;
        case At::Editor:
          EXPECT_EQ(now, view.indexWidget(view.currentIndex()));
          EXPECT_NE(now, &view);
          break;
        case At::Cell:
        case At::Control:
          EXPECT_EQ(now, &view);
          break;
      }
      EXPECT_EQ(view.currentIndex().row(), k.row);
      EXPECT_EQ(view.currentIndex().column(), k.column);
      EXPECT_EQ(ListKeys::focusedControl(view, view.currentIndex()),
                k.at == At::Control ? k.control : -1);
      if (k.pressed.isEmpty()) {
        EXPECT_TRUE(host.done.isEmpty()) << host.done.join(u", "_s).toStdString();
      } else {
        ASSERT_EQ(host.done.size(), 1);
        EXPECT_TRUE(host.done[0].startsWith(k.pressed)) << host.done[0].toStdString();
      }
    }
  }
}

// A cell whose request runs turns its ring as every spinner of the app turns: each grid's frames
// repaint its busy cells alone, and the ring moves.
TEST(AppGrids, ABusyCellsRingTurnsAndOnlyTheBusyCellsRepaint) {
  using Busy = std::pair<QAbstractItemView*, QList<QModelIndex>>;
  const struct {
    const char* name;
    // Builds the grid in the host with some cells busy; gives back its view and those cells.
    std::function<Busy(ListHost&)> build;
  } cases[] = {
      {"the fiscal documents grid",
       [](ListHost& h) -> Busy {
         FiscalDocumentsGrid& grid = h.fiscal();
         const QList<FiscalDocumentItem> documents{fiscalDocument("3525", "77"),
                                                   fiscalDocument("4111", "78")};
         grid.render(documents, 2, {}, SelectAllState::None, {documents[0].selectionKey()},
                     documents[1].selectionKey());
         const FiscalDocumentRows& m = grid.rows();
         return {
             &grid,
             {m.index(0, int(DocumentColumn::Manifest)), m.index(1, int(DocumentColumn::Details))}};
       }},
      {"the pricing grid",
       [](ListHost& h) -> Busy {
         PricingReturnsGrid& grid = h.pricing();
         ListHost::renderPricing(grid, u"Refrigerante"_s, {2});
         return {&grid.view(), {grid.rows().index(1, int(PricingColumn::Action))}};
       }},
      {"the SPED record grid",
       [](ListHost& h) -> Busy {
         SpedRecordGrid& grid = h.sped();
         h.renderSped(grid, u"9"_s, u"P-"_s, true);
         return {&grid.view(), {grid.rows().index(0, 2)}};
       }},
  };
  for (const auto& c : cases) {
    ListHost host;
    delmora::Theme theme = AppDelmoraTheme::forBrightness(delmora::Brightness::Light);
    theme.motion = delmora::Motion::still();
    theme.motion.spinnerTurns = true;
    delmora::ThemeScope::install(host.window.widget, theme);
    const auto [view, cells] = c.build(host);
    host.show();
    ASSERT_TRUE(paintedAfter(host.window.widget)) << c.name;
    QRegion busy;
    for (const QModelIndex& cell : cells) busy += view->visualRect(cell);
    const QRect ring = view->visualRect(cells.first());
    ASSERT_FALSE(ring.isEmpty()) << c.name;
    const QImage before = view->viewport()->grab(ring).toImage();
    PaintLog log(*view->viewport());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.regions.size() >= 3; }, 5000)) << c.name;
    for (const QRegion& painted : std::as_const(log.regions)) {
      const QRect outside = (painted - busy).boundingRect();
      EXPECT_TRUE(outside.isEmpty()) << c.name << ": " << outside.x() << ',' << outside.y() << ' '
                                     << outside.width() << 'x' << outside.height();
    }
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view->viewport()->grab(ring).toImage() != before; }, 5000))
        << c.name;
  }
}
