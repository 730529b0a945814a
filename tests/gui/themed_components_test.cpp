// The design system's components and Qt's own controls under the app's two themes: each takes
// the colours of the theme shown, and one-line fields of every kind share one height.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "app/helpers/text_model.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/app_style.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/feedback/delmora_alert.h"
#include "gallery/src/inputs/delmora_inputs.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/column_window.h"
#include "tests/gui/wcag_contrast.h"

using namespace Qt::StringLiterals;
using delmora::Brightness;
using delmora::Theme;

namespace {

Theme still(Theme theme) {
  theme.motion = delmora::Motion::still();
  return theme;
}

}  // namespace

// Light keeps the design system's own greys; dark takes the dark palette's colour of each use,
// so no dropdown, switch or toast is a light slab on the dark window.
TEST(ThemedComponents, TakeTheColoursOfTheThemeShown) {
  const AppDelmoraColors& dark = *AppDelmoraColors::dark();
  struct Case {
    Brightness brightness;
    QColor dropdown, dropdownDisabled, trackOff, thumb, toast;
  } const cases[] = {
      {Brightness::Light, Qt::white, QColor(0xF5, 0xF5, 0xF5), QColor(0xE0, 0xE0, 0xE0), Qt::white,
       Qt::white},
      {Brightness::Dark, dark.surfaceRaised, dark.disabledFill, dark.border, dark.textSecondary,
       dark.surfaceRaised},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brightness == Brightness::Dark ? "dark" : "light");
    ColumnWindow window(AppDelmoraTheme::forBrightness(c.brightness));
    auto* dropdown = window.add(new delmora::DDropdown);
    auto* disabled = window.add(new delmora::DDropdown);
    disabled->setFieldEnabled(false);
    auto* toggle = window.add(new delmora::DSwitchToggle(u"Enviar"_s));
    window.show();
    EXPECT_EQ(dropdown->field()->background(), c.dropdown);
    EXPECT_EQ(disabled->field()->background(), c.dropdownDisabled);
    EXPECT_EQ(toggle->trackColor(), c.trackOff);
    EXPECT_EQ(toggle->thumbColor(), c.thumb);
    EXPECT_EQ(Theme::of(toggle).greys.toastCard, c.toast);
  }
}

// A disabled field's outline stands out from its fill less than an enabled one's, in both
// themes.
TEST(ThemedComponents, ADisabledFieldsBorderIsDimmerThanAnEnabledOnes) {
  for (Brightness brightness : {Brightness::Light, Brightness::Dark}) {
    const Theme theme = AppDelmoraTheme::forBrightness(brightness);
    const delmora::ComponentGreys& g = theme.greys;
    const AppDelmoraColors& p = *theme.extension<AppDelmoraColors>();
    EXPECT_LT(wcag::contrast(g.fieldBorderDisabled, p.disabledFill),
              wcag::contrast(g.fieldBorder, p.surfaceRaised))
        << (brightness == Brightness::Dark ? "dark" : "light");
    EXPECT_LT(wcag::contrast(g.fieldBorderDisabled, g.fieldFillDisabled),
              wcag::contrast(g.fieldBorder, g.fieldFill));
  }
}

// Text field, search field, masked line and dropdown stand in one row at one height, for each
// density.
TEST(ThemedComponents, OneLineFieldsOfEveryKindShareOneHeight) {
  const Theme light = AppDelmoraTheme::forBrightness(Brightness::Light);
  for (const Theme& theme : {light, denseViewportTheme(light)}) {
    ColumnWindow window(theme);
    TextModel a, b, c;
    TextInputSpec plain;
    plain.label = u"Usuario"_s;
    auto* text = window.add(new AppTextInput(a, plain));
    auto* search = window.add(makeSearchInput(b, u"Buscar"_s, {}));
    TextInputSpec secret;
    secret.label = u"Senha"_s;
    secret.obscureText = true;
    secret.revealable = false;
    auto* masked = window.add(new AppTextInput(c, secret));
    auto* dropdown = window.add(new AppDropdown(u"Filial"_s));
    // One laid out off the window first, as a page is, takes the window's density when added.
    auto* early = new AppDropdown(u"Origem"_s);
    early->adjustSize();
    window.add(early);
    window.show();
    const int height = theme.fieldHeight();
    EXPECT_EQ(early->dropdown()->field()->height(), height);
    EXPECT_EQ(text->input()->height(), height);
    EXPECT_EQ(search->height(), height);
    EXPECT_EQ(masked->height() - masked->label()->height(), height);
    EXPECT_EQ(dropdown->dropdown()->field()->height(), height);
  }
  EXPECT_EQ(light.fieldHeight(), 48);
}

