#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "app/theme/delmora_theme.h"
#include "app/widgets/lists/list_delegate.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/lists/list_view_setup.h"
#include "app/widgets/lists/row_hover.h"
#include "app/widgets/lists/tick_all_header.h"
#include "app/widgets/lists/toggle_delegates.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/screen_reader.h"
#include "tests/gui/wcag_contrast.h"

// The shared list pieces over a plain model: a tick column, two texts, the keys and clicks a
// list answers, the tick-all header, the tick box's painting and what a screen reader finds.

using namespace Qt::StringLiterals;

namespace {

RowLook plainRow(const QModelIndex&, const RowState& state, const QWidget*) {
  return {state.hovered ? Qt::lightGray : Qt::white, Qt::gray, Qt::BottomEdge, 1};
}

TextLook plainText(const QModelIndex&, const QWidget* w) {
  return {w->font(), Qt::black};
}

// Four rows of a tick and two texts; the third row's tick is not to be used.
struct ListWindow {
  ListWindow() {
    delmora::Theme theme = AppDelmoraTheme::forBrightness(delmora::Brightness::Light);
    delmora::ThemeScope::install(window, theme);
    model.setHorizontalHeaderLabels({QString(), u"Nome"_s, u"Codigo"_s});
    for (int row = 0; row < 4; ++row) {
      auto* tick = new QStandardItem;
      tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                     (row == 2 ? Qt::NoItemFlags : Qt::ItemIsUserCheckable));
      tick->setData(Qt::Unchecked, Qt::CheckStateRole);
      auto* name = new QStandardItem(u"Nome <b>%1</b>"_s.arg(row));
      auto* code = new QStandardItem(u"C%1\nlinha"_s.arg(row));
      for (QStandardItem* item : {name, code})
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      model.appendRow({tick, name, code});
    }
    auto* layout = new QVBoxLayout(&window);
    view = new QTableView;
    header = new TickAllHeader(
        [](const QWidget* w) {
          return TickAllHeader::Look{{w->font(), Qt::black}, Qt::white, Qt::gray};
        },
        0);
    view->setHorizontalHeader(header);
    view->setModel(&model);
    setUpList(*view);
    setUpFixedRowGrid(*view, 30);
    view->setColumnWidth(0, 40);
    view->setColumnWidth(1, 200);
    view->setColumnWidth(2, 200);
    auto* tick = new CheckDelegate(plainRow, view, {true, 0});
    auto* text = new TextDelegate(plainRow, plainText, view);
    for (ListDelegate* delegate :
         {static_cast<ListDelegate*>(tick), static_cast<ListDelegate*>(text)})
      delegate->opened = [this](const QModelIndex& index) { opened.append(index.row()); };
    view->setItemDelegateForColumn(0, tick);
    view->setItemDelegate(text);
    new ListKeys(*view, 0, [this](const QModelIndex& index) { opened.append(index.row()); });
    QObject::connect(header, &TickAllHeader::toggled, [this](bool on) { headerAsked.append(on); });
    layout->addWidget(view);
    window.resize(600, 300);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  bool ticked(int row) const { return model.item(row, 0)->checkState() == Qt::Checked; }
  QPoint centreOf(int row, int column) const {
    return view->visualRect(model.index(row, column)).center();
  }
  QWidget window;
  QStandardItemModel model, other;
  QTableView* view;
  TickAllHeader* header;
  QList<int> opened;
  QList<bool> headerAsked;
};

}  // namespace

