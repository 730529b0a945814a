/*
 * Builds the light base theme on first use and hands out that same instance from then on. The
 * colour scheme has to be filled in first, because the text colour, the window surfaces, the icon
 * colour and the card are all read from it.
 */
#include "gallery/src/theme/delmora_colors.h"

namespace delmora {

namespace {

TextTheme materialTypeScale(const QColor& color) {
  const auto style = [&color](qreal size, int weight) {
    return TextStyle{size, weight, color, 0, QString()};
  };
  // The styles are filled in by position, so this order must match TextTheme. Their empty family
  // makes TextStyle::font() use the bundled one.
  return TextTheme{style(24, 400), style(22, 400), style(16, 500), style(14, 500), style(16, 400),
                   style(14, 400), style(12, 400), style(14, 500), style(12, 500), style(11, 500)};
}

Theme buildLight() {
  Theme theme;
  theme.brightness = Brightness::Light;
  theme.colors = seedColorScheme(Brightness::Light);
  theme.text = materialTypeScale(theme.colors.onSurface);
  theme.windowBackground = theme.colors.surface;
  theme.canvas = theme.colors.surface;
  theme.iconColor = theme.colors.onSurfaceVariant;

  theme.input.filled = true;
  theme.input.fillColor = Qt::white;
  theme.input.contentPadding = QMargins(12, 14, 12, 14);
  theme.input.border = OutlineBorder{8, std::nullopt};
  theme.input.enabledBorder = OutlineBorder{8, BorderSide{QColor(0xBD, 0xBD, 0xBD), 1}};
  theme.input.focusedBorder = OutlineBorder{8, BorderSide{kBrandSeed, 2}};

  theme.card.color = theme.colors.surfaceContainerLow;
  theme.card.shadow = theme.colors.shadow;
  theme.card.elevation = 1;
  theme.card.shape = OutlineBorder{12, std::nullopt};
  return theme;
}

}  // namespace

const Theme& DelmoraTheme::light() {
  static const Theme theme = buildLight();
  return theme;
}

}  // namespace delmora
