#pragma once

class Gallery;

// The fiscal documents screen over the fake backend: the summary before the first load, online
// and offline, the list with its filters open, the grid of a 200-row page, at the gallery's
// desktop, dense and compact sizes, light and dark.
void fiscalDocumentsShots(Gallery& gallery);