TEST(ListLayer, KeysAndClicksActOnTheRowTheyReach) {
  const struct {
    const char* name;
    std::function<void(ListWindow&)> act;
    QList<bool> ticks;  // of the four rows after
    QList<int> opened;
    int current;
  } cases[] = {
      {"Space ticks the current row",
       [](ListWindow& w) { QTest::keyClick(w.view, Qt::Key_Space); },
       {false, true, false, false},
       {},
       1},
      {"Space twice clears it again",
       [](ListWindow& w) {
         QTest::keyClick(w.view, Qt::Key_Space);
         QTest::keyClick(w.view, Qt::Key_Space);
       },
       {false, false, false, false},
       {},
       1},
      {"the arrow moves the current row, Space ticks there",
       [](ListWindow& w) {
         QTest::keyClick(w.view, Qt::Key_Down);
         QTest::keyClick(w.view, Qt::Key_Down);
         QTest::keyClick(w.view, Qt::Key_Space);
       },
       {false, false, false, true},
       {},
       3},
      {"Space leaves a tick that is not to be used",
       [](ListWindow& w) {
         QTest::keyClick(w.view, Qt::Key_Down);
         QTest::keyClick(w.view, Qt::Key_Space);
       },
       {false, false, false, false},
       {},
       2},
      {"Enter opens the current row",
       [](ListWindow& w) { QTest::keyClick(w.view, Qt::Key_Return); },
       {false, false, false, false},
       {1},
       1},
      {"a click on the tick box ticks without opening",
       [](ListWindow& w) {
         QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.centreOf(3, 0));
       },
       {false, false, false, true},
       {},
       1},
      {"a click on the text opens the row and makes it current",
       [](ListWindow& w) {
         QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.centreOf(0, 1));
       },
       {false, false, false, false},
       {0},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListWindow w;
    w.view->setFocus();
    w.view->setCurrentIndex(w.model.index(1, 1));
    c.act(w);
    QList<bool> ticks;
    for (int row = 0; row < 4; ++row) ticks.append(w.ticked(row));
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(w.opened, c.opened);
    EXPECT_EQ(w.view->currentIndex().row(), c.current);
  }
}

TEST(ListLayer, CtrlCCopiesTheSelectedRowsAsTheyAreTyped) {
  ListWindow w;
  w.view->setFocus();
  QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.centreOf(0, 1));
  QTest::mouseClick(w.view->viewport(), Qt::LeftButton, Qt::ControlModifier, w.centreOf(3, 2));
  QTest::keyClick(w.view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            u"Nome <b>0</b>\tC0 linha\nNome <b>3</b>\tC3 linha"_s);
}

TEST(ListLayer, TheHeaderAsksForTheOppositeTickOnlyWhileUsable) {
  ListWindow w;
  QTest::mouseClick(w.header->viewport(), Qt::LeftButton, {}, w.header->tickRect().center());
  w.header->setTickState(true, true);
  QTest::mouseClick(w.header->viewport(), Qt::LeftButton, {}, w.header->tickRect().center());
  w.header->setTickState(false, false);
  QTest::mouseClick(w.header->viewport(), Qt::LeftButton, {}, w.header->tickRect().center());
  // A click beside the box asks nothing.
  w.header->setTickState(false, true);
  QTest::mouseClick(w.header->viewport(), Qt::LeftButton, {}, QPoint(300, w.header->height() / 2));
  // Partly ticked (some rows), a click clears them.
  w.header->setTickState(Qt::PartiallyChecked, true);
  QTest::mouseClick(w.header->viewport(), Qt::LeftButton, {}, w.header->tickRect().center());
  EXPECT_EQ(w.headerAsked, (QList<bool>{true, false, false}));
}

TEST(ListLayer, CtrlCCopiesOnlyTheSelectedCellsOfAGridOfCells) {
  ListWindow w;
  w.view->setSelectionBehavior(QAbstractItemView::SelectItems);
  w.view->setFocus();
  QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.centreOf(0, 1));
  QTest::mouseClick(w.view->viewport(), Qt::LeftButton, Qt::ControlModifier, w.centreOf(3, 2));
  QTest::mouseClick(w.view->viewport(), Qt::LeftButton, Qt::ControlModifier, w.centreOf(3, 1));
  EXPECT_EQ(selectedRowsText(*w.view), u"Nome <b>0</b>\nNome <b>3</b>\tC3 linha"_s);
}

