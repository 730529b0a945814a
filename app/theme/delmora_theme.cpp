/*
 * Builds the app's themes out of a palette and a base theme of the design system. The function
 * build copies the base and writes colours, text, component styles and the palette over it, while
 * forBrightness supplies the palette and base for the app's own two themes. A finished theme can
 * then go through denseViewportTheme, which changes sizes and spacing but keeps the colours. That
 * step has to come after build, which sets the card shape and the buttons afresh and would undo
 * it.
 */
#include "app/theme/delmora_theme.h"

#include "gallery/src/theme/delmora_colors.h"

using delmora::Brightness;
using delmora::ButtonStyle;
using delmora::OutlineBorder;
using delmora::Theme;

namespace {

// The design system's greys are drawn for light surfaces; on the dark side each takes the dark
// palette's colour of the same use, a disabled one the dimmer step.
delmora::ComponentGreys darkGreys(const AppDelmoraColors& p) {
  using G = delmora::ComponentGreys;
  using P = AppDelmoraColors;
  // Pairs of member pointers, the grey first and the palette role that replaces it second, so the
  // loop below can copy them all. A grey with no pair here and no line after the loop keeps its
  // default from ComponentGreys.
  static constexpr std::pair<QColor G::*, QColor P::*> kUses[] = {
      {&G::fieldFill, &P::surfaceRaised},
      {&G::fieldFillDisabled, &P::disabledFill},
      {&G::fieldBorder, &P::borderStrong},
      {&G::fieldBorderDisabled, &P::border},
      {&G::fieldText, &P::textPrimary},
      {&G::fieldTextDisabled, &P::textMuted},
      {&G::hint, &P::textMuted},
      {&G::faint, &P::disabledText},
      {&G::arrow, &P::textSecondary},
      {&G::panel, &P::surfaceRaised},
      {&G::panelBorder, &P::border},
      {&G::itemIcon, &P::textSecondary},
      {&G::switchTitle, &P::textPrimary},
      {&G::switchTitleDisabled, &P::disabledText},
      {&G::switchSubtitle, &P::textSecondary},
      {&G::switchSubtitleDisabled, &P::disabledText},
      {&G::trackOff, &P::border},
      {&G::thumb, &P::textSecondary},
      {&G::thumbDisabled, &P::disabledText},
      {&G::toastCard, &P::surfaceRaised},
      {&G::toastBorder, &P::border},
      {&G::toastText, &P::textPrimary}};
  G greys;
  for (const auto& [grey, role] : kUses) greys.*grey = p.*role;
  greys.counterPill = delmora::withOpacity(Qt::white, 0.06);
  // Half way between the border, which is the colour of an enabled track that is off, and the page
  // behind it, so the disabled track stands out less.
  greys.trackOffDisabled = delmora::lerpColor(p.border, p.background, 0.5);
  return greys;
}

}  // namespace

