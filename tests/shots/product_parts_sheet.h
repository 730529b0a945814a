#pragma once

class QWidget;

// The small parts the products list draws, side by side on a card: the section toggle open and
// closed, a tax label for every return status, and filter dropdowns with a shown, an unknown and
// no selection.
QWidget* productListPartsCard();
