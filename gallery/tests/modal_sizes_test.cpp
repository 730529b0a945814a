/*
 * Shows cards of several kinds in a real window and compares where they land with worked-out
 * rectangles. The helpers build the options, a card whose content never decides the width, and the
 * expected rectangle when the height depends on how the text wraps. A test shows the card, takes
 * it from the host's current(), measures or resizes, then closes it and waits for the answer,
 * which is empty because nobody chose anything. The later tests repeat the placement after the
 * window or the content has changed size.
 */
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <string>

#include "gallery/src/overlay/modal_host.h"
#include "gallery/tests/themed_window.h"

using namespace Qt::StringLiterals;
using delmora::ModalCard;
using delmora::ModalHost;
using delmora::ModalOptions;

namespace {

// Where a card went, readable in a failure (the test binary's other files print a QRect as bytes).
std::string where(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
         std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

// Content that would take `hint` and makes do with far less, as a table in a scroll area does.
class Block final : public QWidget {
 public:
  explicit Block(QSize hint) : m_hint(hint) {}
  QSize sizeHint() const override { return m_hint; }
  // updateGeometry is what tells the layout above that the hint is new; without it the layout
  // could go on using the size it had cached, and the card would not be placed again.
  void setHint(QSize hint) {
    m_hint = hint;
    updateGeometry();
  }
  // Far below the hint, so a block 1000 wide and 2000 high can still be squeezed into a card of
  // 720x852 instead of forcing it larger.
  QSize minimumSizeHint() const override { return QSize(40, 20); }

 private:
  QSize m_hint;
};

// A titled card with a wrapping paragraph over a block `blockHeight` high and wider than any
// card, so that only the options decide the width.
std::unique_ptr<ModalCard> aCard(int blockHeight = 40) {
  auto card = std::make_unique<ModalCard>(u"Historico do produto"_s);
  auto* text = new QLabel(
      u"Cada retorno recebido para o produto, do mais recente ao mais antigo, com a filial e o "
      u"documento que o trouxe. Um texto longo que quebra em mais linhas num cartao estreito."_s);
  // Wrapping makes the label's height depend on its width, which gives the card a height for
  // width; the tests that leave the height open rely on it.
  text->setWordWrap(true);
  card->content()->addWidget(text);
  card->content()->addWidget(new Block(QSize(1000, blockHeight)));
  return card;
}

// `expected`, where a height of 0 stands for the content's height at that width, centred.
QRect resolved(const ModalCard& card, QRect expected, QSize window) {
  // The y of `expected` is ignored when its height is 0. A card 300 high in a window 900 high gets
  // y = (900 - 300) / 2 = 300.
  if (expected.height() != 0) return expected;
  const int height = card.heightForWidth(expected.width());
  return QRect(expected.x(), (window.height() - height) / 2, expected.width(), height);
}

ModalOptions ofWidth(int width) {
  ModalOptions options;
  options.width = width;
  return options;
}

// Either limit may be empty, which leaves it off: a share of 0.72 allows 648 in a window 900 high,
// while a maxHeight of 620 is in pixels whatever the window.
ModalOptions capped(int width, std::optional<double> share, std::optional<int> maxHeight) {
  ModalOptions options = ofWidth(width);
  options.maxHeightShare = share;
  options.maxHeight = maxHeight;
  return options;
}

ModalOptions ofSize(QSize size) {
  ModalOptions options;
  options.size = size;
  return options;
}

}  // namespace

TEST(ModalSizes, EachKindOfCardIsCentredAndKeepsToTheWindow) {
  ModalOptions fullScreen;
  fullScreen.fullScreen = true;
  // The rectangles follow from 40 free at each side and 24 above and below, except for full
  // screen. In a window of 700x500 a card of 760x600 shrinks to 700 - 80 = 620 by 500 - 48 = 452,
  // at 40,24. With room to spare it is only centred: (1600 - 760) / 2 = 420 and (900 - 600) / 2 =
  // 150. A share is cut to whole pixels: 0.72 of 720 is 518.4, so 518.
  const struct {
    const char* name;
    QSize window;
    ModalOptions options;
    int blockHeight;
    QRect expected;  // a height of 0: the content's height at the expected width
  } cases[] = {
      {"dialog card, as wide as it may be", {1600, 900}, {}, 40, {520, 0, 560, 0}},
      {"width 720", {1600, 900}, ofWidth(720), 40, {440, 0, 720, 0}},
      {"width 720, window too narrow", {700, 640}, ofWidth(720), 40, {40, 0, 620, 0}},
      {"width 720, content taller than the window",
       {1600, 900},
       ofWidth(720),
       2000,
       {440, 24, 720, 852}},
      {"size 760x600", {1600, 900}, ofSize({760, 600}), 40, {420, 150, 760, 600}},
      {"size 760x600, window too short", {900, 600}, ofSize({760, 600}), 40, {70, 24, 760, 552}},
      {"size 760x600, window too small", {700, 500}, ofSize({760, 600}), 40, {40, 24, 620, 452}},
      {"size 760x600, more content than that",
       {1600, 900},
       ofSize({760, 600}),
       2000,
       {420, 150, 760, 600}},
      {"full screen", {900, 640}, fullScreen, 40, {0, 0, 900, 640}},
      // 72 % of the window's height at most, at two window sizes, and a short card unchanged.
      {"width 760, at most 72 %", {1600, 900}, capped(760, 0.72, {}), 2000, {420, 126, 760, 648}},
      {"width 760, at most 72 %, smaller window",
       {1280, 720},
       capped(760, 0.72, {}),
       2000,
       {260, 101, 760, 518}},
      {"width 760, at most 72 %, short content",
       {1600, 900},
       capped(760, 0.72, {}),
       40,
       {420, 0, 760, 0}},
      {"width 720, at most 620", {1600, 900}, capped(720, {}, 620), 2000, {440, 140, 720, 620}},
      {"width 720, at most 620, window too short",
       {1280, 600},
       capped(720, {}, 620),
       2000,
       {280, 24, 720, 552}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThemedWindow window(c.window);
    // The task runs up to its first wait as soon as show is called, so the card is already current
    // on the next line, before any event loop turns.
    auto answer = ModalHost::of(&window.window).show(aCard(c.blockHeight), c.options);
    ModalCard* card = ModalHost::of(&window.window).current();
    ASSERT_NE(card, nullptr);
    if (c.expected.height() == 0) {
      ASSERT_TRUE(card->hasHeightForWidth());
      // Makes sure the content's own height fits between the margins; otherwise the case would be
      // measuring the window's limit instead.
      EXPECT_LT(card->heightForWidth(c.expected.width()), c.window.height() - 48);
    }
    EXPECT_EQ(card->geometry(), resolved(*card, c.expected, c.window)) << where(card->geometry());
    card->dismiss();
    EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::nullopt);
  }
}

TEST(ModalSizes, EscapeAndTheScrimCloseTheLargerCardsWithoutAnAnswer) {
  const ModalOptions kinds[] = {ofWidth(720), ofSize({760, 600})};
  for (const ModalOptions& options : kinds) {
    SCOPED_TRACE(options.size ? "sized card" : "card of a width");
    ThemedWindow window(QSize(1600, 900));
    ModalHost& host = ModalHost::of(&window.window);

    auto escaped = host.show(aCard(), options);
    ASSERT_NE(host.current(), nullptr);
    QTest::keyClick(host.current(), Qt::Key_Escape);
    EXPECT_EQ(QCoro::waitFor(std::move(escaped)), std::nullopt);
    EXPECT_EQ(host.current(), nullptr);

    auto clicked = host.show(aCard(), options);
    ModalCard* card = host.current();
    ASSERT_NE(card, nullptr);
    // For the card 720 wide this is x = 716, still inside it. The host must keep the card, or a
    // click that just misses a button would close it.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() - 4, card->height() / 2));
    EXPECT_EQ(host.current(), card);  // a click on the card's own edge is the card's
    // Just outside the card's corner: the scrim.
    QTest::mouseClick(card->parentWidget(), Qt::LeftButton, {},
                      card->geometry().topLeft() - QPoint(4, 4));
    EXPECT_EQ(QCoro::waitFor(std::move(clicked)), std::nullopt);
    EXPECT_EQ(host.current(), nullptr);
  }
}

TEST(ModalSizes, AResizedWindowPlacesTheCardAgain) {
  const struct {
    const char* name;
    ModalOptions options;
    QSize smaller;
    QRect large, small;
  } cases[] = {
      {"width 720", ofWidth(720), {700, 900}, {440, 0, 720, 0}, {40, 0, 620, 0}},
      {"size 760x600", ofSize({760, 600}), {900, 600}, {420, 150, 760, 600}, {70, 24, 760, 552}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThemedWindow window(QSize(1600, 900));
    auto answer = ModalHost::of(&window.window).show(aCard(), c.options);
    ModalCard* card = ModalHost::of(&window.window).current();
    ASSERT_NE(card, nullptr);
    const QSize large(1600, 900);
    EXPECT_EQ(card->geometry(), resolved(*card, c.large, large)) << where(card->geometry());
    window.window.resize(c.smaller);
    // The layout follows the resize through events, so the position is polled. The expected height
    // is worked out again at each look, since the paragraph may take more lines at 620 than at
    // 720.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return card->geometry() == resolved(*card, c.small, c.smaller); }));
    window.window.resize(large);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return card->geometry() == resolved(*card, c.large, large); }));
    card->dismiss();
    EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::nullopt);
  }
}

