#pragma once

// What a status, a count or a chip says by its colour, named by its meaning. The models pick a
// tone; the theme's `toneColor` gives the colour it is drawn in. The first eight are roles of
// the app palette and follow the theme; the fixed ones read the same in light and dark.
enum class Tone {
  Info,
  Success,
  Warning,
  Danger,           // the palette's danger colour, which is the theme's error colour
  DangerContainer,  // the colour scheme's error container: a softer danger
  Secondary,        // the secondary text colour: something done or set aside
  Muted,            // the muted text colour: nothing known
  Brand,            // #0F7C66 in both palettes
  FixedGreen,       // #388E3C: an exchange that went through
  FixedBlue,        // #0B7FA4: a valid SPED block, no critiques, the SPED service online
  FixedAmber,       // #C77800: SPED critiques, overridden SPED values
  FixedRed,         // #D4473C: a SPED critique of severity error
  FixedOrange,      // #FF8A00: a price awaiting review
  FixedCobalt,      // #2A5EA8: a product waiting for Brivex
};
