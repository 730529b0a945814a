#pragma once

class QAbstractItemView;

// Lets a screen reader reach what a list shows and its delegates paint; setUpList gives it to
// every list. Qt reads an item view as a table of cells with their texts; the buttons and tick
// boxes a ListDelegate draws inside a cell are pixels to it. After this call `view` reads as a
// table (a list view as a list) of all its rows' cells, then its scroll bars shown. A cell is
// named by its own accessible text, else its column's title, else what it shows; it gives its
// text as its value and through the text interface, editable where the cell is; it holds its
// controls as children, each with its role (button or check box), its name (what its tooltip
// says), its state (disabled, checked) and the action that does what a click does; a reader's
// focus request on a cell or a control puts the keys there (see ListKeys::focus). A
// TickAllHeader above it reads as the check box it draws, the table's first child. Every cell's
// and control's interface is retired once its rows change, so none outlives what it stood for.
// A cell's controls are asked of its delegate once and read from then on, until its row's data,
// its place on the viewport, the view's size, fonts or theme, or the delegate's size hints change.
void exposeCellControls(QAbstractItemView& view);