// The mark of a ticked box against the box, and the box against the card it stands on, in both
// themes and in every state the lists draw.
TEST(ListLayer, ATickedBoxReadsInBothThemes) {
  for (const auto brightness : {delmora::Brightness::Light, delmora::Brightness::Dark}) {
    for (const Qt::CheckState state : {Qt::Checked, Qt::PartiallyChecked}) {
      SCOPED_TRACE(testing::Message()
                   << "dark " << (brightness == delmora::Brightness::Dark) << " state " << state);
      QWidget host;
      delmora::ThemeScope::install(host, AppDelmoraTheme::forBrightness(brightness));
      const QColor card = paletteAt(&host).card;
      QImage image(40, 40, QImage::Format_ARGB32);
      image.fill(card);
      const QRect box = tickBoxRect(QRect(0, 0, 40, 40), &host, true);
      {
        QPainter painter(&image);
        paintTickBox(painter, box, state, true, &host);
      }
      const QColor fill = image.pixelColor(box.left() + 2, box.top() + 2);
      double mark = 1;
      for (int y = box.top() + 2; y < box.bottom() - 1; ++y)
        for (int x = box.left() + 2; x < box.right() - 1; ++x)
          mark = std::max(mark, wcag::contrast(image.pixelColor(x, y), fill));
      EXPECT_GE(mark, 4.5);
      EXPECT_GE(wcag::contrast(fill, card), 3.0);
    }
  }
}

TEST(ListLayer, AScreenReaderFindsTheControlsPaintedInTheCells) {
  ListWindow w;
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.view);
  ASSERT_NE(list, nullptr);
  QAccessibleTableInterface* table = list->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 4);
  EXPECT_EQ(table->columnDescription(1), u"Nome"_s);
  QAccessibleInterface* name = table->cellAt(0, 1);
  ASSERT_NE(name, nullptr);
  // Named by its column, it reads what it shows as its value, its lines one after the other.
  EXPECT_EQ(name->text(QAccessible::Name), u"Nome"_s);
  EXPECT_EQ(name->text(QAccessible::Value), u"Nome <b>0</b>"_s);
  EXPECT_EQ(name->childCount(), 0);
  // A cell is found at its index among the table's children; a cell of another table is none.
  EXPECT_EQ(list->child(list->indexOfChild(table->cellAt(3, 2))), table->cellAt(3, 2));
  ListWindow other;
  EXPECT_EQ(list->indexOfChild(
                QAccessible::queryAccessibleInterface(other.view)->tableInterface()->cellAt(3, 2)),
            -1);
  EXPECT_EQ(table->cellAt(0, 2)->text(QAccessible::Name), u"Codigo"_s);
  EXPECT_EQ(table->cellAt(0, 2)->text(QAccessible::Value), u"C0, linha"_s);

  QAccessibleInterface* tick = table->cellAt(0, 0)->child(0);
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->role(), QAccessible::CheckBox);
  EXPECT_FALSE(tick->state().checked);
  EXPECT_TRUE(tick->rect().contains(w.view->viewport()->mapToGlobal(w.centreOf(0, 0))));
  ASSERT_NE(tick->actionInterface(), nullptr);
  tick->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(w.ticked(0));
  EXPECT_TRUE(tick->state().checked);

  QAccessibleInterface* unusable = table->cellAt(2, 0)->child(0);
  ASSERT_NE(unusable, nullptr);
  EXPECT_TRUE(unusable->state().disabled);
  EXPECT_TRUE(unusable->actionInterface()->actionNames().isEmpty());
  unusable->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_FALSE(w.ticked(2));
}

