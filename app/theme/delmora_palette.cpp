/*
 * Turns two tables of colour texts into the app's light and dark palettes, blends one palette into
 * another, and finds the palette in force at a widget. The list kFields ties each text to a
 * palette member by position, and both parse and lerp walk that list, so a role is wired up in one
 * place. A palette is parsed the first time it is asked for and then shared as a pointer to const
 * for the rest of the run.
 */
#include <QStringView>
#include <QWidget>
#include <array>
#include <variant>

#include "app/theme/delmora_theme.h"

// The end point shares one coordinate with the start, so the colour changes along one axis only. A
// horizontal gradient over a 200 x 50 rectangle at (0, 0) runs from (0, 0) to (200, 0) and reaches
// the even mix at x = 100.
QLinearGradient DelmoraGradient::over(const QRectF& rect) const {
  QLinearGradient gradient(rect.topLeft(),
                           orientation == Qt::Horizontal ? rect.topRight() : rect.bottomLeft());
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  gradient.setSpread(QGradient::PadSpread);
  return gradient;
}

// The two constants, written as the palette's texts: colours #RRGGBB or #AARRGGBB, gradients
// "from -> to, direction".
struct AppDelmoraColorsTable {
  using A = AppDelmoraColors;
  using Field = std::variant<QColor A::*, DelmoraGradient A::*>;
  // The order is a contract: entry i names the member that text i of kLight and of kDark fills.
  // Entries 18 and 19, counted from 0, are the gradients, so their texts must have the gradient
  // form. A colour left out here would stay invalid after parse and would not be blended by lerp.
  static constexpr std::array<Field, 25> kFields{
      &A::background,   &A::surface,      &A::surfaceRaised,  &A::inputFill,
      &A::card,         &A::textPrimary,  &A::textSecondary,  &A::textMuted,
      &A::border,       &A::borderStrong, &A::brand,          &A::onBrand,
      &A::success,      &A::warning,      &A::danger,         &A::info,
      &A::disabledFill, &A::disabledText, &A::headerGradient, &A::spareGradient,
      &A::headerText,   &A::spareColor,   &A::sidebarText,    &A::navigationSelected,
      &A::shadow};

  // Eight digits put the alpha first: #3329A38E is the colour 29A38E at alpha 0x33, 51 of 255 or
  // 20%. An array given fewer than 25 texts still compiles, with empty texts at its end, so a new
  // role needs its text in both tables.
  static constexpr std::array<QStringView, 25> kLight{u"#F2F8F5",
                                                      u"#FCFFFD",
                                                      u"#FFFFFF",
                                                      u"#E6F2ED",
                                                      u"#FFFFFF",
                                                      u"#10211D",
                                                      u"#3F5B53",
                                                      u"#6D817A",
                                                      u"#C7DED6",
                                                      u"#78A89A",
                                                      u"#0F7C66",
                                                      u"#FFFFFF",
                                                      u"#087957",
                                                      u"#B7791F",
                                                      u"#C83C3C",
                                                      u"#0B7285",
                                                      u"#DDEBE6",
                                                      u"#748983",
                                                      u"#FCFFFD -> #E7F4EF, left to right",
                                                      u"#0A5C52 -> #0C7281, top to bottom",
                                                      u"#10211D",
                                                      u"#FFFFFF",
                                                      u"#D7F0EA",
                                                      u"#3329A38E",
                                                      u"#1E0A3D34"};

  // Same positions as kLight. The brand is #0F7C66 in both tables, while the colour drawn on it
  // goes from white to the near-black #0B0E14.
  static constexpr std::array<QStringView, 25> kDark{u"#0B0E14",
                                                     u"#11141D",
                                                     u"#161B26",
                                                     u"#1A202C",
                                                     u"#11141D",
                                                     u"#FFFFFF",
                                                     u"#E2E8F0",
                                                     u"#B6C2D2",
                                                     u"#334155",
                                                     u"#64748B",
                                                     u"#0F7C66",
                                                     u"#0B0E14",
                                                     u"#34D399",
                                                     u"#FBBF24",
                                                     u"#F87171",
                                                     u"#38BDF8",
                                                     u"#1A1F2B",
                                                     u"#64748B",
                                                     u"#11141D -> #0B0E14, top to bottom",
                                                     u"#0B0E14 -> #0E1118, top to bottom",
                                                     u"#FFFFFF",
                                                     u"#FFFFFF",
                                                     u"#E2E8F0",
                                                     u"#1A1F2E",
                                                     u"#66000000"};

