/*
 * Builds small themed windows, puts the app's shared widgets in them and checks colours, sizes,
 * texts and rendered pixels against the palette or a reference drawing. Most tests start from
 * themedWindow, which installs the theme scope the widgets take their colours from, and read label
 * colours back through labelColor. Widgets are made with plain new and handed to the window or its
 * layout, which deletes them. Tests that measure geometry or compare pixels first show the window
 * and wait for it to be exposed, since the layout has not placed the widgets before that.
 */
#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>
#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/theme/delmora_theme.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/section_title.h"
#include "app/widgets/shown_part_fade.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Brightness;

namespace {

// The scope goes in before any child exists, so a widget built with this window as parent finds
// its theme at once. The layout starts empty: a widget merely parented to the window is not laid
// out, and a test that measures sizes has to add it to the layout itself.
std::unique_ptr<QWidget> themedWindow(Brightness brightness) {
  auto window = std::make_unique<QWidget>();
  delmora::ThemeScope::install(*window, AppDelmoraTheme::forBrightness(brightness));
  new QVBoxLayout(window.get());
  window->resize(480, 320);
  return window;
}

const AppDelmoraColors& componentPalette(Brightness brightness) {
  return brightness == Brightness::Dark ? *AppDelmoraColors::dark() : *AppDelmoraColors::light();
}

// Searches the whole subtree by object name. A missing label gives an invalid QColor, so the
// caller's comparison with a real colour fails instead of dereferencing null.
QColor labelColor(const QWidget* parent, const char* name) {
  const auto* label = parent->findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->palette().color(QPalette::WindowText) : QColor();
}

}  // namespace

// Badge and dot are checked against the palette entry named in the table and also against
// stateColor, so the widgets and that function cannot drift apart unnoticed.
TEST(StateBadgeAndStatusDot, ShareTheirStatesColourAndWordInBothThemes) {
  const struct {
    HealthState state;
    // A pointer to member rather than a colour, so one row serves both themes: it is resolved
    // against the light or the dark palette inside the loop.
    QColor AppDelmoraColors::*role;
    QString word;
  } cases[] = {
      {HealthState::Healthy, &AppDelmoraColors::success, u"Em dia"_s},
      {HealthState::Attention, &AppDelmoraColors::warning, u"Atenção"_s},
      {HealthState::Stopped, &AppDelmoraColors::danger, u"Parado"_s},
  };
  for (Brightness brightness : {Brightness::Light, Brightness::Dark}) {
    auto window = themedWindow(brightness);
    for (const auto& c : cases) {
      auto* badge = new StateBadge(c.state, window.get());
      auto* dot = new StatusDot(c.state, window.get());
      const QColor expected = componentPalette(brightness).*c.role;
      EXPECT_EQ(badge->color(), expected);
      EXPECT_EQ(dot->color(), expected);
      EXPECT_EQ(badge->color(), stateColor(c.state, componentPalette(brightness)));
      EXPECT_EQ(badge->text(), c.word);
      EXPECT_EQ(labelColor(badge, "stateBadgeLabel"), expected);
      EXPECT_EQ(badge->look().fill, delmora::withOpacity(expected, 0.12));
      EXPECT_EQ(badge->look().border, delmora::withOpacity(expected, 0.28));
      EXPECT_EQ(dot->dotRect().width(), 14);
    }
  }
}

// The colour is read from the label's palette and not from the badge's color(), so a badge that
// changed its state but left its label in the old colour fails here.
TEST(StateBadge, ANewStateChangesWordAndColourTogether) {
  auto window = themedWindow(Brightness::Light);
  auto* badge = new StateBadge(HealthState::Healthy, window.get());
  badge->setState(HealthState::Stopped);
  EXPECT_EQ(badge->text(), u"Parado"_s);
  EXPECT_EQ(labelColor(badge, "stateBadgeLabel"), AppDelmoraColors::light()->danger);
}

TEST(StatusChip, DrawsItsLabelInItsColourOnThatColourTinted) {
  auto window = themedWindow(Brightness::Light);
  const QColor colour(0x0B, 0x72, 0x85);  // the light palette's info colour
  auto* chip = new StatusChip(u"Monitorada"_s, Tone::Info, window.get());
  EXPECT_EQ(labelColor(chip, "statusChipLabel"), colour);
  EXPECT_EQ(chip->look().fill, delmora::withOpacity(colour, 0.10));
  EXPECT_EQ(chip->look().border, delmora::withOpacity(colour, 0.35));
  EXPECT_EQ(chip->findChild<QLabel*>()->font().pixelSize(), 12);
  EXPECT_EQ(chip->findChild<QLabel*>()->font().weight(), QFont::ExtraBold);
  // A colour function set by hand takes the place of the tone's colour, and the label must show it
  // at once, since no event is processed before the next check.
  chip->setColor([](const QWidget*) { return QColor(Qt::red); });
  EXPECT_EQ(labelColor(chip, "statusChipLabel"), QColor(Qt::red));
}

