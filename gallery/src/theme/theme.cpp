/*
 * Finds the theme that applies to a widget, turns styles and colours into Qt fonts and palettes,
 * and blends two themes for a gradual change. Theme::lerp starts from a copy of the target and
 * uses the lerpInto overloads to pull its colours back towards the old theme, so whatever isn't
 * blended has the target's value from the first step. Those overloads take the target first and
 * the old value second, the reverse of lerpColor.
 */
#include "gallery/src/theme/theme.h"

#include <QWidget>

#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/delmora_fonts.h"
#include "gallery/src/theme/theme_scope.h"

namespace delmora {

QFont TextStyle::font(std::optional<int> weightOverride) const {
  // An empty family stands for the bundled one. Pixel sizes are whole numbers in QFont, so a
  // fractional size is rounded here.
  QFont result(family.isEmpty() ? kFontFamily : family);
  result.setPixelSize(qRound(size));
  result.setWeight(QFont::Weight(weightOverride.value_or(weight)));
  return result;
}

QFont TextStyle::fontAt(qreal pixelSize, std::optional<int> weightOverride) const {
  // Works on a copy, so the shared style keeps its own size while family and weight rules stay
  // those of font().
  TextStyle sized = *this;
  sized.size = pixelSize;
  return sized.font(weightOverride);
}

Motion Motion::still() {
  // Starts from the default Motion and zeroes the durations named here; a duration field added
  // later keeps its default until it is listed too. ShareAnimation::moveTo() takes a duration of 0
  // as a jump to the end.
  Motion motion;
  motion.toastIn = motion.toastOut = motion.buttonFade = 0;
  motion.dropdownOpen = motion.dropdownClose = motion.dropdownBorder = motion.dropdownItem = 0;
  motion.switchToggle = motion.counterPill = motion.themeChange = 0;
  motion.contentDim = motion.pageMove = 0;
  motion.tileSurface = 0;
  motion.spinnerTurns = false;
  return motion;
}

const Theme& Theme::of(const QWidget* widget) {
  // The widget itself is tried first, then its parents, so the innermost scope wins. A null widget
  // skips the loop and gets the light theme.
  for (const QWidget* current = widget; current; current = current->parentWidget())
    if (const ThemeScope* scope = ThemeScope::on(current)) return scope->theme();
  return DelmoraTheme::light();
}

QColor lerpColor(const QColor& from, const QColor& to, double t) {
  // An invalid colour has no channels to mix, so the change is a jump to `to`. From 1 upwards `to`
  // is returned untouched, which also keeps an overshooting t from leaving the colour range.
  if (!from.isValid() || !to.isValid() || t >= 1) return to;
  if (t <= 0) return from;
  // Alpha is mixed like the other channels: from alpha 0 to alpha 1, a t of 0.25 gives 0.25.
  const auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
  return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                          mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

QColor withOpacity(QColor color, qreal opacity) {
  // Scales the alpha the colour already has instead of replacing it: 0.5 at an opacity of 0.38
  // becomes 0.19.
  color.setAlphaF(float(color.alphaF() * opacity));
  return color;
}

QPalette Theme::palette() const {
  QPalette result;
  const auto set = [&result](QPalette::ColorRole role, const QColor& color) {
    result.setColor(QPalette::All, role, color);
  };
  set(QPalette::Window, windowBackground);
  set(QPalette::WindowText, colors.onSurface);
  set(QPalette::Base, colors.surface);
  set(QPalette::AlternateBase, colors.surfaceContainerLow);
  set(QPalette::Text, colors.onSurface);
  set(QPalette::Button, colors.surfaceContainerHighest);
  set(QPalette::ButtonText, colors.onSurface);
  set(QPalette::BrightText, colors.onError);
  set(QPalette::Highlight, colors.primary);
  set(QPalette::HighlightedText, colors.onPrimary);
  set(QPalette::Link, colors.primary);
  set(QPalette::ToolTipBase, colors.inverseSurface);
  set(QPalette::ToolTipText, colors.onInverseSurface);
  set(QPalette::PlaceholderText, colors.onSurfaceVariant);
  set(QPalette::Light, colors.surfaceBright);
  set(QPalette::Midlight, colors.outlineVariant);
  set(QPalette::Mid, colors.outline);
  set(QPalette::Dark, colors.outline);
  set(QPalette::Shadow, colors.shadow);
  // Must follow the calls above, since they write to all colour groups and would overwrite the
  // disabled text colours.
  const QColor disabledText = withOpacity(colors.onSurface, 0.38);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    result.setColor(QPalette::Disabled, role, disabledText);
  return result;
}

namespace {

void lerpInto(std::optional<QColor>& to, const std::optional<QColor>& from, double t) {
  // With a colour missing on either side there is nothing to blend, and `to` stays as the target
  // has it, set or unset.
  if (to && from) to = lerpColor(*from, *to, t);
}

void lerpInto(QColor& to, const QColor& from, double t) {
  to = lerpColor(from, to, t);
}

void lerpInto(TextStyle& to, const TextStyle& from, double t) {
  // Only the colour moves; size, weight and family are already the target's, so text changes its
  // measure once and not on every step.
  lerpInto(to.color, from.color, t);
}

void lerpInto(std::optional<BorderSide>& to, const std::optional<BorderSide>& from, double t) {
  // The width isn't blended. A side that only one theme has appears or vanishes at once.
  if (to && from) lerpInto(to->color, from->color, t);
}

void lerpInto(OutlineBorder& to, const OutlineBorder& from, double t) {
  lerpInto(to.side, from.side, t);
}

void lerpInto(std::optional<ButtonStyle>& to, const std::optional<ButtonStyle>& from, double t) {
  if (!to || !from) return;
  lerpInto(to->background, from->background, t);
  lerpInto(to->foreground, from->foreground, t);
  lerpInto(to->shadow, from->shadow, t);
  lerpInto(to->side, from->side, t);
}

// Runs `fn` only when both themes have the style, passing the one being filled first and the old
// one second; otherwise the target's stays as it is.
template <class Style, class Fn>
void lerpOptional(std::optional<Style>& to, const std::optional<Style>& from, Fn&& fn) {
  if (to && from) fn(*to, *from);
}

}  // namespace

Theme Theme::lerp(const Theme& from, const Theme& to, double t) {
  Theme result = to;
  // There is no matching shortcut for 0: even then the colours are the old theme's but the
  // unblended values the target's.
  if (t >= 1) return result;
#define DELMORA_LERP_ROLE(role) lerpInto(result.colors.role, from.colors.role, t);
  // The list macro expands the step for each role it names, so a role added to the list is blended
  // without a change here. The greys below work the same way, leaving their default `argb` unused.
  DELMORA_COLOR_SCHEME_ROLES(DELMORA_LERP_ROLE)
#undef DELMORA_LERP_ROLE
#define DELMORA_LERP_GREY(name, argb) lerpInto(result.greys.name, from.greys.name, t);
  DELMORA_COMPONENT_GREYS(DELMORA_LERP_GREY)
#undef DELMORA_LERP_GREY
  for (auto [mine, theirs] : {std::pair{&result.text.headlineSmall, &from.text.headlineSmall},
                              {&result.text.titleLarge, &from.text.titleLarge},
                              {&result.text.titleMedium, &from.text.titleMedium},
                              {&result.text.titleSmall, &from.text.titleSmall},
                              {&result.text.bodyLarge, &from.text.bodyLarge},
                              {&result.text.bodyMedium, &from.text.bodyMedium},
                              {&result.text.bodySmall, &from.text.bodySmall},
                              {&result.text.labelLarge, &from.text.labelLarge},
                              {&result.text.labelMedium, &from.text.labelMedium},
                              {&result.text.labelSmall, &from.text.labelSmall}})
    lerpInto(*mine, *theirs, t);
  lerpInto(result.windowBackground, from.windowBackground, t);
  lerpInto(result.canvas, from.canvas, t);
  lerpInto(result.iconColor, from.iconColor, t);
  lerpInto(result.input.fillColor, from.input.fillColor, t);
  lerpInto(result.input.labelColor, from.input.labelColor, t);
  lerpInto(result.input.hintColor, from.input.hintColor, t);
  lerpInto(result.input.border, from.input.border, t);
  lerpInto(result.input.enabledBorder, from.input.enabledBorder, t);
  lerpInto(result.input.focusedBorder, from.input.focusedBorder, t);
  lerpInto(result.filledButton, from.filledButton, t);
  lerpInto(result.elevatedButton, from.elevatedButton, t);
  lerpInto(result.outlinedButton, from.outlinedButton, t);
  lerpInto(result.textButton, from.textButton, t);
  lerpInto(result.card.color, from.card.color, t);
  lerpInto(result.card.shadow, from.card.shadow, t);
  lerpInto(result.card.surfaceTint, from.card.surfaceTint, t);
  // The optional shape is unwrapped here because the OutlineBorder overload takes plain
  // references; the corner radius stays the target's.
  if (result.card.shape && from.card.shape) lerpInto(*result.card.shape, *from.card.shape, t);
  lerpOptional(result.chip, from.chip, [t](ChipStyle& a, const ChipStyle& b) {
    lerpInto(a.background, b.background, t);
    lerpInto(a.disabled, b.disabled, t);
    lerpInto(a.selected, b.selected, t);
    lerpInto(a.shape, b.shape, t);
    lerpInto(a.labelColor, b.labelColor, t);
    lerpInto(a.secondaryLabelColor, b.secondaryLabelColor, t);
  });
  lerpOptional(result.appBar, from.appBar, [t](AppBarStyle& a, const AppBarStyle& b) {
    lerpInto(a.background, b.background, t);
    lerpInto(a.foreground, b.foreground, t);
  });
  lerpOptional(result.navigationBar, from.navigationBar,
               [t](NavigationBarStyle& a, const NavigationBarStyle& b) {
                 lerpInto(a.background, b.background, t);
                 lerpInto(a.indicator, b.indicator, t);
                 lerpInto(a.labelColor, b.labelColor, t);
               });
  lerpOptional(result.switchStyle, from.switchStyle, [t](SwitchStyle& a, const SwitchStyle& b) {
    lerpInto(a.thumbOn, b.thumbOn, t);
    lerpInto(a.thumbOff, b.thumbOff, t);
    lerpInto(a.trackOn, b.trackOn, t);
    lerpInto(a.trackOff, b.trackOff, t);
  });
  lerpOptional(result.snackBar, from.snackBar, [t](SnackBarStyle& a, const SnackBarStyle& b) {
    lerpInto(a.background, b.background, t);
    lerpInto(a.text, b.text, t);
  });
  lerpOptional(result.divider, from.divider,
               [t](DividerStyle& a, const DividerStyle& b) { lerpInto(a.color, b.color, t); });
  // The target decides which extensions exist: one found only in the old theme is dropped, and one
  // found only in the target is kept unblended.
  for (auto& [type, extension] : result.m_extensions) {
    const auto old = from.m_extensions.find(type);
    // The old extension does the blending, with the target's as its argument. That argument is
    // still the untouched copy, as the assignment replaces it only after lerpTo() has returned.
    if (old != from.m_extensions.end()) extension = old->second->lerpTo(*extension, t);
  }
  return result;
}

}  // namespace delmora
