#pragma once

class Gallery;

// The pricing screen itself over the fake backend's scenario with prices in all three statuses:
// the loading card, the empty card, the grid, a selection with an approval running, at the
// gallery's sizes (the grid narrower than its least width on all of them) and on a full HD
// screen, where it fits; light and dark.
void pricingScreenShots(Gallery& gallery);