TEST(StatusChip, ItsToneFollowsAThemeChangeOnItsOwn) {
  auto window = themedWindow(Brightness::Light);
  auto* chip = new StatusChip(u"Monitorada"_s, Tone::Warning, window.get());
  EXPECT_EQ(labelColor(chip, "statusChipLabel"), AppDelmoraColors::light()->warning);
  // The label and the fill are read straight after this call with no turn of the event loop, so
  // the chip has to recolour itself within setTheme.
  delmora::ThemeScope::on(window.get())->setTheme(AppDelmoraTheme::forBrightness(Brightness::Dark));
  const QColor dark = AppDelmoraColors::dark()->warning;
  EXPECT_EQ(labelColor(chip, "statusChipLabel"), dark);
  EXPECT_EQ(chip->look().fill, delmora::withOpacity(dark, 0.10));
  // The window is still dark here, and the tone must give this exact colour.
  chip->setTone(Tone::FixedAmber);
  EXPECT_EQ(labelColor(chip, "statusChipLabel"), QColor(0xC7, 0x78, 0x00));
}

// The same widgets are read before and after the switch, never rebuilt, so a colour picked once at
// construction would fail the second group of checks.
TEST(SharedComponents, FollowTheThemeWhenItChanges) {
  auto window = themedWindow(Brightness::Light);
  auto* header = new SectionHeader(u"Filiais"_s, u"Acompanhe cada filial"_s, window.get());
  auto* empty =
      new InlineEmptyState(delmora::icon::search.toString(), u"Nada aqui"_s, window.get());
  EXPECT_EQ(labelColor(header, "sectionHeaderSubtitle"), AppDelmoraColors::light()->textSecondary);
  EXPECT_EQ(empty->look().fill, AppDelmoraColors::light()->inputFill);
  delmora::ThemeScope::on(window.get())->setTheme(AppDelmoraTheme::forBrightness(Brightness::Dark));
  EXPECT_EQ(labelColor(header, "sectionHeaderSubtitle"), AppDelmoraColors::dark()->textSecondary);
  EXPECT_EQ(labelColor(empty, "inlineStateMessage"), AppDelmoraColors::dark()->textSecondary);
  EXPECT_EQ(empty->look().fill, AppDelmoraColors::dark()->inputFill);
  EXPECT_EQ(empty->look().border, AppDelmoraColors::dark()->border);
}

// A layout asks the same widths again and again and each answer is kept; a new text or a new
// type at the same width is laid out anew.
TEST(ClampedText, ItsLinesAtAWidthFollowItsTextAndItsType) {
  QFont font(u"Inter"_s);
  font.setPixelSize(12);
  // The look function captures the font by reference, so a later change to `font` shows in the
  // next look it returns, without any call that tells `text` about it. The 3 is the most lines it
  // may take.
  ClampedText text([&font](const QWidget*) { return TextLook{font, Qt::black}; }, 3);
  const QString words = u"um dois tres quatro cinco seis"_s;
  text.setText(words);
  // Measured to hold exactly the first three words, with 2 pixels to spare, so the first line must
  // break before "quatro".
  const int width = QFontMetrics(font).horizontalAdvance(u"um dois tres"_s) + 2;
  const QStringList small = text.linesAt(width);
  ASSERT_EQ(small.size(), 3);
  EXPECT_EQ(small.first(), u"um dois tres"_s);
  EXPECT_EQ(text.heightForWidth(width), 3 * QFontMetrics(font).lineSpacing());

  text.setText(u"um dois"_s);
  EXPECT_EQ(text.linesAt(width), QStringList{u"um dois"_s});
  EXPECT_EQ(text.heightForWidth(width), QFontMetrics(font).lineSpacing());

  text.setText(words);
  // Only the captured font changes; the words and the width are those of the first measurement. At
  // 20 pixels "um dois tres" no longer fits the width measured at 12, so the first line must
  // differ.
  font.setPixelSize(20);
  const QStringList large = text.linesAt(width);
  ASSERT_FALSE(large.isEmpty());
  EXPECT_NE(large.first(), small.first());
  EXPECT_EQ(text.heightForWidth(width), int(large.size()) * QFontMetrics(font).lineSpacing());
}

