#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <utility>

#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/features/fiscal_documents/view/fiscal_documents_grid.h"
#include "app/features/fiscal_entry/view/fiscal_entry_documents_card.h"
#include "app/features/pricing/view/pricing_returns_grid.h"
#include "app/features/products/view/product_table.h"
#include "app/features/sped/view/sped_record_grid.h"
#include "app/helpers/text_model.h"
#include "app/widgets/lists/list_keys.h"
#include "tests/gui/column_window.h"
#include "tests/gui/screen_reader.h"
#include "tests/gui/sped_record_fields.h"

// The grids as a screen reader and a keyboard user meet them where the list layer serves them
// all: every control a grid paints is a control a reader presses, a cell's editor is where its
// cell is and has the reader's focus, the reader hears the cell the keys moved to, and the keys
// keep the current cell in sight.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// One grid of each screen in a themed window after a button the focus comes from, three rows
// each; what the grid's actions were asked is kept in `done`.
struct GridHost {
  GridHost() {
    window.add(new QPushButton(u"Antes"_s));
    window.widget.resize(1000, 640);
  }
  void show() {
    window.show();
    QApplication::processEvents();
  }
  // The grid `build` makes, shown.
  using Build = std::function<QAbstractItemView&(GridHost&)>;
  QAbstractItemView& show(const Build& build) {
    QAbstractItemView& view = build(*this);
    show();
    return view;
  }

  PricingReturnsGrid& pricing() {
    PricingGridActions actions;
    actions.row.toggleSelected = [this](qint64 id, bool on) {
      done << (on ? u"marcar "_s : u"desmarcar "_s) + QString::number(id);
    };
    actions.row.approve = [this](PricingPriceReturn p) -> QCoro::Task<> {
      done << u"aprovar "_s + QString::number(p.id);
      co_return;
    };
    auto* grid = window.add(new PricingReturnsGrid(std::move(actions)));
    PricingGridInput input;
    for (int i = 1; i <= 3; ++i) {
      PricingPriceReturn p;
      p.id = i;
      p.productCode = u"P%1"_s.arg(i);
      p.productDescription = u"Refrigerante "_s + QString::number(i);
      p.status = u"awaiting_review"_s;
      input.items.append(p);
    }
    grid->render(input);
    return *grid;
  }

  ProductTable& products() {
    ProductTableActions actions;
    actions.row.toggleSelection = [this](const ProductIntegration& p, bool on) {
      done << (on ? u"marcar "_s : u"desmarcar "_s) + p.code;
    };
    actions.row.setBlocked = [this](const ProductIntegration& p, bool on) {
      done << (on ? u"nao enviar "_s : u"enviar "_s) + p.code;
    };
    auto* table = window.add(new ProductTable(std::move(actions)));
    ProductTableInput input;
    for (int i = 0; i < 3; ++i) {
      ProductIntegration p;
      p.code = QString::number(1000 + i);
      p.description = u"Produto "_s + QString::number(i);
      p.branch = u"Filial Centro"_s;
      p.activeInTrelmo = true;
      input.products.append(p);
    }
    input.totalItems = 3;
    table->render(std::move(input));
    return *table;
  }

  // The products table laid out for a wide screen, where it leaves its branch column out.
  QAbstractItemView& wideProducts() {
    ProductTable& table = products();
    ProductTableInput input;
    for (int row = 0; row < table.rowCount(); ++row)
      input.products.append(table.model().product(row));
    input.screen = QSize(1920, 1080);
    window.widget.resize(1700, 640);
    table.render(std::move(input));
    return table.view();
  }

  FiscalDocumentsGrid& fiscal() {
    FiscalGridActions actions;
    actions.copy = [this](const QString& text) { done << u"copiar "_s + text; };
    auto* grid = window.add(new FiscalDocumentsGrid(std::move(actions)));
    QList<FiscalDocumentItem> documents;
    for (const char* number : {"77", "78", "79"})
      documents.append(FiscalDocumentItem::fromJson(Json{{"branchId", "1"},
                                                         {"branchName", "Filial Centro"},
                                                         {"accessKey", "3525"},
                                                         {"documentModel", "55"},
                                                         {"number", number},
                                                         {"issuerName", "Laticinios"}}));
    grid->render(documents, 1, {}, SelectAllState::None, {}, std::nullopt);
    return *grid;
  }

