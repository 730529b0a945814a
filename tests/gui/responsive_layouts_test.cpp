/*
 * Checks three width-driven layouts (a column grid, a wrapping row and a row that turns into a
 * column) at widths on both sides of the point where their arrangement changes. The tests fill a
 * host widget that is never shown, run a layout pass by hand through layOut, then compare child
 * geometry and heightForWidth with sizes worked out from the item sizes and gaps. The
 * stack-allocated host owns its layout and children, so nothing is deleted by hand.
 */
#include <gtest/gtest.h>
#include <QWidget>

#include "app/widgets/responsive_layouts.h"

namespace {

QWidget* box(QWidget* parent, int width, int height) {
  auto* widget = new QWidget(parent);
  widget->setFixedSize(width, height);
  return widget;
}

// A widget whose preferred size is given but that may be stretched.
QWidget* flexible(QWidget* parent, int width, int height) {
  auto* widget = new QWidget(parent);
  // A plain QWidget has no size hint, so this minimum is what gives the fixed vertical policy its
  // height, while the width may shrink to 0.
  widget->setMinimumSize(0, height);
  widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  widget->resize(width, height);
  return widget;
}

// Sets the layout's geometry directly because a hidden widget's resize event is held back until it
// is shown.
void layOut(QWidget& host, int width) {
  host.resize(width, host.layout()->heightForWidth(width));
  host.layout()->setGeometry(QRect(0, 0, width, host.height()));
}

}  // namespace

TEST(ColumnsGrid, CountsColumnsByWidthOnEitherSideOfEachThreshold) {
  QWidget host;
  auto* grid = new ColumnsGrid({{680, 2}, {1100, 4}}, 16, 12, &host);
  QList<QWidget*> cells;
  for (int i = 0; i < 5; ++i) {
    cells.append(flexible(&host, 100, 40));
    grid->addWidget(cells.last());
  }
  const struct {
    int width, columns;
  } cases[] = {{1100, 4}, {1099, 2}, {680, 2}, {679, 1}, {200, 1}};
  for (const auto& c : cases) {
    layOut(host, c.width);
    EXPECT_EQ(grid->columnsFor(c.width), c.columns) << c.width;
    // Integer division drops the remainder: at 1099 with 2 columns, (1099 - 16) / 2 gives 541.
    const int cellWidth = (c.width - (c.columns - 1) * 16) / c.columns;
    EXPECT_EQ(cells[0]->width(), cellWidth) << c.width;
    // The cell after the first row starts the second row.
    EXPECT_EQ(cells[c.columns % 5]->y(), c.columns < 5 ? 40 + 12 : 0) << c.width;
    // Rounds up: 5 cells in 4 columns need 2 rows, so the height is 2 * 40 + 12 = 92.
    const int rows = (5 + c.columns - 1) / c.columns;
    EXPECT_EQ(grid->heightForWidth(c.width), rows * 40 + (rows - 1) * 12) << c.width;
  }
}

TEST(WrapLayout, StartsANewRowWhenTheNextItemWouldNotFit) {
  QWidget host;
  auto* wrap = new WrapLayout(8, 6, &host);
  QList<QWidget*> chips;
  for (int i = 0; i < 3; ++i) {
    chips.append(box(&host, 100, 30));
    wrap->addWidget(chips.last());
  }
  layOut(host, 316);  // exactly three with two gaps
  EXPECT_EQ(chips[2]->pos(), QPoint(216, 0));
  EXPECT_EQ(wrap->heightForWidth(316), 30);
  // One pixel less than 3 * 100 + 2 * 8, so the third chip drops to y = 30 + 6.
  layOut(host, 315);
  EXPECT_EQ(chips[2]->pos(), QPoint(0, 36));
  EXPECT_EQ(wrap->heightForWidth(315), 66);
  chips[1]->hide();
  layOut(host, 315);
  EXPECT_EQ(chips[2]->pos(), QPoint(108, 0));  // hidden items take no room
}

TEST(SwitchLayout, IsARowFromItsWidthAndAColumnBelow) {
  QWidget host;
  auto* layout = new SwitchLayout(920, 10, &host);
  QWidget* fixed = box(&host, 120, 40);
  QWidget* stretched = flexible(&host, 200, 40);
  layout->addWidget(fixed, 0);
  layout->addWidget(stretched, 1);

  layOut(host, 920);
  EXPECT_TRUE(layout->isRowAt(920));
  EXPECT_EQ(fixed->geometry(), QRect(0, 0, 120, 40));
  EXPECT_EQ(stretched->geometry(), QRect(130, 0, 920 - 130, 40));

  // Just below the threshold the items stack: the second starts at 40 + 10 and takes the full
  // width.
  layOut(host, 919);
  EXPECT_FALSE(layout->isRowAt(919));
  EXPECT_EQ(stretched->geometry(), QRect(0, 50, 919, 40));
  EXPECT_EQ(layout->heightForWidth(919), 90);
}