// A repaint of part of a card (a list scrolled on it) leaves the pixels a whole paint leaves
// there: inside its body, just inside its border, on its border and corners, under its shadow.
TEST(SurfaceCard, APartRepaintedLeavesThePixelsOfAWholePaint) {
  for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
    auto window = themedWindow(brightness);
    auto* card = new SurfaceCard;
    window->layout()->addWidget(card);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Renders only `region` into an image the size of the card. DrawWindowBackground is left out
    // of the flags, so magenta stays wherever the card itself paints nothing, and the offset keeps
    // card and image coordinates equal.
    const auto painted = [&](const QRegion& region) {
      QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::magenta);
      // The region lands where it stands on the card.
      card->render(&image, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
      return image;
    };
    const QRect whole = card->rect();
    const QImage once = painted(whole);
    // The pieces touch the card's edges to the pixel. bottom() is the last row, not one past it:
    // for a height of 200 it is 199, so the last piece starts at 193 and its 7 rows end on 199.
    const QRect parts[] = {whole.adjusted(40, 40, -40, -40),
                           QRect(3, 60, 30, 20),
                           QRect(1, 60, 30, 20),
                           QRect(0, 0, 30, 30),
                           QRect(whole.right() - 30, whole.bottom() - 30, 31, 31),
                           QRect(60, whole.bottom() - 6, 40, 7)};
    for (const QRect& part : parts) {
      const QImage again = painted(part);
      // Only the repainted piece is compared, because the rest of `again` is still magenta.
      EXPECT_TRUE(again.copy(part) == once.copy(part))
          << part.x() << ',' << part.y() << ' ' << part.width() << 'x' << part.height();
    }
  }
}

TEST(InlineInfoState, IsTintedWithTheBrandAndSpansItsPlace) {
  auto window = themedWindow(Brightness::Dark);
  auto* info = new InlineInfoState(delmora::icon::search.toString(),
                                   u"Uma mensagem longa o bastante para quebrar a linha em duas "
                                   u"ou mais partes dentro da caixa estreita."_s);
  window->layout()->addWidget(info);
  // Narrow enough that the message has to wrap, which the height check at the end relies on.
  window->resize(260, 300);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const QColor brand = AppDelmoraColors::dark()->brand;
  EXPECT_EQ(info->look().fill, delmora::withOpacity(brand, 0.10));
  EXPECT_EQ(info->look().border, delmora::withOpacity(brand, 0.35));
  EXPECT_EQ(info->width(),
            window->contentsRect().width() - 2 * window->layout()->contentsMargins().left());
  const auto* message = info->findChild<QLabel*>(u"inlineStateMessage"_s);
  EXPECT_GT(message->height(), 2 * message->fontMetrics().height());  // wrapped
}

// A bar spans its place at its thickness and a spinner alone stands at its size, however large
// the place; neither shows a text, and each is heard by its message.
TEST(InlineLoadingState, ABarSpansItsPlaceAndASpinnerKeepsItsSizeBothHeardByTheirMessage) {
  const struct {
    const char* name;
    InlineLoadingLook look;
    bool spans;
    int height;
  } cases[] = {
      {"thin bar", InlineLoadingLook::bar(3), true, 3},
      {"style's bar", InlineLoadingLook::styleBar(4), true, 4},
      {"spinner", InlineLoadingLook::spinner(16), false, 16},
  };
  // Each look gets a window of its own, so an earlier widget takes no room in the layout when the
  // next one is measured.
  for (const auto& c : cases) {
    auto window = themedWindow(Brightness::Light);
    auto* wait = new InlineLoadingState(u"Carregando notas"_s, c.look, window.get());
    window->layout()->addWidget(wait);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get())) << c.name;
    const QMargins margins = window->layout()->contentsMargins();
    // A spinner is square, so its height doubles as its width: 16 gives 16 by 16, while a bar
    // takes the 480 pixels less the two margins.
    const int width = c.spans ? window->width() - margins.left() - margins.right() : c.height;
    EXPECT_EQ(wait->size(), QSize(width, c.height)) << c.name;
    // findChildren also goes into nested widgets, so a count of one rules out a label at any
    // depth.
    const QList<QWidget*> marks = wait->findChildren<QWidget*>();
    ASSERT_EQ(marks.size(), 1) << c.name;  // the mark alone, no label
    EXPECT_EQ(marks.first()->geometry(), wait->rect()) << c.name;
    // The interface belongs to Qt's accessibility cache and is not deleted here.
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(wait);
    ASSERT_NE(heard, nullptr) << c.name;
    EXPECT_EQ(heard->text(QAccessible::Name), u"Carregando notas"_s) << c.name;
  }
}

