#pragma once

class QAbstractItemView;

// Lets a screen reader reach what a list's delegates paint. Qt reads an item view as a table of
// cells with their texts; the buttons and tick boxes a ListDelegate draws inside a cell are
// pixels to it. After this call `view` reads as a table whose cells hold those controls as
// children, each with its role (button or check box), its name (what its tooltip says), its
// state (disabled, checked) and the action that does what a click does; a TickAllHeader above
// it reads as the check box it draws, the table's first child.
void exposeCellControls(QAbstractItemView& view);
