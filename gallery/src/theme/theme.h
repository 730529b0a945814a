#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPalette>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>

class QWidget;

namespace delmora {

enum class Brightness { Light, Dark };

// The Material 3 colour roles, in the order of the generated seed tables.
#define DELMORA_COLOR_SCHEME_ROLES(X)                                                              \
  X(primary)                                                                                       \
  X(onPrimary)                                                                                     \
  X(primaryContainer)                                                                              \
  X(onPrimaryContainer)                                                                            \
  X(secondary)                                                                                     \
  X(onSecondary)                                                                                   \
  X(secondaryContainer) X(onSecondaryContainer) X(tertiary) X(onTertiary) X(tertiaryContainer)     \
      X(onTertiaryContainer) X(error) X(onError) X(errorContainer) X(onErrorContainer) X(surface)  \
          X(onSurface) X(surfaceVariant) X(onSurfaceVariant) X(surfaceContainerLowest)             \
              X(surfaceContainerLow) X(surfaceContainer) X(surfaceContainerHigh)                   \
                  X(surfaceContainerHighest) X(surfaceDim) X(surfaceBright) X(inverseSurface)      \
                      X(onInverseSurface) X(inversePrimary) X(outline) X(outlineVariant) X(shadow) \
                          X(scrim) X(surfaceTint)

struct ColorScheme {
#define DELMORA_DECLARE_ROLE(role) QColor role;
  DELMORA_COLOR_SCHEME_ROLES(DELMORA_DECLARE_ROLE)
#undef DELMORA_DECLARE_ROLE
};

// The fixed greys the design system's components are drawn with, by use. The base theme holds
// the greys drawn for light surfaces; a dark theme gives its own, so no light slab or vanishing
// border is left on a dark window.
#define DELMORA_COMPONENT_GREYS(X)                                                   \
  X(fieldFill, 0xFFFFFFFF)              /* text field and dropdown, enabled */       \
  X(fieldFillDisabled, 0xFFF5F5F5)      /* dropdown, disabled */                     \
  X(fieldBorder, 0xFFBDBDBD)            /* field outline, enabled */                 \
  X(fieldBorderDisabled, 0xFFE0E0E0)    /* field outline, disabled */                \
  X(fieldText, 0xFF1A1A1A)              /* typed text, dropdown value, list rows */  \
  X(fieldTextDisabled, 0xFF616161)      /* typed text, disabled; the eye, enabled */ \
  X(hint, 0xFF9E9E9E)                   /* placeholders, counter */                  \
  X(faint, 0xFFBDBDBD)                  /* the eye and counter, disabled */          \
  X(arrow, 0x8A000000)                  /* the dropdown's arrow */                   \
  X(counterPill, 0x09000000)            /* the counter's pill */                     \
  X(panel, 0xFFFFFFFF)                  /* the dropdown's open list */               \
  X(panelBorder, 0x0F000000)            /*  and its outline */                       \
  X(itemIcon, 0xFF757575)               /* an unselected row's icon */               \
  X(switchTitle, 0xFF212121)            /* switch title, enabled */                  \
  X(switchTitleDisabled, 0xFF9E9E9E)    /* switch title, disabled */                 \
  X(switchSubtitle, 0xFF757575)         /* switch subtitle, enabled */               \
  X(switchSubtitleDisabled, 0xFFBDBDBD) /* switch subtitle, disabled */              \
  X(trackOff, 0xFFE0E0E0)               /* switch track when off */                  \
  X(trackOffDisabled, 0xFFEEEEEE)       /*  and disabled */                          \
  X(thumb, 0xFFFFFFFF)                  /* switch thumb */                           \
  X(thumbDisabled, 0xFFF5F5F5)          /*  and disabled */                          \
  X(toastCard, 0xFFFFFFFF)              /* the toast's card */                       \
  X(toastBorder, 0xB3F5F5F5)            /*  its outline */                           \
  X(toastText, 0xFF1A1A1A)              /*  its title and message */

struct ComponentGreys {
#define DELMORA_DECLARE_GREY(name, argb) QColor name = QColor::fromRgba(argb);
  DELMORA_COMPONENT_GREYS(DELMORA_DECLARE_GREY)
#undef DELMORA_DECLARE_GREY
};

struct TextStyle {
  qreal size = 14;
  int weight = 400;
  std::optional<QColor> color;
  qreal lineHeight = 0;  // a multiple of the size; 0 keeps the font's own
  QString family;