// A failure without a title line says what failed, ": " and the failure as it came on one line,
// never as markup, and offers no retry; the panel keeps the title over the failure.
TEST(InlineErrorState, ALookWithoutATitleLineLeadsTheFailureWithItsTitle) {
  const QString title = u"Leitura falhou"_s;
  const QString page = u"<b>502</b> Bad Gateway"_s;
  const struct {
    const char* name;
    InlineErrorLook look;
    const char* label;
    // What the label shows before a message is set and after. The panel's message label starts
    // empty because its title stands elsewhere; the other looks show the title alone until the
    // failure joins it.
    QString before, after;
  } cases[] = {
      {"quiet", InlineErrorLook::Quiet, "inlineStateMessage", title, title + u": "_s + page},
      {"note", InlineErrorLook::Note, "inlineStateMessage", title, title + u": "_s + page},
      {"alert", InlineErrorLook::Alert, "inlineStateMessage", title, title + u": "_s + page},
      {"alert text", InlineErrorLook::AlertText, "inlineStateMessage", title,
       title + u": "_s + page},
      {"line", InlineErrorLook::Line, "inlineStateMessage", title, title + u": "_s + page},
      {"panel", InlineErrorLook::Panel, "inlineErrorMessage", QString(), page},
  };
  auto window = themedWindow(Brightness::Light);
  for (const auto& c : cases) {
    auto* failed =
        new InlineErrorState(c.look, delmora::icon::errorOutline.toString(), title, window.get());
    const auto* text = failed->findChild<QLabel*>(QString::fromLatin1(c.label));
    ASSERT_NE(text, nullptr) << c.name;
    EXPECT_EQ(text->text(), c.before) << c.name;
    failed->setMessage(page);
    EXPECT_EQ(text->text(), c.after) << c.name;
    EXPECT_EQ(text->textFormat(), Qt::PlainText) << c.name;
    // text() joins title and failure for every look, the panel included, although the panel's
    // label holds only the failure.
    EXPECT_EQ(failed->text(), title + u": "_s + page) << c.name;
    EXPECT_EQ(failed->message(), page) << c.name;
    EXPECT_EQ(failed->retryButton(), nullptr) << c.name;
  }
}

// A failed load shows the failure as it came, never as markup, and its retry runs one load at a
// time: busy, it takes no second press until the load it started ends.
TEST(InlineErrorState, ShowsTheFailureAsTypedAndRetriesOneLoadAtATime) {
  auto window = themedWindow(Brightness::Light);
  // A load under way ends when this is clicked.
  QPushButton loadEnds;
  // The retry coroutine uses `loads` and `loadEnds` by reference, and both are destroyed before
  // the window that owns the widget. That is why the test ends its last load before it returns.
  int loads = 0;
  auto* failed = new InlineErrorState(
      delmora::icon::errorOutline.toString(), u"Servico indisponivel"_s,
      [&]() -> QCoro::Task<> {
        ++loads;
        // Suspends here, so the load stays under way, and the button busy, until the test clicks
        // loadEnds.
        co_await qCoro(&loadEnds, &QAbstractButton::clicked);
      },
      window.get());
  window->layout()->addWidget(failed);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const QString page = u"<h1>502 Bad Gateway</h1>"_s;
  failed->setMessage(page);
  const auto* message = failed->findChild<QLabel*>(u"inlineErrorMessage"_s);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->textFormat(), Qt::PlainText);
  EXPECT_EQ(failed->message(), page);

  delmora::DButton* retry = failed->retryButton();
  ASSERT_NE(retry, nullptr);
  QTest::mouseClick(retry, Qt::LeftButton);
  EXPECT_TRUE(retry->busy());
  // Pressed while the first load is suspended: the count must stay at 1.
  QTest::mouseClick(retry, Qt::LeftButton);
  EXPECT_EQ(loads, 1);
  loadEnds.click();
  // The end of the load may reach the button only on a later turn of the event loop, so its state
  // is waited for. The press that follows proves the button takes presses again, raising the count
  // to 2.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !retry->busy(); }, 2000));
  QTest::mouseClick(retry, Qt::LeftButton);
  EXPECT_EQ(loads, 2);
  loadEnds.click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !retry->busy(); }, 2000));
}

