/*
 * Turns a tone into a colour: most tones read a role of the palette and so differ between light
 * and dark, while the fixed ones are the same under every theme.
 */
#include "app/theme/tone_colors.h"

#include "app/theme/delmora_theme.h"

QColor toneColor(Tone tone, const delmora::Theme& theme) {
  const AppDelmoraColors* carried = theme.extension<AppDelmoraColors>();
  const AppDelmoraColors& palette = carried ? *carried : *AppDelmoraColors::dark();
  switch (tone) {
    case Tone::Info:
      return palette.info;
    case Tone::Success:
      return palette.success;
    case Tone::Warning:
      return palette.warning;
    case Tone::Danger:
      return palette.danger;
    case Tone::DangerContainer:
      // Comes from the theme's scheme and not from the palette. A scheme that never set it holds
      // an invalid QColor, and danger then stands in.
      return theme.colors.errorContainer.isValid() ? theme.colors.errorContainer : palette.danger;
    case Tone::Secondary:
      return palette.textSecondary;
    case Tone::Muted:
      return palette.textMuted;
    case Tone::Brand:
      return palette.brand;
    case Tone::FixedGreen:
      return {0x38, 0x8E, 0x3C};
    case Tone::FixedBlue:
      return {0x0B, 0x7F, 0xA4};
    case Tone::FixedAmber:
      return {0xC7, 0x78, 0x00};
    case Tone::FixedRed:
      return {0xD4, 0x47, 0x3C};
    case Tone::FixedOrange:
      return {0xFF, 0x8A, 0x00};
    case Tone::FixedCobalt:
      return {0x2A, 0x5E, 0xA8};
  }
  // Reached by a value that no case names. Without a default label the compiler can warn when a
  // new tone has no case.
  return palette.textSecondary;
}

QColor toneColor(Tone tone, const QWidget* context) {
  return toneColor(tone, delmora::Theme::of(context));
}