  // Cuts the text at its two separators. In "#FCFFFD -> #E7F4EF, left to right" the arrow is at 7
  // and the comma at 18, so the colours are the first 7 characters and the 7 from 11 on, and the
  // direction starts at 20. Both separators must be present, as the slices need positions inside
  // the text. A direction other than "left to right" gives a vertical gradient.
  static DelmoraGradient gradient(QStringView text) {
    const qsizetype arrow = text.indexOf(u" -> ");
    const qsizetype comma = text.indexOf(u", ");
    return DelmoraGradient{
        QColor::fromString(text.first(arrow)),
        QColor::fromString(text.sliced(arrow + 4, comma - arrow - 4)),
        text.sliced(comma + 2) == u"left to right" ? Qt::Horizontal : Qt::Vertical};
  }

  static std::shared_ptr<const A> parse(const std::array<QStringView, 25>& texts) {
    // The palette's default constructor is private and open to this struct as a friend.
    // std::make_shared would call it from outside that friendship and not compile, hence the plain
    // new.
    auto palette = std::shared_ptr<A>(new A());
    for (std::size_t i = 0; i < kFields.size(); ++i) {
      std::visit(
          [&](auto field) {
            // The lambda is compiled once for each kind of member pointer, so the choice has to be
            // made at compile time: with an ordinary if, the branch for the other kind would
            // assign mismatched types.
            if constexpr (std::is_same_v<decltype(field), QColor A::*>)
              (*palette).*field = QColor::fromString(texts[i]);
            else
              (*palette).*field = gradient(texts[i]);
          },
          kFields[i]);
    }
    return palette;
  }

  static std::shared_ptr<const A> lerp(const A& from, const A& to, double t) {
    // Starts as a copy of the target, so whatever the loop does not write has the target's value
    // from the first step on.
    auto result = std::shared_ptr<A>(new A(to));
    for (const Field& field : kFields) {
      std::visit(
          [&](auto member) {
            if constexpr (std::is_same_v<decltype(member), QColor A::*>) {
              (*result).*member = delmora::lerpColor(from.*member, to.*member, t);
            } else {
              // The two end colours are blended but the orientation is not. Going from light to
              // dark, the header gradient is already top to bottom at t = 0, since the copy came
              // from the dark side.
              auto& mixed = (*result).*member;
              mixed.from = delmora::lerpColor((from.*member).from, (to.*member).from, t);
              mixed.to = delmora::lerpColor((from.*member).to, (to.*member).to, t);
            }
          },
          field);
    }
    return result;
  }
};

const std::shared_ptr<const AppDelmoraColors>& AppDelmoraColors::light() {
  // A local static is set up once, on the first call, even when several threads make it together.
  // The reference handed out stays good until the program ends.
  static const auto palette = AppDelmoraColorsTable::parse(AppDelmoraColorsTable::kLight);
  return palette;
}

const std::shared_ptr<const AppDelmoraColors>& AppDelmoraColors::dark() {
  // Also the fallback where a theme carries no palette, so it has to work without any theme being
  // set up.
  static const auto palette = AppDelmoraColorsTable::parse(AppDelmoraColorsTable::kDark);
  return palette;
}

std::shared_ptr<const delmora::ThemeExtension> AppDelmoraColors::lerpTo(
    const delmora::ThemeExtension& other, double t) const {
  // The cast is not checked at run time: the caller must pass another AppDelmoraColors.
  return AppDelmoraColorsTable::lerp(*this, static_cast<const AppDelmoraColors&>(other), t);
}

namespace DelmoraThemeContext {

AppDelmoraColors delmora(const QWidget* context) {
  // The result is a copy, so it outlives a change of theme but does not follow it. Code that
  // paints asks again each time instead of keeping one.
  const auto* palette = delmora::Theme::of(context).extension<AppDelmoraColors>();
  return palette ? *palette : *AppDelmoraColors::dark();
}

}  // namespace DelmoraThemeContext