  // The fiscal entry screen's queue of three documents, a list of tiles.
  QListView& fiscalEntryQueue() {
    FiscalEntryDocumentsCard::Actions actions;
    actions.copy = [this](const QString& value, const QString&) { done << u"copiar "_s + value; };
    auto* card = window.add(new FiscalEntryDocumentsCard(std::move(actions)));
    card->setMinimumHeight(500);
    FiscalEntryDocumentsCard::Input input;
    for (const qint64 id : {12344, 12345, 12346}) {
      FiscalEntryDocument document;
      document.id = id;
      document.branchId = u"1"_s;
      document.branchName = u"Delmora Centro"_s;
      document.supplierName = u"Fornecedor Alfa"_s;
      document.workflowStatus = u"waiting_product_link"_s;
      document.series = u"1"_s;
      document.number = QString::number(id);
      input.documents.append(document);
    }
    input.version = 1;
    card->render(input);
    return card->list();
  }

  // `records` records (three unless told) of a label, a field not to be edited, an overridden one
  // and a plain one.
  SpedRecordGrid& sped(int records = 3) {
    SpedRecordGridActions actions;
    actions.rollbackField = [this](const SpedRecord&, const QString& name) {
      done << u"restaurar "_s + name;
    };
    actions.rollbackRecord = [this](const SpedRecord& r) { done << u"restaurar "_s + r.code; };
    auto* grid = window.add(new SpedRecordGrid(std::move(actions)));
    SpedGridRows rows;
    for (int r = 0; r < records; ++r) {
      SpedRecord record;
      record.code = u"0000"_s;
      record.name = u"Abertura"_s;
      record.fields = {spedRecordField(u"REG"_s, u"0000"_s, false, false),
                       spedRecordField(u"NOME"_s, u"Tolvara Comercio"_s, true),
                       spedRecordField(u"CNPJ"_s, u"12345678000195"_s)};
      QList<SpedGridCell> cells;
      for (const SpedRecordField& f : record.fields)
        cells.append({new TextModel(f.value, &window.widget), false});
      rows.records.append(record);
      rows.cells.append(cells);
    }
    grid->render(std::move(rows));
    return *grid;
  }

  ColumnWindow window;
  QStringList done;
};

QAccessibleTableInterface* tableOf(QAbstractItemView& view) {
  return QAccessible::queryAccessibleInterface(&view)->tableInterface();
}

// The cell of the model's `column`, where the table offers it among the columns shown.
QAccessibleInterface* cellAt(QAbstractItemView& view, int row, int column) {
  return tableOf(view)->cellAt(row, int(shownColumns(view).indexOf(column)));
}

// The number of the first child of `cell` whose name starts with `name`; -1 for an empty
// `name` (the cell itself) or none so named.
int controlNamed(QAccessibleInterface& cell, const QString& name) {
  for (int i = 0; !name.isEmpty() && i < cell.childCount(); ++i)
    if (cell.child(i)->text(QAccessible::Name).startsWith(name)) return i;
  return -1;
}

QAccessibleInterface* childNamed(QAccessibleInterface& parent, const QString& name) {
  for (int i = 0; i < parent.childCount(); ++i)
    if (QAccessibleInterface* child = parent.child(i);
        child && child->text(QAccessible::Name) == name)
      return child;
  return nullptr;
}

// What a grid's view told a reader of the cells it made current, selected or left: each telling
// with the node it named, beside the cell it was about, which the view's selection model gives
// once its signal has reached the view. One at a time: Qt takes one plain function as its
// handler.
class GridTellings final {
 public:
  struct Told {
    QAccessible::Event type;
    QAccessibleInterface* named;  // what the telling resolved to, none when nothing
    QPersistentModelIndex about;
  };

