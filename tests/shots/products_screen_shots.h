#pragma once

class Gallery;

// The products screen over the fake catalogue of 120 products, light and dark, at the desktop,
// dense and compact sizes and on a full HD screen for the wide table: filters closed and open,
// inactive and do-not-send rows shown, and the empty state of a search that finds nothing.
void productsScreenShots(Gallery& gallery);
