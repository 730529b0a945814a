/*
 * Checks the palette constants role by role, how a widget finds the palette in force, and how the
 * palette is carried into a built theme, its dense variant and the blend between two themes. The
 * tests build their themes through appTheme(), which joins a palette constant to a brightness. The
 * palette travels as an extension of the theme, so the tests read it back from there to compare it
 * with the scheme.
 */
#include <gtest/gtest.h>
#include <QWidget>
#include <functional>

#include "app/theme/delmora_theme.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Brightness;
using delmora::Theme;

namespace {

// The pointer to member lets one table row read the same field from the light and the dark
// palette. The expected texts must be in the form argbText() gives, upper case and with alpha
// digits only for colours that are not opaque.
struct ColorRole {
  const char* name;
  QColor AppDelmoraColors::*field;
  const char* light;
  const char* dark;
};

// The palette as the screens are drawn for, role by role.
const ColorRole kRoles[] = {
    {"background", &AppDelmoraColors::background, "#F2F8F5", "#0B0E14"},
    {"surface", &AppDelmoraColors::surface, "#FCFFFD", "#11141D"},
    {"surfaceRaised", &AppDelmoraColors::surfaceRaised, "#FFFFFF", "#161B26"},
    {"inputFill", &AppDelmoraColors::inputFill, "#E6F2ED", "#1A202C"},
    {"card", &AppDelmoraColors::card, "#FFFFFF", "#11141D"},
    {"textPrimary", &AppDelmoraColors::textPrimary, "#10211D", "#FFFFFF"},
    {"textSecondary", &AppDelmoraColors::textSecondary, "#3F5B53", "#E2E8F0"},
    {"textMuted", &AppDelmoraColors::textMuted, "#6D817A", "#B6C2D2"},
    {"border", &AppDelmoraColors::border, "#C7DED6", "#334155"},
    {"borderStrong", &AppDelmoraColors::borderStrong, "#78A89A", "#64748B"},
    {"brand", &AppDelmoraColors::brand, "#0F7C66", "#0F7C66"},
    {"onBrand", &AppDelmoraColors::onBrand, "#FFFFFF", "#0B0E14"},
    {"success", &AppDelmoraColors::success, "#087957", "#34D399"},
    {"warning", &AppDelmoraColors::warning, "#B7791F", "#FBBF24"},
    {"danger", &AppDelmoraColors::danger, "#C83C3C", "#F87171"},
    {"info", &AppDelmoraColors::info, "#0B7285", "#38BDF8"},
    {"disabledFill", &AppDelmoraColors::disabledFill, "#DDEBE6", "#1A1F2B"},
    {"disabledText", &AppDelmoraColors::disabledText, "#748983", "#64748B"},
    {"headerText", &AppDelmoraColors::headerText, "#10211D", "#FFFFFF"},
    {"spareColor", &AppDelmoraColors::spareColor, "#FFFFFF", "#FFFFFF"},
    {"sidebarText", &AppDelmoraColors::sidebarText, "#D7F0EA", "#E2E8F0"},
    {"navigationSelected", &AppDelmoraColors::navigationSelected, "#3329A38E", "#1A1F2E"},
    {"shadow", &AppDelmoraColors::shadow, "#1E0A3D34", "#66000000"},
};

// Opaque colours drop their alpha so they match the six-digit entries; otherwise #F2F8F5 would
// come out as #FFF2F8F5. A translucent one keeps it in front, as in #3329A38E with alpha 0x33.
QString argbText(const QColor& color) {
  return color.alpha() == 255 ? color.name(QColor::HexRgb).toUpper()
                              : color.name(QColor::HexArgb).toUpper();
}

// Palette and brightness change together, while the base theme is the light one in both cases, so
// what differs between the two results comes from the first two arguments.
Theme appTheme(Brightness brightness) {
  return AppDelmoraTheme::build(
      brightness == Brightness::Dark ? AppDelmoraColors::dark() : AppDelmoraColors::light(),
      brightness, delmora::DelmoraTheme::light());
}

}  // namespace

TEST(AppDelmoraColors, EveryRoleOfBothConstantsHoldsItsValue) {
  const AppDelmoraColors& light = *AppDelmoraColors::light();
  const AppDelmoraColors& dark = *AppDelmoraColors::dark();
  for (const ColorRole& role : kRoles) {
    EXPECT_EQ(argbText(light.*role.field), QString::fromLatin1(role.light)) << role.name;
    EXPECT_EQ(argbText(dark.*role.field), QString::fromLatin1(role.dark)) << role.name;
  }
  // Gradients carry an orientation besides their two colours, so they do not fit the role table
  // and are compared whole.
  const auto gradient = [](const char* from, const char* to, Qt::Orientation orientation) {
    return DelmoraGradient{QColor::fromString(QLatin1StringView(from)),
                           QColor::fromString(QLatin1StringView(to)), orientation};
  };
  EXPECT_EQ(light.headerGradient, gradient("#FCFFFD", "#E7F4EF", Qt::Horizontal));
  EXPECT_EQ(light.spareGradient, gradient("#0A5C52", "#0C7281", Qt::Vertical));
  EXPECT_EQ(dark.headerGradient, gradient("#11141D", "#0B0E14", Qt::Vertical));
  EXPECT_EQ(dark.spareGradient, gradient("#0B0E14", "#0E1118", Qt::Vertical));
}