  explicit GridTellings(QAbstractItemView& view) : m_view(view) {
    s_current = this;
    m_previous = QAccessible::installUpdateHandler(&heard);
    // Connected after the view's own: the view has told of the change by then.
    QItemSelectionModel* selection = view.selectionModel();
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, &m_guard,
                     [this](const QItemSelection& selected, const QItemSelection& deselected) {
                       pair(QAccessible::SelectionAdd, selected.indexes().value(0));
                       pair(QAccessible::SelectionRemove, deselected.indexes().value(0));
                     });
    QObject::connect(selection, &QItemSelectionModel::currentChanged, &m_guard,
                     [this](const QModelIndex& current) { pair(QAccessible::Focus, current); });
  }
  ~GridTellings() {
    QAccessible::installUpdateHandler(m_previous);
    s_current = nullptr;
  }
  Q_DISABLE_COPY_MOVE(GridTellings)

  const QList<Told>& told() const { return m_told; }

 private:
  static void heard(QAccessibleEvent* event) {
    GridTellings* self = s_current;
    if (!self || event->object() != &self->m_view || event->child() < 0) return;
    const QAccessible::Event type = event->type();
    if (type == QAccessible::SelectionAdd || type == QAccessible::SelectionRemove ||
        type == QAccessible::Focus)
      self->m_told.append({type, event->accessibleInterface(), {}});
  }
  void pair(QAccessible::Event type, const QModelIndex& about) {
    for (Told& told : m_told)
      if (told.type == type && !told.about.isValid()) told.about = about;
  }

  inline static GridTellings* s_current = nullptr;
  ScreenReaderOn m_on;
  QAbstractItemView& m_view;
  QAccessible::UpdateHandler m_previous = nullptr;
  QObject m_guard;
  QList<Told> m_told;
};

}  // namespace

// A control a grid paints in a cell is a child of that cell, a button or a check box named as its
// tooltip says, whose first action does what a click on it does (the second takes the keys to
// it); and the click lands where the reader is told the control stands.
TEST(GridReaders, EveryPaintedControlIsAChildOfItsCellThatAReaderPressesAsAClickDoes) {
  const struct {
    const char* name;
    GridHost::Build build;
    int row, column;
    QString control;
    QAccessible::Role role;
    QString done;
  } cases[] = {
      {"the pricing approval", [](GridHost& h) -> QAbstractItemView& { return h.pricing().view(); },
       1, int(PricingColumn::Action), u"Aprovar preco"_s, QAccessible::Button, u"aprovar 2"_s},
      {"the pricing tick box", [](GridHost& h) -> QAbstractItemView& { return h.pricing().view(); },
       0, int(PricingColumn::Select), u"Selecionar Refrigerante 1"_s, QAccessible::CheckBox,
       u"marcar 1"_s},
      {"the products do-not-send control",
       [](GridHost& h) -> QAbstractItemView& { return h.products().view(); }, 2,
       int(ProductColumn::Blocked), u"Nao enviar Produto 2"_s, QAccessible::CheckBox,
       u"nao enviar 1002"_s},
      {"the products tick box",
       [](GridHost& h) -> QAbstractItemView& { return h.products().view(); }, 0,
       int(ProductColumn::Check), u"Selecionar Produto 0"_s, QAccessible::CheckBox,
       u"marcar 1000"_s},
      {"a fiscal document's copy button",
       [](GridHost& h) -> QAbstractItemView& { return h.fiscal(); }, 1, int(DocumentColumn::Note),
       u"Copiar numero da nota"_s, QAccessible::Button, u"copiar 78"_s},
      {"a SPED field's restore button",
       [](GridHost& h) -> QAbstractItemView& { return h.sped().view(); }, 2, 2,
       u"Restaurar valor original: <b>antes</b>"_s, QAccessible::Button, u"restaurar NOME"_s},
      {"a SPED record's restore button",
       [](GridHost& h) -> QAbstractItemView& { return h.sped().view(); }, 0, 4,
       u"Restaurar todos os campos alterados deste registro."_s, QAccessible::Button,
       u"restaurar 0000"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenReaderOn reader;
    GridHost host;
    QAbstractItemView& view = host.show(c.build);
    QAccessibleInterface* cell = cellAt(view, c.row, c.column);
    ASSERT_NE(cell, nullptr);
    QAccessibleInterface* control = childNamed(*cell, c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->role(), c.role);
    EXPECT_EQ(control->parent(), cell);
    EXPECT_FALSE(control->state().disabled);
    QAccessibleActionInterface* actions = control->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QString press = c.role == QAccessible::CheckBox
                              ? QAccessibleActionInterface::toggleAction()
                              : QAccessibleActionInterface::pressAction();
    ASSERT_EQ(actions->actionNames(),
              (QStringList{press, QAccessibleActionInterface::setFocusAction()}));
    actions->doAction(press);
    EXPECT_EQ(host.done, QStringList{c.done});

    host.done.clear();
    const QPoint at = view.viewport()->mapFromGlobal(control->rect().center());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(host.done, QStringList{c.done});
  }
}

// While an approval runs its button reads as out of use and takes no press.
TEST(GridReaders, AnApprovalThatRunsIsADisabledButton) {
  ScreenReaderOn reader;
  GridHost host;
  PricingReturnsGrid& grid = host.pricing();
  host.show();
  PricingGridInput input;
  for (int row = 0; row < grid.rowCount(); ++row) input.items.append(grid.model().price(row));
  input.approvingIds = {2};
  grid.render(input);
  QAccessibleInterface* cell = cellAt(grid.view(), 1, int(PricingColumn::Action));
  ASSERT_NE(cell, nullptr);
  QAccessibleInterface* button = childNamed(*cell, u"Aprovando preco"_s);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->state().disabled);
  EXPECT_TRUE(button->actionInterface()->actionNames().isEmpty());
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(host.done.isEmpty());
}