// A screen reader holds the interfaces it read of a cell and of the tick box in it. Once their
// rows change they read invalid at once, Qt's cache lets go of them on the next turn, the reader
// is told and the table hands out the cell as it now stands. A cell whose controls changed keeps
// its interface and lets go of those of the controls.
TEST(ListLayer, TheInterfacesAScreenReaderHoldsGoWithTheRowsTheyStoodFor) {
  const struct {
    const char* name;
    std::function<void(ListWindow&)> change;
    bool cellGoes;
    QAccessible::Event told;
    QString valueAfter;  // of the first row's name cell, fetched again
  } cases[] = {
      {"a reset",
       [](ListWindow& w) {
         w.model.clear();
         w.model.appendRow({new QStandardItem, new QStandardItem(u"Outro"_s)});
       },
       true, QAccessible::TableModelChanged, u"Outro"_s},
      {"a row removed", [](ListWindow& w) { w.model.removeRow(0); }, true,
       QAccessible::TableModelChanged, u"Nome <b>1</b>"_s},
      {"a row inserted",
       [](ListWindow& w) {
         w.model.insertRow(0, {new QStandardItem, new QStandardItem(u"Novo"_s)});
       },
       true, QAccessible::TableModelChanged, u"Novo"_s},
      {"a new order", [](ListWindow& w) { w.model.sort(1, Qt::DescendingOrder); }, true,
       QAccessible::TableModelChanged, u"Nome <b>3</b>"_s},
      {"another model",
       [](ListWindow& w) {
         w.other.appendRow({new QStandardItem, new QStandardItem(u"Outro modelo"_s)});
         w.view->setModel(&w.other);
       },
       true, QAccessible::TableModelChanged, u"Outro modelo"_s},
      {"a tick box named anew", [](ListWindow& w) { w.model.item(0, 0)->setToolTip(u"Marcar"_s); },
       false, QAccessible::ObjectReorder, u"Nome <b>0</b>"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListWindow w;
    ScreenReader reader;
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(w.view)->tableInterface();
    ASSERT_NE(table, nullptr);
    QAccessibleInterface* cell = table->cellAt(0, 1);
    QAccessibleInterface* tick = table->cellAt(0, 0)->child(0);
    ASSERT_NE(tick, nullptr);
    const QAccessible::Id cellId = QAccessible::uniqueId(cell);
    const QAccessible::Id tickId = QAccessible::uniqueId(tick);
    ASSERT_TRUE(cell->isValid() && tick->isValid());

    c.change(w);
    EXPECT_FALSE(tick->isValid());
    EXPECT_TRUE(tick->state().invalid);
    EXPECT_EQ(tick->parent(), c.cellGoes ? nullptr : table->cellAt(0, 0));
    EXPECT_EQ(cell->isValid(), !c.cellGoes);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.view)->indexOfChild(cell) < 0, c.cellGoes);
    EXPECT_TRUE(reader.heard().contains(c.told));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QAccessible::accessibleInterface(tickId); }, 2000));
    EXPECT_EQ(QAccessible::accessibleInterface(cellId) == nullptr, c.cellGoes);
    QAccessibleInterface* now = table->cellAt(0, 1);
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->isValid());
    EXPECT_EQ(now->text(QAccessible::Value), c.valueAfter);
    QAccessibleInterface* tickNow = table->cellAt(0, 0)->child(0);
    ASSERT_NE(tickNow, nullptr);
    EXPECT_TRUE(tickNow->isValid());
  }
}

TEST(ListLayer, TheHoveredRowIsTheOneUnderThePointer) {
  ListWindow w;
  QTest::mouseMove(w.view->viewport(), w.centreOf(2, 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowHover::rowOf(*w.view) == 2; }, 2000));
  QTest::mouseMove(w.view->viewport(), w.centreOf(0, 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowHover::rowOf(*w.view) == 0; }, 2000));
}

// A view given another model after its interface was made: with no reader listening (so no
// event from the view), the interface reads the new model's cells and follows its rows.
TEST(ListLayer, TheCellsOfAModelGivenLaterFollowItsRows) {
  ListWindow w;
  QAccessibleTableInterface* table =
      QAccessible::queryAccessibleInterface(w.view)->tableInterface();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->cellAt(0, 1)->isValid());
  for (const QString& name : {u"Outro modelo"_s, u"Segundo"_s})
    w.other.appendRow({new QStandardItem, new QStandardItem(name)});
  w.view->setModel(&w.other);
  QAccessibleInterface* cell = table->cellAt(0, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Value), u"Outro modelo"_s);
  EXPECT_EQ(table->rowCount(), 2);
  w.other.removeRow(0);
  EXPECT_FALSE(cell->isValid());
  EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Value), u"Segundo"_s);
}

namespace {

// One button per cell, laid out by what the queue's tiles lay theirs out by: the cell's place
// and text, the view's font, the viewport's width and a spacing of the delegate's own. It counts
// how often it is asked where its controls are.
class CountingDelegate final : public ListDelegate {
 public:
  explicit CountingDelegate(QAbstractItemView* view) : ListDelegate(plainRow, view) {}

  int asked() const { return m_asked; }
  void setSpacing(int spacing) {
    m_spacing = spacing;
    emit sizeHintChanged(QModelIndex());
  }

