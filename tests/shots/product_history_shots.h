#pragma once

class Gallery;

// The product history dialog opened from the products screen's first row, light and dark, at
// the desktop, dense and compact sizes (the compact dialog) and on a full HD screen (the dialog
// at its own size): rounds of changes, no history, a failed first load, and a subject being
// received with its reload under way.
void productHistoryShots(Gallery& gallery);