// However a field cell's editor opens, it stands where its cell is for a reader: the cell's first
// child, named by the field, with the keyboard focus and Focus events telling of it, the cell or
// the grid and none other, its text the one typed, and what the reader writes typed into it.
TEST(GridReaders, AFieldsEditorIsTheFocusedChildOfItsCellNamedByItsField) {
  const struct {
    const char* name;
    int from;  // the column current before
    QList<Qt::Key> keys;
  } ways[] = {
      {"an arrow onto the cell", 1, {Qt::Key_Right}},
      {"Tab onto the cell", 1, {Qt::Key_Tab}},
      {"typing into the cell after Escape closed its editor", 2, {Qt::Key_Escape, Qt::Key_A}},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    GridHost host;
    QTableView& view = host.sped().view();
    host.show();
    ScreenReader reader;
    view.setFocus();
    view.setCurrentIndex(view.model()->index(0, way.from));
    QApplication::processEvents();
    const qsizetype heardBefore = reader.focused().size();
    for (const Qt::Key key : way.keys) {
      QTest::keyClick(QApplication::focusWidget(), key);
      QApplication::processEvents();
    }
    const QModelIndex field = view.model()->index(0, 2);
    ASSERT_EQ(view.currentIndex(), field);
    auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(field));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());

    QAccessibleInterface* cell = cellAt(view, 0, 2);
    QAccessibleInterface* opened = QAccessible::queryAccessibleInterface(editor);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->role(), QAccessible::EditableText);
    EXPECT_EQ(opened->text(QAccessible::Name), u"Campo NOME"_s);
    EXPECT_EQ(opened->text(QAccessible::Value), editor->text());
    EXPECT_TRUE(opened->state().focused);
    EXPECT_TRUE(opened->state().editable);
    EXPECT_FALSE(cell->state().focused);
    EXPECT_EQ(opened->parent(), cell);
    // The editor first, then the field's restore button.
    ASSERT_EQ(cell->childCount(), 2);
    EXPECT_EQ(cell->child(0), opened);
    EXPECT_EQ(cell->indexOfChild(opened), 0);
    EXPECT_EQ(cell->child(1)->role(), QAccessible::Button);
    EXPECT_EQ(cell->indexOfChild(cell->child(1)), 1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&view)->focusChild(), opened);
    EXPECT_EQ(reader.lastFocused(), opened);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&view);
    for (QAccessibleInterface* heard : reader.focused().mid(heardBefore))
      EXPECT_TRUE(heard == opened || heard == cell || heard == grid) << heard;

    QAccessibleEditableTextInterface* write = opened->editableTextInterface();
    ASSERT_NE(write, nullptr);
    const QString typed = editor->text();
    write->insertText(0, u"X"_s);
    EXPECT_EQ(editor->text(), u"X"_s + typed);
    EXPECT_EQ(opened->textInterface()->text(0, 1), u"X"_s);
    EXPECT_EQ(opened->textInterface()->cursorPosition(), 1);
  }
}

