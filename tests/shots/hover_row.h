#pragma once

#include <QAbstractItemView>
#include <QTest>

#include "app/widgets/lists/row_hover.h"

// Rests the pointer at `at` on the view's viewport until the view lights `row`: on a real
// display the pointer's move arrives as an event of its own, after a scroll that may still
// be settling and would put it out again. Each try moves a pixel on: a pointer already there
// sends nothing.
inline bool hoverRow(QAbstractItemView& view, QPoint at, int row) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    QTest::mouseMove(view.viewport(), at + QPoint(attempt, 0));
    if (QTest::qWaitFor([&] { return RowHover::rowOf(view) == row; }, 500)) return true;
  }
  qWarning("the pointer did not light row %d", row);
  return false;
}
