// Every text and icon colour of the app against the background it is drawn on, in both themes,
// measured as WCAG contrast: at least 4.5:1 for body text, 3:1 for large text and icons. Where
// the palette or a component fixes a pair that reads lower, the row names that pair and holds it
// to what it has, so no later change lowers it further unnoticed.
#include <gtest/gtest.h>
#include <QWidget>
#include <functional>

#include "app/theme/delmora_theme.h"
#include "app/widgets/app_style.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/wcag_contrast.h"

using delmora::Brightness;
using delmora::ComponentGreys;
using delmora::Theme;
using wcag::contrast;
using wcag::over;

namespace {

constexpr double kBody = 4.5;
constexpr double kLargeOrIcon = 3.0;

struct Drawn {
  const Theme& theme;
  const AppDelmoraColors& p;
  const QWidget& at;  // a widget under the theme, for what the style reads there
};
using ColourOf = std::function<QColor(const Drawn&)>;

ColourOf role(QColor AppDelmoraColors::*field) {
  return [field](const Drawn& d) { return d.p.*field; };
}
ColourOf grey(QColor ComponentGreys::*field) {
  return [field](const Drawn& d) { return d.theme.greys.*field; };
}
ColourOf qtRole(QPalette::ColorRole colorRole) {
  return [colorRole](const Drawn& d) { return d.theme.palette().color(colorRole); };
}
ColourOf gradientEnd(bool to) {
  return [to](const Drawn& d) { return to ? d.p.headerGradient.to : d.p.headerGradient.from; };
}

enum class Modes { Both, Light, Dark };

struct Pair {
  const char* name;
  ColourOf foreground, background;
  double minimum;
  const char* fixedBy = nullptr;  // the pair the palette or a component fixes below the rule
  Modes modes = Modes::Both;
};

using P = AppDelmoraColors;
using G = ComponentGreys;

const Pair kPairs[] = {
    // Body and display text, labels and subtitles on every surface.
    {"text on background", role(&P::textPrimary), role(&P::background), kBody},
    {"text on surface", role(&P::textPrimary), role(&P::surface), kBody},
    {"text on raised surface", role(&P::textPrimary), role(&P::surfaceRaised), kBody},
    {"text on input fill", role(&P::textPrimary), role(&P::inputFill), kBody},
    {"text on card", role(&P::textPrimary), role(&P::card), kBody},
    {"secondary text on background", role(&P::textSecondary), role(&P::background), kBody},
    {"secondary text on surface", role(&P::textSecondary), role(&P::surface), kBody},
    {"secondary text on card", role(&P::textSecondary), role(&P::card), kBody},
    {"secondary text on input fill", role(&P::textSecondary), role(&P::inputFill), kBody},
    {"field label on raised surface", role(&P::textSecondary), role(&P::surfaceRaised), kBody},
    {"header title on header start", role(&P::headerText), gradientEnd(false), kBody},
    {"header title on header end", role(&P::headerText), gradientEnd(true), kBody},
    {"header subtitle on header end", role(&P::textSecondary), gradientEnd(true), kBody},
    // Hints and minor lines in the muted text colour.
    {"hint on raised surface", role(&P::textMuted), role(&P::surfaceRaised), kBody, nullptr,
     Modes::Dark},
    {"hint on raised surface", role(&P::textMuted), role(&P::surfaceRaised), 4.1,
     "the light palette's muted text", Modes::Light},
    {"minor line on background", role(&P::textMuted), role(&P::background), kBody, nullptr,
     Modes::Dark},
    {"minor line on background", role(&P::textMuted), role(&P::background), 3.8,
     "the light palette's muted text", Modes::Light},
    {"empty-state icon on input fill", role(&P::textMuted), role(&P::inputFill), kLargeOrIcon},
    // The brand colour: icons, text and outlined buttons, on-brand text on filled ones.
    {"brand icon on background", role(&P::brand), role(&P::background), kLargeOrIcon},
    {"brand icon on card", role(&P::brand), role(&P::card), kLargeOrIcon},
    {"brand text on background", role(&P::brand), role(&P::background), kBody, nullptr,
     Modes::Light},
    {"brand text on background", role(&P::brand), role(&P::background), 3.7,
     "one brand colour in both palettes", Modes::Dark},
    {"brand text on card", role(&P::brand), role(&P::card), kBody, nullptr, Modes::Light},
    {"brand text on card", role(&P::brand), role(&P::card), 3.5,
     "one brand colour in both palettes", Modes::Dark},
    {"on-brand label on brand", role(&P::onBrand), role(&P::brand), kBody, nullptr, Modes::Light},
    {"on-brand label on brand", role(&P::onBrand), role(&P::brand), 3.7,
     "the dark palette's near-black on-brand colour", Modes::Dark},
    // Status colours: chips, badges and icons on cards and surfaces.
    {"success on card", role(&P::success), role(&P::card), kBody},
    {"danger on card", role(&P::danger), role(&P::card), kBody},
    {"info on card", role(&P::info), role(&P::card), kBody},
    {"warning on card", role(&P::warning), role(&P::card), kBody, nullptr, Modes::Dark},
    {"warning on card", role(&P::warning), role(&P::card), 3.6,
     "the light palette's warning colour", Modes::Light},
    {"warning chip on its tint", role(&P::warning),
     [](const Drawn& d) { return over(delmora::withOpacity(d.p.warning, 0.10), d.p.card); }, 3.2,
     "the light palette's warning colour", Modes::Light},
    {"success badge on its tint", role(&P::success),
     [](const Drawn& d) { return over(delmora::withOpacity(d.p.success, 0.12), d.p.card); }, kBody},
    {"disabled label on disabled fill", role(&P::disabledText), role(&P::disabledFill), 3.0,
     "the palettes' disabled pair"},
    // The design system's components under each theme.
    {"field text on field", grey(&G::fieldText), grey(&G::fieldFill), kBody},
    {"placeholder on field", grey(&G::hint), grey(&G::fieldFill), kBody, nullptr, Modes::Dark},
    {"placeholder on field", grey(&G::hint), grey(&G::fieldFill), 2.6,
     "the design system's placeholder grey", Modes::Light},
    {"dropdown arrow on field", grey(&G::arrow), grey(&G::fieldFill), kLargeOrIcon},
    {"eye on field", grey(&G::fieldTextDisabled), grey(&G::fieldFill), kLargeOrIcon},
    {"list row on panel", grey(&G::fieldText), grey(&G::panel), kBody},
    {"list row icon on panel", grey(&G::itemIcon), grey(&G::panel), kLargeOrIcon},
    {"switch title on background", grey(&G::switchTitle), role(&P::background), kBody},
    {"switch subtitle on background", grey(&G::switchSubtitle), role(&P::background), kBody,
     nullptr, Modes::Dark},
    {"switch subtitle on background", grey(&G::switchSubtitle), role(&P::background), 4.2,
     "the design system's subtitle grey", Modes::Light},
    {"toast text on toast", grey(&G::toastText), grey(&G::toastCard), kBody},
    // Qt's own controls under the app's style.
    {"tool tip text on tool tip", qtRole(QPalette::ToolTipText), qtRole(QPalette::ToolTipBase),
     kBody},
    {"menu entry on menu", qtRole(QPalette::Text), qtRole(QPalette::Base), kBody},
    {"scroll handle on background",
     [](const Drawn& d) { return AppStyle::scrollHandleColor(&d.at); }, role(&P::background),
     kLargeOrIcon},
    {"scroll handle on raised surface",
     [](const Drawn& d) { return AppStyle::scrollHandleColor(&d.at); }, role(&P::surfaceRaised),
     kLargeOrIcon},
    // Focus rings: the brand colour around a control, on-brand inside a filled one.
    {"focus ring on background", qtRole(QPalette::Highlight), role(&P::background), kLargeOrIcon},
    {"focus ring on raised surface", qtRole(QPalette::Highlight), role(&P::surfaceRaised),
     kLargeOrIcon},
    {"focus ring in a filled button", role(&P::onBrand), role(&P::brand), kLargeOrIcon},
};

bool shownIn(Modes modes, Brightness brightness) {
  return modes == Modes::Both || (modes == Modes::Dark) == (brightness == Brightness::Dark);
}

TEST(PaletteContrast, EveryColourReadsOnTheBackgroundItIsDrawnOn) {
  for (Brightness brightness : {Brightness::Light, Brightness::Dark}) {
    const Theme theme = AppDelmoraTheme::forBrightness(brightness);
    QWidget at;
    delmora::ThemeScope::install(at, theme);
    const Drawn drawn{theme, *theme.extension<AppDelmoraColors>(), at};
    const char* mode = brightness == Brightness::Dark ? "dark" : "light";
    for (const Pair& pair : kPairs) {
      if (!shownIn(pair.modes, brightness)) continue;
      const double ratio = contrast(pair.foreground(drawn), pair.background(drawn));
      EXPECT_GE(ratio, pair.minimum)
          << pair.name << " (" << mode << ")" << (pair.fixedBy ? ", fixed by " : "")
          << (pair.fixedBy ? pair.fixedBy : "");
    }
  }
}

// The table's own measure: WCAG's reference pairs.
TEST(PaletteContrast, MeasuresAsWcagDoes) {
  EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-6);
  EXPECT_NEAR(contrast(Qt::white, Qt::white), 1.0, 1e-6);
  EXPECT_NEAR(contrast(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
  // Half-transparent black over white shows as mid grey.
  EXPECT_NEAR(contrast(QColor(0, 0, 0, 128), Qt::white), contrast(QColor(127, 127, 127), Qt::white),
              0.05);
}

// A rule's row never hides behind a lower minimum: only rows naming a fixed pair go below it.
TEST(PaletteContrast, OnlyNamedPairsStandBelowTheRule) {
  for (const Pair& pair : kPairs) {
    if (!pair.fixedBy) {
      EXPECT_GE(pair.minimum, kLargeOrIcon) << pair.name;
    }
  }
}

}  // namespace