TEST(ThemeFieldLabel, EmptyTakesNoRoomAndDisabledUsesTheDisabledTextColour) {
  auto window = themedWindow(Brightness::Light);
  auto* column = new QWidget(window.get());
  auto* layout = new QVBoxLayout(column);
  // With no margins and no spacing, the field's y is exactly the room the label takes.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* none = new ThemeFieldLabel(QString(), true);
  auto* field = new QWidget;
  field->setFixedHeight(48);
  layout->addWidget(none);
  layout->addWidget(field);
  // Takes up the spare height; without it the fixed-height field could be placed in the middle of
  // a taller cell and its y would not be 0.
  layout->addStretch(1);
  window->layout()->addWidget(column);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  EXPECT_FALSE(none->isVisible());
  EXPECT_EQ(field->y(), 0);  // the field starts where the label would be

  // These live on the stack with the window as parent. Declared after it, they are destroyed first
  // and detach themselves, so the window does not delete them a second time.
  ThemeFieldLabel enabled(u"Usuario"_s, true, window.get());
  ThemeFieldLabel disabled(u"Usuario"_s, false, window.get());
  EXPECT_EQ(enabled.color(), AppDelmoraColors::light()->textSecondary);
  EXPECT_EQ(disabled.color(), AppDelmoraColors::light()->disabledText);
  EXPECT_EQ(enabled.labelFont().pixelSize(), 13);
  EXPECT_EQ(enabled.labelFont().weight(), QFont::Bold);
  EXPECT_GT(enabled.sizeHint().height(), 0);
}

namespace {

// A band of one colour that counts its paints.
class CountedBand final : public QWidget {
 public:
  // The fixed height of 100 is what lets the fade test turn a scroll offset into a band index by
  // dividing by 100.
  explicit CountedBand(QColor color) : m_color(color) { setFixedHeight(100); }
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, u"Faixa"_s);
  }

 private:
  QColor m_color;
};

}  // namespace

// The fade of a long page draws what the window shows as an opacity effect would, scrolled or
// not, and paints nothing of the page out of sight.
TEST(ShownPartFade, DrawsThePartInSightAsAnOpacityEffectWould) {
  auto window = themedWindow(Brightness::Light);
  auto* page = new QScrollArea;
  page->setWidgetResizable(true);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QList<CountedBand*> bands;
  // Thirty bands make a page of 3000 pixels in a window 320 high. Hues step by 12 up to 348, so no
  // two bands share a colour and a drawing shifted by a band would not match.
  for (int i = 0; i < 30; ++i) {
    bands.append(new CountedBand(QColor::fromHsv(i * 12, 200, 230)));
    column->addWidget(bands.last());
  }
  page->setWidget(content);
  window->layout()->addWidget(page);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // The second offset is no multiple of 100, so the view begins partway through band 12, with 34
  // of its pixels scrolled away.
  for (const int scrolled : {0, 1234}) {
    page->verticalScrollBar()->setValue(scrolled);
    QApplication::processEvents();
    auto* opacity = new QGraphicsOpacityEffect;
    opacity->setOpacity(0.4);
    content->setGraphicsEffect(opacity);
    const QImage expected = window->grab().toImage();
    auto* fade = new ShownPartFade(*content);
    fade->setOpacity(0.4);
    // The widget owns its effect and deletes the old one when given another, so `opacity` is
    // dangling from here on. The reference image has to be grabbed before this line.
    content->setGraphicsEffect(fade);
    // Reset after the reference grab, which paints bands too, so the counts below belong to the
    // fade alone.
    for (CountedBand* band : bands) band->paints = 0;
    const QImage drawn = window->grab().toImage();
    EXPECT_EQ(drawn, expected) << "scrolled " << scrolled;
    // A band well below the view: 29 when not scrolled; at 1234 it is 29 - 12 = 17, which starts
    // at 1700, while the view ends no lower than 1234 + 320 = 1554.
    EXPECT_EQ(bands[29 - scrolled / 100]->paints, 0) << "scrolled " << scrolled;
    // The first band sure to be wholly below the view's top edge: 1 when not scrolled, 13 at 1234,
    // covering 1300 to 1399. It guards against a fade that passes the check above by painting
    // nothing.
    EXPECT_GT(bands[scrolled / 100 + 1]->paints, 0) << "scrolled " << scrolled;
  }
}
