#pragma once

class QAbstractItemView;
class QTableView;

// What every list of the app shares: moved by the pixel, both scroll bars always shown with
// their tracks, whole rows selected (Ctrl and Shift add), no in-place editing, the pointer
// followed for the row hover.
void setUpList(QAbstractItemView& view);

// A grid of rows all `rowHeight` high, without the row numbers and cell lines of a spreadsheet:
// the view never asks a row for its height, so a page costs what is shown.
void setUpFixedRowGrid(QTableView& view, int rowHeight);

// Makes `column` (the last one shown) `leastWidth` wide, or wider to fill what the other columns
// leave of the view's width, following every resize: the rows' band then spans a wide view, and
// a narrow one scrolls sideways past `leastWidth`.
void fillWithColumn(QTableView& view, int column, int leastWidth);
