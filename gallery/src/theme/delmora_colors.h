#pragma once

#include <QColor>

#include "gallery/src/theme/theme.h"

namespace delmora {

// The design system's brand colour, also the seed of its colour schemes.
inline const QColor kBrandSeed{0x0F, 0x7C, 0x66};

// The Material 3 tonal-spot scheme of the brand seed for a brightness (tables generated once by
// tools/gen_seed_scheme.mjs; nothing is computed at run time).
ColorScheme seedColorScheme(Brightness brightness);

class DelmoraTheme {
 public:
  // The base theme: the seed's light scheme, the type scale in the bundled font, white filled
  // inputs with grey outlines and a brand-coloured focus border.
  static const Theme& light();
};

}  // namespace delmora
