#pragma once

#include "app/helpers/state_part.h"

// The state of a shown screen or dialog, for one visit: a part of that screen's state as the
// central state's parts are of the window's. Waiting flows check it after every wait (through a
// `LifeGuard` taken before the first): once the screen is left, or the model deleted, they drop
// what they got and change nothing.
class ScreenModel : public StatePart {
  Q_OBJECT
 public:
  using StatePart::StatePart;

  // Leaving takes effect at once, before the model is deleted.
  void markLeft() { retire(); }
};