TEST(ModalSizes, ContentThatGrowsOnceShownPlacesTheCardAgain) {
  ThemedWindow window(QSize(1600, 900));
  auto card = std::make_unique<ModalCard>(u"Vincular produto"_s);
  // The plain pointer is kept because the card itself is moved into the host; the block lives on
  // inside it, and its hint is changed there.
  auto* block = new Block(QSize(1000, 20));
  card->content()->addWidget(block);
  ModalOptions options = ofWidth(760);
  options.maxHeightShare = 0.72;
  auto answer = ModalHost::of(&window.window).show(std::move(card), options);
  ModalCard* shown = ModalHost::of(&window.window).current();
  ASSERT_NE(shown, nullptr);
  const int before = shown->height();
  block->setHint(QSize(1000, 400));
  // The hint grows by 380, from 20 to 400; 300 is enough to prove growth without depending on the
  // exact layout.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown->height() >= before + 300; }));
  // The middle of a window 900 high. QRect::center rounds down for an even height, hence the
  // tolerance of 1.
  EXPECT_NEAR(shown->geometry().center().y(), 450, 1);
  block->setHint(QSize(1000, 4000));
  // Content of 4000 runs into the cap: 0.72 of 900 is 648.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown->height() == 648; })) << shown->height();
  shown->dismiss();
  EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::nullopt);
}