 protected:
  void paintContent(QPainter&, const QStyleOptionViewItem&, const QModelIndex&) const override {}
  QList<ListControl> controls(const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
    ++m_asked;
    const QString name = index.data().toString();
    const int width =
        view()->fontMetrics().horizontalAdvance(name) + view()->viewport()->width() / 20;
    return {{QRect(option.rect.left() + m_spacing, option.rect.top() + 4, width, 20), name}};
  }

 private:
  int m_spacing = 4;
  mutable int m_asked = 0;
};

// The list's second column drawn by a CountingDelegate, its third wide enough to scroll to; no
// header, so that a new font leaves the viewport's size as it is.
struct CountedListWindow : ListWindow {
  CountedListWindow() : counted(new CountingDelegate(view)) {
    view->setItemDelegateForColumn(1, counted);
    view->setColumnWidth(2, 900);
    header->hide();
  }
  QAccessibleTableInterface* table() const {
    return QAccessible::queryAccessibleInterface(view)->tableInterface();
  }
  // The first row's button as the delegate places it now, on the screen.
  ListControl shownNow() const {
    ListControl shown = counted->controlsOf(model.index(0, 1)).value(0);
    shown.rect.moveTopLeft(view->viewport()->mapToGlobal(shown.rect.topLeft()));
    return shown;
  }
  CountingDelegate* counted;
};

}  // namespace

// A reader reads each property of a painted button in turn; the delegate lays the cell out once
// for all of them while nothing changed.
TEST(ListLayer, AReaderReadingAPaintedButtonAsksItsDelegateOnceWhileNothingChanged) {
  CountedListWindow w;
  QAccessibleInterface* cell = w.table()->cellAt(0, 1);
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->childCount(), 1);
  const ListControl shown = w.shownNow();
  const int asked = w.counted->asked();
  for (int turn = 0; turn < 3; ++turn) {
    QAccessibleInterface* button = cell->child(0);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isValid());
    EXPECT_EQ(button->text(QAccessible::Name), shown.name);
    EXPECT_EQ(button->rect(), shown.rect);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_FALSE(button->state().disabled);
    EXPECT_EQ(button->actionInterface()->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(),
                           QAccessibleActionInterface::setFocusAction()}));
    EXPECT_EQ(cell->childCount(), 1);
    EXPECT_EQ(cell->childAt(shown.rect.center().x(), shown.rect.center().y()), button);
  }
  EXPECT_EQ(w.counted->asked(), asked);
}

// Whatever moves a painted button or names it anew, the reader reads it as it now stands.
TEST(ListLayer, APaintedButtonReadsAnewOnceItsCellOrTheListsLayoutChanged) {
  const struct {
    const char* name;
    std::function<void(CountedListWindow&)> change;
  } cases[] = {
      {"its text changed", [](CountedListWindow& w) { w.model.item(0, 1)->setText(u"Outro"_s); }},
      {"the column before it widened", [](CountedListWindow& w) { w.view->setColumnWidth(0, 90); }},
      {"the list scrolled sideways",
       [](CountedListWindow& w) { w.view->horizontalScrollBar()->setValue(60); }},
      {"the window widened",
       [](CountedListWindow& w) {
         const int before = w.view->viewport()->width();
         w.window.resize(900, 300);
         ASSERT_TRUE(
             QTest::qWaitFor([&] { return w.view->viewport()->width() > before + 40; }, 2000));
       }},
      {"its font grew",
       [](CountedListWindow& w) {
         QFont font = w.view->font();
         font.setPixelSize(QFontInfo(font).pixelSize() * 2);
         w.view->setFont(font);
       }},
      {"the delegate's spacing changed", [](CountedListWindow& w) { w.counted->setSpacing(12); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountedListWindow w;
    QAccessibleInterface* button = w.table()->cellAt(0, 1)->child(0);
    ASSERT_NE(button, nullptr);
    const ListControl before = w.shownNow();
    ASSERT_EQ(button->text(QAccessible::Name), before.name);
    ASSERT_EQ(button->rect(), before.rect);

    c.change(w);
    const ListControl now = w.shownNow();
    ASSERT_TRUE(now.name != before.name || now.rect != before.rect);
    button = w.table()->cellAt(0, 1)->child(0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), now.name);
    EXPECT_EQ(button->rect(), now.rect);
  }
}
