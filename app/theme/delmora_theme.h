#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRectF>
#include <memory>

#include "gallery/src/theme/theme.h"

class QWidget;

// A linear gradient of two colours spread evenly, clamped at its ends.
struct DelmoraGradient {
  QColor from, to;
  Qt::Orientation orientation = Qt::Horizontal;  // horizontal: left to right; vertical: top down

  QLinearGradient over(const QRectF& rect) const;
  bool operator==(const DelmoraGradient&) const = default;
};

// The app palette: 25 roles every screen names its colours by, carried by the theme as its
// extension. One light and one dark constant; nothing else makes one.
class AppDelmoraColors final : public delmora::ThemeExtension {
 public:
  QColor background, surface, surfaceRaised, inputFill, card, textPrimary, textSecondary, textMuted,
      border, borderStrong, brand, onBrand, success, warning, danger, info, disabledFill,
      disabledText;
  DelmoraGradient headerGradient, spareGradient;
  QColor headerText, spareColor, sidebarText, navigationSelected, shadow;

  static const std::shared_ptr<const AppDelmoraColors>& light();
  static const std::shared_ptr<const AppDelmoraColors>& dark();

  std::shared_ptr<const delmora::ThemeExtension> lerpTo(const delmora::ThemeExtension& other,
                                                        double t) const override;

 private:
  AppDelmoraColors() = default;
  friend struct AppDelmoraColorsTable;
};

namespace DelmoraThemeContext {
// The palette of the theme in force at `context`; the dark constant when that theme carries none.
AppDelmoraColors delmora(const QWidget* context);
}  // namespace DelmoraThemeContext

namespace AppDelmoraTheme {
// `base` with the palette's colours, the brand-coloured component styles and the palette as the
// theme's only extension.
delmora::Theme build(std::shared_ptr<const AppDelmoraColors> palette,
                     delmora::Brightness brightness, const delmora::Theme& base);
// The app's own light or dark theme: that brightness's palette over the design system's base.
delmora::Theme forBrightness(delmora::Brightness brightness);
}  // namespace AppDelmoraTheme

// The compact variant of a theme that small windows draw under: smaller type, tighter buttons
// and icon buttons, cards of radius 8.
delmora::Theme denseViewportTheme(const delmora::Theme& theme);
