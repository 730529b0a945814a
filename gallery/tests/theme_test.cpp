/*
 * Checks how a theme is found, changed and mixed. A widget takes its theme from the nearest scope
 * above it, or from the base theme if there is none, and a scope whose theme changes sends an
 * event down its tree. The helper widgets stand in that tree: one counts the events, the other
 * deletes a child in the middle of the delivery. Further tests cover the mixing of two themes, the
 * values of the base theme, and an animated share that depends on whether its widget is shown.
 */
#include <gtest/gtest.h>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/share_animation.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::ThemeScope;

namespace {

// Counts the theme-change events it receives.
class Listener final : public QWidget {
 public:
  using QWidget::QWidget;
  int changes = 0;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == ThemeScope::changeEventType()) ++changes;
    return QWidget::event(event);
  }
};

// Differs from the base theme in brightness, colours and window background only; everything else,
// the motion included, is carried over by the copy.
Theme darkened() {
  Theme theme = delmora::DelmoraTheme::light();
  theme.brightness = delmora::Brightness::Dark;
  theme.colors = delmora::seedColorScheme(delmora::Brightness::Dark);
  theme.windowBackground = QColor(u"#000000"_s);
  return theme;
}

}  // namespace

TEST(ThemeScope, TheNearestScopeHoldsAndTheBaseThemeIsTheFallback) {
  QWidget window;
  auto* child = new QWidget(&window);
  auto* grandchild = new QWidget(child);
  // Addresses are compared, not values: the lookup must return the very theme held by the base or
  // by the scope, not an equal copy.
  EXPECT_EQ(&Theme::of(grandchild), &delmora::DelmoraTheme::light());

  ThemeScope::install(window, delmora::DelmoraTheme::light());
  ThemeScope& inner = ThemeScope::install(*child, darkened());
  EXPECT_EQ(&Theme::of(grandchild), &inner.theme());
  EXPECT_EQ(Theme::of(&window).brightness, delmora::Brightness::Light);
  EXPECT_EQ(Theme::of(grandchild).brightness, delmora::Brightness::Dark);
  // `on` looks at the widget alone, while Theme::of climbs to its ancestors, so a grandchild
  // without a scope of its own gives null here.
  EXPECT_EQ(ThemeScope::on(grandchild), nullptr);
}

TEST(ThemeScope, AChangeReachesEveryWidgetBeneathAndThePalette) {
  QWidget window;
  auto* listener = new Listener(new QWidget(&window));
  ThemeScope& scope = ThemeScope::install(window, delmora::DelmoraTheme::light());
  // Taken after install, so whatever the listener received while the scope was set up does not
  // count. The listener sits two levels down, which shows that the event passes through a plain
  // widget.
  const int before = listener->changes;
  scope.setTheme(darkened());
  EXPECT_EQ(listener->changes, before + 1);
  EXPECT_EQ(listener->palette().color(QPalette::Window), QColor(u"#000000"_s));
}

TEST(ThemeScope, AnimatedChangeMovesColoursAndEndsAtTheTarget) {
  QWidget window;
  const Theme light = delmora::DelmoraTheme::light();
  ThemeScope& scope = ThemeScope::install(window, light);
  Theme target = darkened();
  // The duration is read from the theme being moved to: 200 here makes the change run, and 0
  // further down makes it land at once.
  target.motion.themeChange = 200;
  scope.animateTo(target);
  EXPECT_TRUE(scope.animating());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !scope.animating(); }, 10000));
  EXPECT_EQ(scope.theme().colors.primary, target.colors.primary);
  EXPECT_EQ(scope.theme().windowBackground, target.windowBackground);

  target.motion.themeChange = 0;
  scope.animateTo(light);
  // This call comes while the move to `light` may still be running. With a duration of 0 it has to
  // end that move and leave the target in place, with no late step back towards `light`.
  scope.animateTo(target);
  EXPECT_FALSE(scope.animating());
  EXPECT_EQ(scope.theme().colors.surface, target.colors.surface);
}

