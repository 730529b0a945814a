#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QMap>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <utility>

#include "app/widgets/lists/card_grid_delegate.h"
#include "app/widgets/lists/list_delegate.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_view_setup.h"
#include "app/widgets/lists/page_list.h"
#include "tests/gui/column_window.h"

// A list laid out whole on a scrolling page, its rows one under another or cards wrapping in a
// grid, over a plain model whose rows say how high they are.

using namespace Qt::StringLiterals;

namespace {

constexpr int kHeightRole = Qt::UserRole + 1;
constexpr int kPageHeight = 500;
constexpr int kGap = 10;

RowLook bare(const QModelIndex&, const RowState&, const QWidget*) {
  return {Qt::transparent, QColor(), Qt::BottomEdge, 1};
}

// Where each row was last painted, its top and height.
using Painted = QMap<int, std::pair<int, int>>;

// Rows each as high as its model says, narrower than the list: still one under another.
class Rows final : public ListDelegate {
 public:
  Rows(QAbstractItemView* view, Painted& painted) : ListDelegate(bare, view), m_painted(painted) {}
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    return {100, index.data(kHeightRole).toInt()};
  }

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override {
    painter.fillRect(option.rect, Qt::gray);
    m_painted[index.row()] = {option.rect.top(), option.rect.height()};
  }

 private:
  Painted& m_painted;
};

// Cards three to a line from 600 px wide, each as high as its model says.
class Cards final : public CardGridDelegate {
 public:
  Cards(QAbstractItemView* view, Painted& painted)
      : CardGridDelegate({{600, 3}}, kGap, view), m_painted(painted) {}

 protected:
  int cardHeight(const QModelIndex& index, int) const override {
    return index.data(kHeightRole).toInt();
  }
  void paintCard(QPainter& painter, const QRect& card, const QModelIndex& index) const override {
    painter.fillRect(card, Qt::gray);
    m_painted[index.row()] = {card.top(), card.height()};
  }

 private:
  Painted& m_painted;
};

QStandardItem* rowOf(int height) {
  auto* item = new QStandardItem;
  item->setData(height, kHeightRole);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

// A page `kPageHeight` high scrolling as a whole: a head 200 px high, the list, a foot 200 px
// high; the window active, so the keys reach the list.
struct ListOnPage {
  ListOnPage(PageList::Flow flow, const QList<int>& heights) : list(new PageList(flow)) {
    for (const int height : heights) rows.appendRow(rowOf(height));
    auto* sheet = new QWidget;
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* part : {new QWidget, static_cast<QWidget*>(list), new QWidget}) {
      if (part != list) part->setFixedHeight(200);
      column->addWidget(part);
    }
    if (flow == PageList::Flow::Wrapping) {
      setUpCardGrid(*list, rows, u"Cartoes"_s);
      list->setItemDelegate(new Cards(list, painted));
    } else {
      list->setModel(&rows);
      list->setItemDelegate(new Rows(list, painted));
      setUpList(*list, {.horizontalBar = Qt::ScrollBarAlwaysOff,
                        .verticalBar = Qt::ScrollBarAlwaysOff,
                        .selectionMode = QAbstractItemView::NoSelection,
                        .seeThrough = true});
      new ListKeys(*list, -1, {});
    }
    page = new QScrollArea;
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->setWidget(sheet);
    window.showWith(page, {800, kPageHeight});
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // The list laid out at `height`, its last row ending there.
  bool laidOutAt(int height) const {
    return QTest::qWaitFor(
        [&] {
          const QModelIndex last = rows.index(rows.rowCount() - 1, 0);
          return list->height() == height && list->visualRect(last).bottom() + 1 == height;
        },
        5000);
  }
  QModelIndex row(int row) const { return rows.index(row, 0); }
  // Where the row stands in the page's sight.
  QRect onSight(int row) const {
    const QRect rect = list->visualRect(this->row(row));
    return {list->viewport()->mapTo(page->viewport(), rect.topLeft()), rect.size()};
  }
  bool wholeInSight(int row) const { return page->viewport()->rect().contains(onSight(row)); }
  bool topInSight(int row) const {
    return page->viewport()->rect().contains(onSight(row).topLeft());
  }
  QScrollBar& scroll() const { return *page->verticalScrollBar(); }

  Painted painted;
  QStandardItemModel rows;
  ThemedWindow window;
  PageList* list;
  QScrollArea* page = nullptr;
};

}  // namespace