// Whatever cell the keys reach, every Focus event a reader hears names it, none another cell on
// the way: the cell the keys moved to, or the control they reached in it, among the columns the
// table shows.
TEST(GridReaders, AReaderHearsTheCellTheKeysMovedTo) {
  const struct {
    const char* name;
    GridHost::Build build;
    QList<Qt::Key> keys;
    int hidden = 0;  // the model's columns the table leaves out
  } cases[] = {
      {"the pricing grid",
       [](GridHost& h) -> QAbstractItemView& { return h.pricing().view(); },
       {Qt::Key_Right, Qt::Key_Down, Qt::Key_End, Qt::Key_Tab, Qt::Key_Home, Qt::Key_Up}},
      {"the products table without its branch column",
       [](GridHost& h) -> QAbstractItemView& { return h.wideProducts(); },
       {Qt::Key_Down, Qt::Key_End, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up},
       1},
      {"the fiscal documents grid",
       [](GridHost& h) -> QAbstractItemView& { return h.fiscal(); },
       {Qt::Key_Right, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Down}},
      {"the SPED record grid's fixed cells",
       [](GridHost& h) -> QAbstractItemView& { return h.sped().view(); },
       {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridHost host;
    QAbstractItemView& view = host.show(c.build);
    ScreenReader reader;
    ASSERT_EQ(tableOf(view)->columnCount(), view.model()->columnCount() - c.hidden);
    view.setFocus();
    view.setCurrentIndex(view.model()->index(0, 0));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    for (int i = 0; i < c.keys.size(); ++i) {
      SCOPED_TRACE("key " + std::to_string(i + 1));
      const qsizetype before = reader.focused().size();
      QTest::keyClick(&view, c.keys[i]);
      ASSERT_TRUE(view.hasFocus());
      const QModelIndex current = view.currentIndex();
      QAccessibleInterface* told = reader.lastFocused();
      ASSERT_NE(told, nullptr);
      EXPECT_EQ(told, list->focusChild());
      const int control = ListKeys::focusedControl(view, current);
      QAccessibleInterface* cell = control >= 0 ? told->parent() : told;
      ASSERT_NE(cell, nullptr);
      ASSERT_NE(cell->tableCellInterface(), nullptr);
      EXPECT_EQ(cell->tableCellInterface()->rowIndex(), current.row());
      EXPECT_EQ(cell->tableCellInterface()->columnIndex(),
                shownColumns(view).indexOf(current.column()));
      EXPECT_TRUE(told->state().focused);
      for (QAccessibleInterface* heard : reader.focused().mid(before))
        EXPECT_TRUE(heard == told || heard == cell) << heard;
    }
  }
}

namespace {

// The node a telling named is the cell it was about, or a control or editor in that cell.
void expectNamesItsCell(QAbstractItemView& view, const GridTellings::Told& told) {
  const char* what = told.type == QAccessible::Focus          ? "made current"
                     : told.type == QAccessible::SelectionAdd ? "selected"
                                                              : "left";
  SCOPED_TRACE(std::string(what) + " row " + std::to_string(told.about.row()) + ", column " +
               std::to_string(told.about.column()));
  ASSERT_TRUE(told.about.isValid());
  ASSERT_NE(told.named, nullptr);
  ASSERT_NE(told.named, QAccessible::queryAccessibleInterface(&view))
      << "the child number reached no child of the table";
  QAccessibleInterface* cell = told.named->tableCellInterface() ? told.named : told.named->parent();
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->tableCellInterface(), nullptr)
      << told.named->text(QAccessible::Name).toStdString();
  EXPECT_EQ(cell->tableCellInterface()->rowIndex(), told.about.row());
  EXPECT_EQ(cell->tableCellInterface()->columnIndex(),
            shownColumns(view).indexOf(told.about.column()));
}

}  // namespace

// Every cell a grid's view tells a reader it made current, selected or left, by the keys, a click
// or selecting all, is the cell it names: the child number the view gives, counted its own way
// (a row and a column of headers before the cells, hidden columns counted), reaches that cell
// among the table's children, in a grid of one row as in one of several.
TEST(GridReaders, EveryCellAGridTellsOfIsTheCellItNames) {
  const struct {
    const char* name;
    GridHost::Build build;
    QList<QKeyCombination> keys;
  } cases[] = {
      {"the pricing grid",
       [](GridHost& h) -> QAbstractItemView& { return h.pricing().view(); },
       {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::ControlModifier | Qt::Key_A}},
      {"the products table without its branch column",
       [](GridHost& h) -> QAbstractItemView& { return h.wideProducts(); },
       {Qt::Key_Down, Qt::Key_End, Qt::Key_Up}},
      {"the fiscal documents grid",
       [](GridHost& h) -> QAbstractItemView& { return h.fiscal(); },
       {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down}},
      {"a SPED record grid of one record",
       [](GridHost& h) -> QAbstractItemView& { return h.sped(1).view(); },
       {Qt::Key_Right, Qt::Key_Escape, Qt::Key_Right, Qt::Key_Escape, Qt::Key_Left}},
      {"a SPED record grid of three records",
       [](GridHost& h) -> QAbstractItemView& { return h.sped().view(); },
       {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Escape, Qt::Key_Up}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridHost host;
    QAbstractItemView& view = host.show(c.build);
    GridTellings tellings(view);
    view.setFocus();
    view.setCurrentIndex(view.model()->index(0, 0));
    for (const QKeyCombination key : c.keys) {
      QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
      QApplication::processEvents();
    }
    // A click on the last row's first cell shown makes it current before it selects it.
    const QModelIndex clicked =
        view.model()->index(view.model()->rowCount() - 1, shownColumns(view).first());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(clicked).center());
    QApplication::processEvents();

    ASSERT_GE(tellings.told().size(), c.keys.size());
    for (const GridTellings::Told& told : tellings.told()) expectNamesItsCell(view, told);
  }
}

// A reader's focus request on a row, a cell or a control a list paints in it puts the keys there
// as the keys would have gone: the cell current, the list focused, the control reached where one
// is asked for, the reader told so; the key pressed next acts there.
TEST(GridReaders, AReadersFocusRequestPutsTheKeysOnTheCellOrTheControlAsked) {
  const struct {
    const char* name;
    GridHost::Build build;
    int row, column;
    QString control;  // the start of its name; none for the cell itself
    Qt::Key key;
    QString done;
  } cases[] = {
      {"a pricing row's cell",
       [](GridHost& h) -> QAbstractItemView& { return h.pricing().view(); },
       1,
       int(PricingColumn::Product),
       {},
       Qt::Key_Space,
       u"marcar 2"_s},
      {"a pricing row's approval",
       [](GridHost& h) -> QAbstractItemView& { return h.pricing().view(); }, 2,
       int(PricingColumn::Action), u"Aprovar"_s, Qt::Key_Return, u"aprovar 3"_s},
      {"a fiscal document's copy button",
       [](GridHost& h) -> QAbstractItemView& { return h.fiscal(); }, 1, int(DocumentColumn::Note),
       u"Copiar numero"_s, Qt::Key_Return, u"copiar 78"_s},
      {"a queued document's tile",
       [](GridHost& h) -> QAbstractItemView& { return h.fiscalEntryQueue(); },
       1,
       0,
       {},
       Qt::Key_Tab,
       {}},
      {"a queued document's copy button",
       [](GridHost& h) -> QAbstractItemView& { return h.fiscalEntryQueue(); }, 1, 0,
       u"Copiar Numero"_s, Qt::Key_Space, u"copiar 12345"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridHost host;
    QAbstractItemView& view = host.show(c.build);
    ScreenReader reader;
    QWidget* before = view.window()->findChild<QPushButton*>();
    before->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(before->hasFocus());
    QAccessibleInterface* cell = cellAt(view, c.row, c.column);
    ASSERT_NE(cell, nullptr);
    const int control = controlNamed(*cell, c.control);
    QAccessibleInterface* target = control < 0 ? cell : cell->child(control);
    ASSERT_EQ(control < 0, c.control.isEmpty()) << "no control named " << c.control.toStdString();
    // A control is asked for once its cell is current too, the keys moving inside the cell.
    const QList<std::pair<QAccessibleInterface*, int>> requests =
        control < 0 ? QList<std::pair<QAccessibleInterface*, int>>{{cell, -1}}
                    : QList<std::pair<QAccessibleInterface*, int>>{
                          {target, control}, {cell, -1}, {target, control}};
    for (const auto& [asked, reached] : requests) {
      QAccessibleActionInterface* actions = asked->actionInterface();
      ASSERT_NE(actions, nullptr);
      ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
      actions->doAction(QAccessibleActionInterface::setFocusAction());
      ASSERT_TRUE(view.hasFocus());
      EXPECT_EQ(view.currentIndex(), view.model()->index(c.row, c.column));
      EXPECT_EQ(ListKeys::focusedControl(view, view.currentIndex()), reached);
      EXPECT_TRUE(asked->state().focused);
      ASSERT_TRUE(QTest::qWaitFor([&] { return reader.lastFocused() == asked; }))
          << (reader.lastFocused() ? reader.lastFocused()->text(QAccessible::Name).toStdString()
                                   : "nothing");
    }
    QTest::keyClick(&view, c.key);
    EXPECT_EQ(host.done, c.done.isEmpty() ? QStringList() : QStringList{c.done});
    if (c.key == Qt::Key_Tab) {
      // Tab from the tile itself reaches its first control.
      EXPECT_EQ(ListKeys::focusedControl(view, view.currentIndex()), 0);
    }
  }
}

// The keys keep the current cell in sight sideways: one a key leaves where it is (Home or Left on
// a row's first cell of a grid scrolled away from it) and one whose control Tab reaches come back
// into view.
TEST(GridReaders, TheKeysBringTheCurrentCellBackIntoViewSideways) {
  const struct {
    const char* name;
    Qt::Key key;
    int column;  // the cell the key finds current, and leaves current
  } cases[] = {
      {"Home on the first cell", Qt::Key_Home, 0},
      {"Left on the first cell", Qt::Key_Left, 0},
      {"Tab onto the tick box of the first cell", Qt::Key_Tab, 0},
      {"Down on the first cell", Qt::Key_Down, 0},
      {"Tab onto the approval button of the last cell", Qt::Key_Tab, int(PricingColumn::Action)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridHost host;
    PricingReturnsGrid& grid = host.pricing();
    host.show();
    QTableView& view = grid.view();
    ASSERT_GT(grid.horizontalBar().maximum(), 300);
    view.setFocus();
    view.setCurrentIndex(grid.model().index(0, c.column));
    // The bar moved away from the cell, as a pointer or a reader moves it.
    grid.horizontalBar().setValue(c.column == 0 ? grid.horizontalBar().maximum() : 0);
    ASSERT_FALSE(view.viewport()->rect().contains(view.visualRect(view.currentIndex())));
    QTest::keyClick(&view, c.key);
    EXPECT_EQ(view.currentIndex().column(), c.column);
    EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(view.currentIndex())));
  }
}

// When a grid takes the focus back, from the control before it or from a cell's editor that
// Escape closed, the last Focus event a reader hears names the grid's current cell, not the grid
// alone.
TEST(GridReaders, AGridTakingTheFocusBackTellsItsCurrentCell) {
  const struct {
    const char* name;
    GridHost::Build build;
    QModelIndex (*current)(QAbstractItemView&);
    std::function<void(QAbstractItemView&)> come;
  } cases[] = {
      {"Tab from the button before the pricing grid",
       [](GridHost& h) -> QAbstractItemView& { return h.pricing().view(); },
       [](QAbstractItemView& v) { return v.model()->index(1, 1); },
       [](QAbstractItemView& view) {
         QWidget* before = view.window()->findChild<QPushButton*>();
         before->setFocus(Qt::TabFocusReason);
         QTest::keyClick(before, Qt::Key_Tab);
       }},
      {"Escape from the editor of a SPED field",
       [](GridHost& h) -> QAbstractItemView& { return h.sped().view(); },
       [](QAbstractItemView& v) { return v.model()->index(1, 2); },
       [](QAbstractItemView&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridHost host;
    QAbstractItemView& view = host.show(c.build);
    ScreenReader reader;
    view.setFocus();
    view.setCurrentIndex(c.current(view));
    c.come(view);
    QApplication::processEvents();
    ASSERT_TRUE(view.hasFocus());
    QAccessibleInterface* cell =
        cellAt(view, view.currentIndex().row(), view.currentIndex().column());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(reader.lastFocused(), cell);
    EXPECT_TRUE(cell->state().focused);
  }
}

// The arrows move from cell to cell and stop at a row's ends, and a cell they come back to is
// reached as itself, whatever control of it Tab had reached before; Tab or Shift+Tab out of a
// grid and back re-enters at the cell it left. The reader hears where the keys are.
TEST(GridReaders, TheKeysComeBackToACellAsItselfAndReenterAGridWhereTheyLeftIt) {
  const auto pricing = [](GridHost& h) -> QAbstractItemView& { return h.pricing().view(); };
  const int select = int(PricingColumn::Select), product = int(PricingColumn::Product),
            status = int(PricingColumn::Status), action = int(PricingColumn::Action);
  const struct {
    const char* name;
    GridHost::Build build;
    int row, column;  // where the keys start, on the cell itself
    QList<Qt::Key> keys;
    int endColumn;
    QString control;  // the start of the name of the control reached at the end; none for the cell
  } cases[] = {
      {"Right past the last cell stops there",
       pricing,
       0,
       status,
       {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right},
       action,
       {}},
      {"Right past the last cell on its button stays on it",
       pricing,
       0,
       action,
       {Qt::Key_Tab, Qt::Key_Right},
       action,
       u"Aprovar"_s},
      {"Left from the first data column reaches the tick box's cell",
       pricing,
       0,
       product,
       {Qt::Key_Left, Qt::Key_Left},
       select,
       {}},
      {"Right off the tick box and Left back",
       pricing,
       0,
       select,
       {Qt::Key_Tab, Qt::Key_Right, Qt::Key_Left},
       select,
       {}},
      {"Left off the approval button and Right back",
       pricing,
       0,
       action,
       {Qt::Key_Tab, Qt::Key_Left, Qt::Key_Right},
       action,
       {}},
      {"Down off the tick box and Up back",
       pricing,
       0,
       select,
       {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Up},
       select,
       {}},
      {"Left off a document's copy button and Right back",
       [](GridHost& h) -> QAbstractItemView& { return h.fiscal(); },
       0,
       int(DocumentColumn::Note),
       {Qt::Key_Tab, Qt::Key_Left, Qt::Key_Right},
       int(DocumentColumn::Note),
       {}},
      {"Tab out past the row's end and Shift+Tab back",
       pricing,
       1,
       status,
       {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab},
       action,
       {}},
      {"Shift+Tab out past the row's start and Tab back",
       pricing,
       1,
       product,
       {Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Tab},
       select,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridHost host;
    QAbstractItemView& view = host.show(c.build);
    ScreenReader reader;
    view.setFocus(Qt::TabFocusReason);
    view.setCurrentIndex(view.model()->index(c.row, c.column));
    for (const Qt::Key key : c.keys)
      QTest::keyClick(QApplication::focusWidget(), key,
                      key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_TRUE(view.hasFocus());
    const QModelIndex end = view.model()->index(c.row, c.endColumn);
    EXPECT_EQ(view.currentIndex(), end);
    QAccessibleInterface* cell = cellAt(view, c.row, c.endColumn);
    ASSERT_NE(cell, nullptr);
    const int control = controlNamed(*cell, c.control);
    QAccessibleInterface* reached = control < 0 ? cell : cell->child(control);
    ASSERT_EQ(control < 0, c.control.isEmpty()) << "no control named " << c.control.toStdString();
    EXPECT_EQ(ListKeys::focusedControl(view, end), control);
    // A grid taking the focus back tells its current cell once the focus has settled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.lastFocused() == reached; }))
        << (reader.lastFocused() ? reader.lastFocused()->text(QAccessible::Name).toStdString()
                                 : "nothing");
  }
}