// Menus and tool tips are windows of their own: they take the palette of the theme where they
// open, and again when that theme changes while they exist.
TEST(AppStyle, MenusTakeThePaletteOfTheThemeWhereTheyOpenAndFollowItsChanges) {
  AppStyle style;
  QWidget window;
  delmora::ThemeScope& scope =
      delmora::ThemeScope::install(window, still(AppDelmoraTheme::forBrightness(Brightness::Dark)));
  auto* menu = new QMenu(&window);
  menu->setStyle(&style);
  QAction* entry = menu->addAction(u"Escuro"_s);
  menu->ensurePolished();
  EXPECT_EQ(menu->palette().color(QPalette::Base), AppDelmoraColors::dark()->surface);
  scope.setTheme(still(AppDelmoraTheme::forBrightness(Brightness::Light)));
  EXPECT_EQ(menu->palette().color(QPalette::Base), AppDelmoraColors::light()->surface);
  // Entries are 48 high inside a padded, rounded panel.
  menu->popup(QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  EXPECT_EQ(menu->actionGeometry(entry).height(), AppStyle::kMenuItemHeight);
  EXPECT_GE(menu->actionGeometry(entry).left(), AppStyle::kMenuPadding);
  QStyleOption option;
  option.initFrom(menu);
  QStyleHintReturnMask mask;
  ASSERT_TRUE(style.styleHint(QStyle::SH_Menu_Mask, &option, menu, &mask));
  EXPECT_FALSE(mask.region.contains(QPoint(0, 0)));
  EXPECT_TRUE(mask.region.contains(menu->rect().center()));
  menu->hide();
}

TEST(AppStyle, ScrollBarsAreAThinHandleWithoutArrows) {
  AppStyle style;
  QScrollBar bar(Qt::Vertical);
  bar.setStyle(&style);
  bar.setRange(0, 900);
  bar.setPageStep(100);
  bar.resize(style.pixelMetric(QStyle::PM_ScrollBarExtent), 400);
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = Qt::Vertical;
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.pageStep = bar.pageStep();
  option.sliderPosition = 450;
  EXPECT_EQ(bar.width(), AppStyle::kScrollBarExtent);
  for (auto arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
    EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &option, arrow, &bar).isEmpty());
  const QRect handle =
      style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
  EXPECT_EQ(handle.height(), 40);  // a tenth of the bar for a tenth of the range
  EXPECT_EQ(handle.top(), 180);    // half-way along the room it moves in
}

// A page built and measured off the window, then put deep inside it (as a scroll area's page),
// takes the window's theme: its texts are not left in the colours of no theme.
TEST(ThemedComponents, APageBuiltOffTheWindowTakesTheWindowsThemeWhenAddedToIt) {
  // Under no theme the palette is the dark one, so a light window shows what was missed.
  ColumnWindow window(AppDelmoraTheme::forBrightness(Brightness::Light));
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  auto* label = new ThemedLabel(u"Componentes"_s, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(), paletteAt(w).textPrimary};
  });
  column->addWidget(label);
  TextModel text(u"operador"_s);
  auto* input = new AppTextInput(text, {});
  column->addWidget(input);
  page->ensurePolished();
  label->ensurePolished();
  page->adjustSize();  // measured while it has no window
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setWidget(page);
  window.add(scroll);
  window.show();
  const AppDelmoraColors& light = *AppDelmoraColors::light();
  EXPECT_EQ(label->palette().color(QPalette::WindowText), light.textPrimary);
  EXPECT_EQ(input->input()->options().fillColor, light.surfaceRaised);
}

// A wrapped label keeps the heights it measured; each change to what decides them is measured
// again, as a plain label of the same settings measures it.
TEST(ThemedComponents, AWrappedLabelsHeightFollowsEachChangeOfItsTextAndLook) {
  const auto look = [](const QWidget*) { return TextLook{QFont(), QColor(Qt::black)}; };
  ThemedLabel label(u"Uma nota curta"_s, look);
  QLabel plain(u"Uma nota curta"_s);
  for (QLabel* l : {static_cast<QLabel*>(&label), &plain}) {
    l->setFont(QFont());
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
  }
  struct Case {
    const char* name;
    std::function<void(QLabel&)> change;
  };
  const Case cases[] = {
      {"a longer text",
       [](QLabel& l) {
         l.setText(u"Uma nota bem mais longa, que precisa de varias linhas nesta largura"_s);
       }},
      {"a larger font",
       [](QLabel& l) {
         QFont font = l.font();
         font.setPixelSize(30);
         l.setFont(font);
       }},
      {"contents margins", [](QLabel& l) { l.setContentsMargins(0, 10, 0, 10); }},
      {"a margin", [](QLabel& l) { l.setMargin(8); }},
      {"an indent", [](QLabel& l) { l.setIndent(90); }},
      {"no wrap", [](QLabel& l) { l.setWordWrap(false); }},
  };
  constexpr int kWidths[] = {120, 260};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto heights = [&] {
      return std::pair{label.heightForWidth(kWidths[0]), label.heightForWidth(kWidths[1])};
    };
    const auto before = heights();
    c.change(label);
    c.change(plain);
    for (int width : kWidths) EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width));
    EXPECT_NE(heights(), before);
  }
}
