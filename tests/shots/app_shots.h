#pragma once

class Gallery;

// The app's shared components on one sheet at the desktop, dense and compact sizes, light and
// dark, with the responsive layouts at those widths.
void componentSheets(Gallery& gallery);
// Qt's own controls under the app's style: a menu with icons, a tool tip and scroll bars over a
// dark panel and over a card, light and dark, at each screen size.
void controlShots(Gallery& gallery);
// Every dialog of the kit, open over a window, light and dark.
void dialogShots(Gallery& gallery);
