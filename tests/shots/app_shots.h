#pragma once

class Gallery;

// The app's shared components on one sheet at the desktop, dense and compact sizes, light and
// dark, with the responsive layouts at those widths.
void componentSheets(Gallery& gallery);
// Every dialog of the kit, open over a window, light and dark.
void dialogShots(Gallery& gallery);