namespace AppDelmoraTheme {

// The palette must not be null, as it is dereferenced at once. Nothing checks that it suits the
// brightness, which picks the scheme and the dark variants below, so the caller passes a matching
// pair.
Theme build(std::shared_ptr<const AppDelmoraColors> palette, Brightness brightness,
            const Theme& base) {
  const AppDelmoraColors& p = *palette;
  const bool dark = brightness == Brightness::Dark;
  // Buttons, focus borders and switches take the design system's seed constant, not the palette's
  // brand role.
  const QColor brand = delmora::kBrandSeed;
  Theme theme = base;
  theme.brightness = brightness;

  // The generated scheme comes first because it fills the whole set; the lines after it replace
  // single roles. A role not named below, such as errorContainer, keeps the generated value, and
  // toneColor reads that one.
  theme.colors = delmora::seedColorScheme(brightness);
  theme.colors.primary = brand;
  theme.colors.onPrimary = p.onBrand;
  // The two secondary colours go in pairs: light teal with the dark palette's near-black onBrand,
  // dark teal with white, so text on them keeps its contrast in both modes.
  theme.colors.secondary = dark ? QColor(0x2D, 0xD4, 0xBF) : QColor(0x0F, 0x76, 0x6E);
  theme.colors.onSecondary = dark ? p.onBrand : QColor(Qt::white);
  theme.colors.tertiary = p.info;
  theme.colors.surface = p.surface;
  theme.colors.onSurface = p.textPrimary;
  theme.colors.onSurfaceVariant = p.textSecondary;
  theme.colors.surfaceContainerHighest = p.inputFill;
  theme.colors.outline = p.border;
  theme.colors.outlineVariant = p.borderStrong;
  theme.colors.error = p.danger;
  theme.colors.onError = Qt::white;

  theme.windowBackground = p.background;
  theme.canvas = p.surface;

  // The loop covers the three small styles too, so their secondary colour has to be set after it
  // or it would be overwritten.
  for (delmora::TextStyle* style :
       {&theme.text.headlineSmall, &theme.text.titleLarge, &theme.text.titleMedium,
        &theme.text.titleSmall, &theme.text.bodyLarge, &theme.text.bodyMedium,
        &theme.text.bodySmall, &theme.text.labelLarge, &theme.text.labelMedium,
        &theme.text.labelSmall})
    style->color = p.textPrimary;
  theme.text.bodySmall.color = p.textSecondary;
  theme.text.labelMedium.color = p.textSecondary;
  theme.text.labelSmall.color = p.textSecondary;

  // Cleared before the palette goes in, else an extension carried by the base would stay in the
  // new theme.
  theme.clearExtensions();
  theme.setExtension<AppDelmoraColors>(palette);
  theme.iconColor = p.textPrimary;

  theme.appBar = delmora::AppBarStyle{p.surface, p.headerText, 0, true};
  theme.card.color = p.card;
  theme.card.shadow = p.shadow;
  theme.card.surfaceTint = p.surfaceRaised;
  theme.card.elevation = dark ? 1 : 2;
  theme.card.shape = OutlineBorder{12, delmora::BorderSide{p.border, 1}};

  // Starts from an empty input theme, so a setting not named below falls back to its default and
  // not to the base's value.
  theme.input = delmora::InputDecorationTheme{};
  theme.input.dense = true;
  theme.input.filled = true;
  theme.input.fillColor = p.inputFill;
  theme.input.labelColor = p.textSecondary;
  theme.input.hintColor = p.textMuted;
  theme.input.contentPadding = QMargins(12, 12, 12, 12);
  theme.input.border = OutlineBorder{12, delmora::BorderSide{p.border, 1}};
  theme.input.enabledBorder = OutlineBorder{12, delmora::BorderSide{p.border, 1}};
  theme.input.focusedBorder = OutlineBorder{12, delmora::BorderSide{brand, 2}};

  ButtonStyle filled;
  filled.background = brand;
  filled.foreground = p.onBrand;
  filled.weight = 700;
  filled.radius = 12;
  filled.elevation = dark ? 0 : 1;
  filled.shadow = delmora::withOpacity(brand, 0.35);
  theme.filledButton = filled;
  // Copied once the filled style is complete, so both share colours, weight and radius. The copy
  // brings the shadow along, which is why it is reset here as well as the elevation.
  ButtonStyle elevated = filled;
  elevated.elevation = 0;
  elevated.shadow.reset();
  theme.elevatedButton = elevated;
  ButtonStyle outlined;
  outlined.foreground = brand;
  outlined.side = delmora::BorderSide{brand, 1};
  outlined.radius = 12;
  theme.outlinedButton = outlined;
  ButtonStyle text;
  text.foreground = brand;
  theme.textButton = text;

  theme.chip = delmora::ChipStyle{
      p.surface,     p.disabledFill, brand, OutlineBorder{12, delmora::BorderSide{p.border, 1}},
      p.textPrimary, p.onBrand};
  theme.divider = delmora::DividerStyle{p.border, 1};
  theme.navigationBar =
      delmora::NavigationBarStyle{p.surface, p.navigationSelected, p.textPrimary, 12};
  theme.switchStyle =
      delmora::SwitchStyle{brand, p.textSecondary, delmora::withOpacity(brand, 0.32), p.border};
  theme.snackBar = delmora::SnackBarStyle{p.surfaceRaised, p.textPrimary, 12};
  // A light theme keeps the greys of its base, so the base given for one must have greys meant for
  // light surfaces.
  if (dark) theme.greys = darkGreys(p);
  return theme;
}

Theme forBrightness(Brightness brightness) {
  // Both modes start from the light design theme; for dark, build replaces the scheme, the
  // surfaces and, at its end, the greys.
  return build(
      brightness == Brightness::Dark ? AppDelmoraColors::dark() : AppDelmoraColors::light(),
      brightness, delmora::DelmoraTheme::light());
}

}  // namespace AppDelmoraTheme

// Works on a copy and leaves the source as it was. The sizes are fixed numbers and not factors, so
// running it on its own result changes nothing: a 14 pixel bodyLarge stays 14.
Theme denseViewportTheme(const Theme& source) {
  Theme theme = source;
  theme.density = delmora::VisualDensity::Compact;
  theme.shrinkWrapTargets = true;

  theme.text.headlineSmall.size = 20;
  theme.text.titleLarge.size = 18;
  theme.text.titleMedium.size = 15;
  theme.text.titleSmall.size = 13;
  theme.text.bodyLarge.size = 14;
  theme.text.bodyMedium.size = 13;
  theme.text.bodySmall.size = 11;
  theme.text.labelLarge.size = 12;
  theme.text.labelMedium.size = 11;
  theme.text.labelSmall.size = 10;

  theme.iconButton = delmora::IconButtonStyle{32, 4, true};

  // Keeps the border the card already has and changes the radius alone: a card from build goes
  // from 12 to 8 with its line of width 1 intact. A card without a shape gets a line in the
  // scheme's outline colour.
  std::optional<delmora::BorderSide> side;
  if (theme.card.shape)
    side = theme.card.shape->side;
  else
    side = delmora::BorderSide{theme.colors.outline, 1};
  theme.card.shape = OutlineBorder{8, side};

  // A style the theme does not set stays unset, so the default button is not replaced by a
  // half-filled style. For the others, colours, radius and border are kept.
  const auto tighten = [](std::optional<ButtonStyle>& style, int height, QMargins padding) {
    if (!style) return;
    style->minimumHeight = height;
    style->padding = padding;
    style->shrinkWrap = true;
  };
  tighten(theme.filledButton, 34, QMargins(12, 8, 12, 8));
  tighten(theme.outlinedButton, 34, QMargins(12, 8, 12, 8));
  tighten(theme.textButton, 32, QMargins(10, 6, 10, 6));
  return theme;
}
