#pragma once

#include <QAbstractItemView>

class QListView;
class QTableView;

// The choices a list may make otherwise than the app's usual list.
struct ListOptions {
  Qt::ScrollBarPolicy horizontalBar = Qt::ScrollBarAlwaysOn;
  Qt::ScrollBarPolicy verticalBar = Qt::ScrollBarAlwaysOn;
  QAbstractItemView::SelectionBehavior selectionBehavior = QAbstractItemView::SelectRows;
  QAbstractItemView::SelectionMode selectionMode = QAbstractItemView::ExtendedSelection;
  QAbstractItemView::EditTriggers editTriggers = QAbstractItemView::NoEditTriggers;
  // The page under the list shows where its delegates paint nothing.
  bool seeThrough = false;
  // Above 0: the sideways bar is shown, with its track, while the view is narrower than this
  // (its columns' width) and hidden while it is as wide, in place of `horizontalBar`.
  int sidewaysBarBelow = 0;
};

// What every list of the app shares: moved by the pixel, both scroll bars shown with their
// tracks, whole rows selected (Ctrl and Shift add), no in-place editing, the pointer followed
// for the row hover, and read by a screen reader through the list layer's interfaces (see
// exposeCellControls); `options` says where a list differs. Called once its model and header
// are set.
void setUpList(QAbstractItemView& view, const ListOptions& options = {});

// A grid of rows all `rowHeight` high, without the row numbers and cell lines of a spreadsheet:
// the view never asks a row for its height, so a page costs what is shown.
void setUpFixedRowGrid(QTableView& view, int rowHeight);

// A list of rows each as high as its content at the list's width, laid out again whenever the
// width changes, moved `scrollStep` pixels by a wheel notch or an arrow of its bar.
void setUpVaryingRowList(QListView& view, int scrollStep);

// Makes `column` (the last one shown) `leastWidth` wide, or wider to fill what the other columns
// leave of the view's width, following every resize: the rows' band then spans a wide view, and
// a narrow one scrolls sideways past `leastWidth`.
void fillWithColumn(QTableView& view, int column, int leastWidth);