// As high as its rows at its width, rows under one another or lines of cards as high as their
// highest card and a gap apart, and laid out again at once as rows come and change height.
TEST(PageList, IsAsHighAsItsRowsAndFollowsThemAsTheyChange) {
  const struct {
    const char* what;
    PageList::Flow flow;
    QList<int> heights;
    int height, appended, withAppended, changedRow, changedTo, withChanged;
  } cases[] = {
      {"rows", PageList::Flow::Column, {40, 60, 100}, 200, 50, 250, 0, 80, 290},
      // Lines of three: 100 and 30, then 100 and 90, then 120 and 90.
      {"cards",
       PageList::Flow::Wrapping,
       {40, 60, 100, 30},
       100 + kGap + 30,
       90,
       100 + kGap + 90,
       0,
       120,
       120 + kGap + 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ListOnPage shown(c.flow, c.heights);
    EXPECT_EQ(shown.list->heightForWidth(shown.list->width()), c.height);
    EXPECT_TRUE(shown.laidOutAt(c.height));
    shown.rows.appendRow(rowOf(c.appended));
    EXPECT_EQ(shown.list->heightForWidth(shown.list->width()), c.withAppended);
    EXPECT_TRUE(shown.laidOutAt(c.withAppended));
    shown.rows.item(c.changedRow)->setData(c.changedTo, kHeightRole);
    EXPECT_EQ(shown.list->heightForWidth(shown.list->width()), c.withChanged);
    EXPECT_TRUE(shown.laidOutAt(c.withChanged));
  }
}

// Rows given anew, or changing height in place, are drawn where they now stand in the frame that
// follows, though the list keeps its height: the event loop delivers what the change queued (the
// page's layouts, the repaint) before it runs a timer, so the rows are laid out again by then.
TEST(PageList, ChangedRowsAreDrawnWhereTheyStandInTheNextFrame) {
  using Spans = QList<std::pair<int, int>>;
  const struct {
    const char* what;
    PageList::Flow flow;
    QList<int> heights;
    int height;  // the list's, before and after
    bool anew;   // the rows given anew, or each row's height changed where it differs
    QList<int> changed;
    Spans drawn;  // each row's top and height
  } cases[] = {
      {"rows given anew",
       PageList::Flow::Column,
       {40, 60, 100},
       200,
       true,
       {100, 60, 40},
       {{0, 100}, {100, 60}, {160, 40}}},
      {"rows changing height",
       PageList::Flow::Column,
       {40, 60, 100},
       200,
       false,
       {100, 60, 40},
       {{0, 100}, {100, 60}, {160, 40}}},
      // Lines of three as high as their highest: 100 and 30, then 70 and 60.
      {"cards given anew",
       PageList::Flow::Wrapping,
       {40, 60, 100, 30},
       100 + kGap + 30,
       true,
       {30, 60, 70, 60},
       {{0, 70}, {0, 70}, {0, 70}, {70 + kGap, 60}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ListOnPage shown(c.flow, c.heights);
    ASSERT_TRUE(shown.laidOutAt(c.height));
    shown.painted.clear();
    if (c.anew) {
      shown.rows.clear();
      for (const int changed : c.changed) shown.rows.appendRow(rowOf(changed));
    } else {
      for (int row = 0; row < c.changed.size(); ++row)
        if (c.changed[row] != c.heights[row])
          shown.rows.item(row)->setData(c.changed[row], kHeightRole);
    }
    const auto drawn = [&] {
      Spans spans;
      for (int row = 0; row < shown.rows.rowCount(); ++row)
        spans.append(shown.painted.value(row, {-1, -1}));
      return spans;
    };
    // Only what is queued, round after round: a timer (a view's delayed layout) never runs.
    for (int round = 0; round < 20 && drawn() != c.drawn; ++round)
      QCoreApplication::sendPostedEvents();
    EXPECT_EQ(drawn(), c.drawn);
    EXPECT_EQ(shown.list->height(), c.height);
  }
}

// Page Down and Page Up go a page of the page, not of the list: to the farthest line starting
// within the page's height, or the next one when none does, keeping to the current column of a
// grid of cards. The row reached comes into the page's sight, from its top where it is higher
// than the page.
TEST(PageList, PageDownAndUpGoAPageOfThePage) {
  const struct {
    const char* what;
    PageList::Flow flow;
    QList<int> heights;
    int from, down, wholeDown;
  } cases[] = {
      // Rows 100 high: the sixth starts a page's height down.
      {"rows", PageList::Flow::Column, QList<int>(30, 100), 0, 5, true},
      // Lines of cards 100 apart: the sixth line's card in the second column.
      {"cards", PageList::Flow::Wrapping, QList<int>(30, 100 - kGap), 1, 16, true},
      // A row higher than the page: it, a row at the least, shown from its top.
      {"a tall row", PageList::Flow::Column, {100, 900, 100, 100}, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ListOnPage shown(c.flow, c.heights);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.scroll().maximum() > 0; }, 5000));
    shown.list->setFocus(Qt::TabFocusReason);
    shown.list->setCurrentIndex(shown.row(c.from));
    QTest::keyClick(shown.list, Qt::Key_PageDown);
    EXPECT_EQ(shown.list->currentIndex().row(), c.down);
    EXPECT_TRUE(shown.topInSight(c.down));
    EXPECT_EQ(shown.wholeInSight(c.down), c.wholeDown);
    QTest::keyClick(shown.list, Qt::Key_PageUp);
    EXPECT_EQ(shown.list->currentIndex().row(), c.from);
    EXPECT_TRUE(shown.wholeInSight(c.from));
  }
}

// A screen reader is told which rows the page shows: those below its sight, or above it once
// the page scrolled down, are out of sight.
TEST(PageList, RowsOutOfThePagesSightReadAsOutOfSight) {
  for (const PageList::Flow flow : {PageList::Flow::Column, PageList::Flow::Wrapping}) {
    SCOPED_TRACE(flow == PageList::Flow::Column ? "rows" : "cards");
    ListOnPage shown(flow, QList<int>(30, 90));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.scroll().maximum() > kPageHeight; }, 5000));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(shown.list);
    ASSERT_TRUE(face && face->tableInterface());
    const auto invisible = [&](int row) {
      QAccessibleInterface* cell = face->tableInterface()->cellAt(row, 0);
      return cell && cell->state().invisible;
    };
    EXPECT_FALSE(invisible(0));
    EXPECT_TRUE(invisible(29));
    shown.scroll().setValue(shown.scroll().maximum());
    EXPECT_TRUE(invisible(0));
    EXPECT_FALSE(invisible(29));
  }
}
