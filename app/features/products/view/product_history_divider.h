#pragma once

class QWidget;

// A thin line in the border colour between two rows of the product history.
QWidget* historyDivider();