  // The style's font in logical pixels; `weight` overrides the style's weight when given.
  QFont font(std::optional<int> weight = {}) const;
  // The style's font at a fixed size, as components that name their own size draw it.
  QFont fontAt(qreal pixelSize, std::optional<int> weight = {}) const;
  QColor colorOr(const QColor& fallback) const { return color.value_or(fallback); }
};

struct TextTheme {
  TextStyle headlineSmall, titleLarge, titleMedium, titleSmall, bodyLarge, bodyMedium, bodySmall,
      labelLarge, labelMedium, labelSmall;
};

struct BorderSide {
  QColor color;
  qreal width = 1;
};

struct OutlineBorder {
  qreal radius = 4;
  std::optional<BorderSide> side;  // none: the field's own default side
};

struct InputDecorationTheme {
  bool filled = false;
  bool dense = false;
  QColor fillColor;
  QMargins contentPadding{12, 16, 12, 16};
  OutlineBorder border, enabledBorder, focusedBorder;
  std::optional<QColor> labelColor, hintColor;
};

struct ButtonStyle {
  std::optional<QColor> background, foreground, shadow;
  std::optional<int> weight;
  std::optional<qreal> radius, elevation;
  std::optional<BorderSide> side;
  std::optional<int> minimumHeight;
  std::optional<QMargins> padding;
  bool shrinkWrap = false;
};

struct CardStyle {
  std::optional<QColor> color, shadow, surfaceTint;
  std::optional<qreal> elevation;
  std::optional<OutlineBorder> shape;
};

struct ChipStyle {
  QColor background, disabled, selected;
  OutlineBorder shape;
  std::optional<QColor> labelColor, secondaryLabelColor;
};

struct AppBarStyle {
  QColor background, foreground;
  qreal elevation = 0;
  bool centerTitle = false;
};

struct NavigationBarStyle {
  QColor background, indicator, labelColor;
  qreal labelSize = 12;
};

struct SwitchStyle {
  QColor thumbOn, thumbOff, trackOn, trackOff;
};

struct SnackBarStyle {
  QColor background, text;
  qreal radius = 4;
};

struct DividerStyle {
  QColor color;
  qreal thickness = 1;
};

struct IconButtonStyle {
  int minimumSize = 40;
  int padding = 8;
  bool shrinkWrap = false;
};

enum class VisualDensity { Standard, Compact };

// How long each motion of the components lasts, in milliseconds. Part of the theme so that
// tests and screenshots can run the same widgets without waiting on real time.
struct Motion {
  int toastLife = 3000, toastIn = 200, toastOut = 140;
  int buttonFade = 80;
  int dropdownOpen = 130, dropdownClose = 90, dropdownBorder = 120, dropdownItem = 120;
  int switchToggle = 160, counterPill = 140, themeChange = 200;
  int contentDim = 180;      // content fading to or from its dimmed look while it reloads
  int pageMove = 220;        // a pager sliding to another page
  int tileSurface = 200;     // a selectable tile's fill and border turning to its new look
  bool spinnerTurns = true;  // false draws spinners still, for pictures

  // Every motion finished at once, spinners still; toasts keep their life.
  static Motion still();
};

// A value of its own type carried by a theme, found by that type.
class ThemeExtension {
 public:
  virtual ~ThemeExtension() = default;
  // The extension `t` of the way from this one to `other` (an extension of the same type).
  virtual std::shared_ptr<const ThemeExtension> lerpTo(const ThemeExtension& other,
                                                       double t) const = 0;
};

class Theme {
 public:
  Brightness brightness = Brightness::Light;
  ColorScheme colors;
  TextTheme text;
  QColor windowBackground, canvas, iconColor;
  InputDecorationTheme input;
  ComponentGreys greys;
  std::optional<ButtonStyle> filledButton, elevatedButton, outlinedButton, textButton;
  CardStyle card;
  std::optional<ChipStyle> chip;
  std::optional<AppBarStyle> appBar;
  std::optional<NavigationBarStyle> navigationBar;
  std::optional<SwitchStyle> switchStyle;
  std::optional<SnackBarStyle> snackBar;
  std::optional<DividerStyle> divider;
  IconButtonStyle iconButton;
  VisualDensity density = VisualDensity::Standard;
  bool shrinkWrapTargets = false;
  Motion motion;

  // The one height of a one-line field (text field, dropdown, search field), so fields side by
  // side line up: the dropdown's 48, less the compact density's 8 on small windows.
  int fieldHeight() const { return density == VisualDensity::Compact ? 40 : 48; }

  // The theme in force at `widget`: that of the nearest scope on it or an ancestor, else the
  // design system's base theme.
  static const Theme& of(const QWidget* widget);

  template <class T>
  const T* extension() const {
    const auto found = m_extensions.find(std::type_index(typeid(T)));
    return found == m_extensions.end() ? nullptr : static_cast<const T*>(found->second.get());
  }
  template <class T>
  void setExtension(std::shared_ptr<const T> value) {
    m_extensions[std::type_index(typeid(T))] = std::move(value);
  }
  void clearExtensions() { m_extensions.clear(); }

  // The Qt palette the standard widgets under this theme draw with.
  QPalette palette() const;

  // Colours `t` of the way from `from` to `to`; everything else is `to`'s.
  static Theme lerp(const Theme& from, const Theme& to, double t);

 private:
  std::map<std::type_index, std::shared_ptr<const ThemeExtension>> m_extensions;
};

QColor lerpColor(const QColor& from, const QColor& to, double t);
QColor withOpacity(QColor color, qreal opacity);

}  // namespace delmora