TEST(DelmoraThemeContext, ThePaletteOfTheThemeInForceElseTheDarkConstant) {
  QWidget window;
  auto* inner = new QWidget(&window);
  // No scope at all, and a scope whose (light) theme carries no palette: both read dark.
  EXPECT_EQ(DelmoraThemeContext::delmora(inner).background, AppDelmoraColors::dark()->background);
  delmora::ThemeScope::install(window, delmora::DelmoraTheme::light());
  // The scope's theme is light, yet the answer is the dark palette: the fallback depends on the
  // missing palette and not on the theme's brightness.
  EXPECT_EQ(DelmoraThemeContext::delmora(inner).textPrimary, AppDelmoraColors::dark()->textPrimary);

  delmora::ThemeScope::install(window, appTheme(Brightness::Light));
  EXPECT_EQ(DelmoraThemeContext::delmora(inner).background, AppDelmoraColors::light()->background);
  // A scope on the widget itself wins over the one on its window, which still holds the light
  // theme at this point.
  delmora::ThemeScope::install(*inner, appTheme(Brightness::Dark));
  EXPECT_EQ(DelmoraThemeContext::delmora(inner).background, AppDelmoraColors::dark()->background);
}

TEST(AppDelmoraTheme, BuildPutsThePaletteIntoTheScheme) {
  for (Brightness brightness : {Brightness::Light, Brightness::Dark}) {
    const Theme theme = appTheme(brightness);
    // The expectations compare the scheme with the palette found inside the same theme, so they
    // show which role feeds which slot; the colour values themselves are pinned by the role table.
    const AppDelmoraColors& p = *theme.extension<AppDelmoraColors>();
    const bool dark = brightness == Brightness::Dark;
    SCOPED_TRACE(dark ? "dark" : "light");
    EXPECT_EQ(theme.brightness, brightness);
    // No choice by brightness is needed here because the brand colour is the same in both
    // palettes, as the last expectation of this test confirms.
    EXPECT_EQ(theme.colors.primary, QColor(u"#0F7C66"_s));
    EXPECT_EQ(theme.colors.onPrimary, dark ? QColor(u"#0B0E14"_s) : QColor(u"#FFFFFF"_s));
    // These two colours belong to no role of the table, so they are written out for each
    // brightness.
    EXPECT_EQ(theme.colors.secondary, dark ? QColor(u"#2DD4BF"_s) : QColor(u"#0F766E"_s));
    EXPECT_EQ(theme.colors.tertiary, p.info);
    EXPECT_EQ(theme.colors.error, p.danger);
    EXPECT_EQ(theme.colors.surfaceContainerHighest, p.inputFill);
    EXPECT_EQ(theme.colors.outlineVariant, p.borderStrong);
    EXPECT_EQ(theme.windowBackground, p.background);
    EXPECT_EQ(theme.text.bodyMedium.color, p.textPrimary);
    EXPECT_EQ(theme.text.labelSmall.color, p.textSecondary);
    EXPECT_EQ(theme.card.elevation, dark ? 1 : 2);
    EXPECT_EQ(theme.card.shape->radius, 12);
    EXPECT_EQ(theme.input.focusedBorder.side->width, 2);
    EXPECT_EQ(theme.filledButton->weight, 700);
    EXPECT_EQ(theme.switchStyle->trackOn, delmora::withOpacity(QColor(u"#0F7C66"_s), 0.32));
  }
  EXPECT_EQ(AppDelmoraColors::light()->brand, AppDelmoraColors::dark()->brand);
}

TEST(DenseViewportTheme, CardsKeepTheirBorderAtRadiusEightAndTypeShrinks) {
  const Theme normal = appTheme(Brightness::Light);
  const Theme dense = denseViewportTheme(normal);
  EXPECT_EQ(dense.card.shape->radius, 8);
  // The radius changes but the border colour must survive, so it is compared with the normal theme
  // instead of a fixed value.
  EXPECT_EQ(dense.card.shape->side->color, normal.card.shape->side->color);
  EXPECT_EQ(dense.density, delmora::VisualDensity::Compact);
  EXPECT_EQ(dense.text.headlineSmall.size, 20);
  EXPECT_EQ(dense.text.bodyMedium.size, 13);
  EXPECT_EQ(dense.text.labelSmall.size, 10);
  EXPECT_EQ(dense.text.titleMedium.weight, normal.text.titleMedium.weight);
  EXPECT_EQ(dense.filledButton->minimumHeight, 34);
  EXPECT_EQ(dense.textButton->padding, QMargins(10, 6, 10, 6));
  EXPECT_EQ(dense.iconButton.minimumSize, 32);
  // A theme whose card has no corner-rounded shape gets a side in the outline colour.
  Theme bare = normal;
  // Only this copy loses its shape; `normal` keeps its own and still supplies the outline colour
  // expected next.
  bare.card.shape.reset();
  EXPECT_EQ(denseViewportTheme(bare).card.shape->side->color, normal.colors.outline);
  // A base theme without button styles gets none.
  EXPECT_FALSE(denseViewportTheme(delmora::DelmoraTheme::light()).filledButton.has_value());
}

TEST(AppDelmoraTheme, TheChangeOfThemeMovesThePaletteToo) {
  const Theme light = appTheme(Brightness::Light);
  const Theme dark = appTheme(Brightness::Dark);
  const Theme half = Theme::lerp(light, dark, 0.5);
  const QColor mixed = half.extension<AppDelmoraColors>()->background;
  EXPECT_EQ(mixed, delmora::lerpColor(AppDelmoraColors::light()->background,
                                      AppDelmoraColors::dark()->background, 0.5));
  // Guards the comparison above: a blend that jumped straight to the dark palette would fail here.
  EXPECT_NE(mixed, AppDelmoraColors::dark()->background);
  // At 1 the blend must land exactly on the dark palette, with no rounding left over from the
  // light one.
  EXPECT_EQ(Theme::lerp(light, dark, 1).extension<AppDelmoraColors>()->background,
            AppDelmoraColors::dark()->background);
  EXPECT_EQ(dark.motion.themeChange, 200);
}