TEST(Theme, LerpMixesColoursAndTakesTheRestFromTheTarget) {
  Theme from = delmora::DelmoraTheme::light();
  from.windowBackground = QColor(0, 0, 0);
  Theme to = from;
  to.windowBackground = QColor(200, 100, 50);
  to.text.bodyMedium.size = 13;
  // Halfway between black and (200, 100, 50) is (100, 50, 25). The text size is not mixed: 13
  // comes whole from `to`, even at 0.5.
  const Theme half = Theme::lerp(from, to, 0.5);
  EXPECT_EQ(half.windowBackground, QColor(100, 50, 25));
  EXPECT_EQ(half.text.bodyMedium.size, 13);
  EXPECT_EQ(Theme::lerp(from, to, 1.0).windowBackground, to.windowBackground);
}

TEST(DelmoraTheme, LightIsTheSeedSchemeWithWhiteOutlinedInputs) {
  // The values are written out as literals, so a change to the base theme shows up here and has to
  // be made in both places.
  const Theme& theme = delmora::DelmoraTheme::light();
  EXPECT_EQ(theme.brightness, delmora::Brightness::Light);
  EXPECT_EQ(theme.colors.primary, QColor(u"#0E6B58"_s));
  EXPECT_TRUE(theme.input.filled);
  EXPECT_EQ(theme.input.fillColor, QColor(Qt::white));
  EXPECT_EQ(theme.input.contentPadding, QMargins(12, 14, 12, 14));
  EXPECT_EQ(theme.input.enabledBorder.radius, 8);
  EXPECT_EQ(theme.input.enabledBorder.side->color, QColor(u"#BDBDBD"_s));
  EXPECT_EQ(theme.input.enabledBorder.side->width, 1);
  EXPECT_EQ(theme.input.focusedBorder.side->color, QColor(u"#0F7C66"_s));
  EXPECT_EQ(theme.input.focusedBorder.side->width, 2);
  EXPECT_EQ(theme.text.titleMedium.size, 16);
  EXPECT_EQ(theme.text.titleMedium.weight, 500);
  EXPECT_EQ(theme.text.labelSmall.size, 11);
}

namespace {

// Deletes a part of itself when its theme changes, as a component that rebuilds its children.
class Rebuilder final : public QWidget {
 public:
  using QWidget::QWidget;
  // Empties itself when the widget is deleted, so a second theme change deletes null, which does
  // nothing, and the test can ask whether the part is gone.
  QPointer<QWidget> part;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == ThemeScope::changeEventType()) delete part;
    return QWidget::event(event);
  }
};

}  // namespace

TEST(ThemeScope, AWidgetDeletedOnTheWayIsPassedOverAndTheRestStillChange) {
  QWidget window;
  // The order matters: the rebuilder is the earlier sibling, so `after` is still waiting for its
  // event when the part is deleted.
  auto* rebuilder = new Rebuilder(&window);
  auto* after = new Listener(&window);
  ThemeScope& scope = ThemeScope::install(window, delmora::DelmoraTheme::light());
  // Made after the scope, so the first change is the one that deletes them.
  rebuilder->part = new QWidget(rebuilder);
  // Two levels under the part, so the deletion takes away a whole branch the delivery has yet to
  // reach, not just one widget.
  new Listener(new Listener(rebuilder->part));
  const int before = after->changes;
  scope.setTheme(darkened());
  EXPECT_TRUE(rebuilder->part.isNull());
  EXPECT_EQ(after->changes, before + 1);
}

// A look chosen while its widget is out of sight is the one it appears in; once shown, the same
// change moves over its duration and ends at the target.
TEST(ShareAnimation, MovesAtOnceWhileItsWidgetIsNotShownAndOverItsDurationOnceShown) {
  QWidget widget;
  delmora::ShareAnimation share(&widget);
  share.moveTo(1, 200);
  // No event loop has run since the call, so the value was set directly and the 200 was not used.
  EXPECT_EQ(share.value(), 1);

  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  share.moveTo(0, 200);
  // Still the old value right after the call: once shown, the widget only starts moving here, and
  // the wait below sees it arrive at exactly 0.
  EXPECT_EQ(share.value(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return share.value() == 0; }, 5000));
}
