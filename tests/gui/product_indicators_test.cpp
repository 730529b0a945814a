/*
 * Feeds fixed counters and branches to the chart builder and the widgets, then reads back texts,
 * colours, pages and geometry. The widgets stand in a window that is shown before anything is
 * measured, and each later resize is followed by a run of the event loop so that the layout has
 * settled. Positions are compared in whole pixels, often with QRect::right() and bottom(), which
 * name the last pixel inside the rectangle; that is why 1 is added before a gap. Tables of cases
 * reuse one widget, so a case also checks that nothing remains from the one before it.
 */
#include <gtest/gtest.h>
#include <QTest>

#include "app/features/products/view/product_charts.h"
#include "app/features/products/view/product_charts_carousel.h"
#include "app/features/products/view/product_company_selector.h"
#include "app/features/products/view/product_tax_dashboard_panel.h"
#include "app/widgets/app_inputs.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/selection/delmora_selection.h"
#include "tests/gui/column_window.h"

// The five indicator cards built from the counters, their carousel at its two layouts with its
// arrows and swipes, and the company selector's options and layouts.

using namespace Qt::StringLiterals;

namespace {

// All eight parameters are qint64, so two swapped arguments compile without a word. The main data
// set uses eight different numbers so that a counter put in the wrong place shows up in a card.
ProductSummaryData summaryOf(qint64 total, qint64 loaded, qint64 correct, qint64 returned,
                             qint64 needsUser, qint64 waiting, qint64 failed, qint64 changed) {
  ProductSummaryData s;
  s.total = total;
  s.loadedFromTrelmo = loaded;
  s.correct = correct;
  s.returnReceived = returned;
  s.needsUser = needsUser;
  s.waitingBrivex = waiting;
  s.failed = failed;
  s.changedFields = changed;
  return s;
}

// Formats each ratio with chartPercentText, so the card tests compare rounded text and not raw
// doubles.
QStringList percents(const ProductChart& chart) {
  QStringList texts;
  for (const ProductChartBar& bar : chart.bars) texts << chartPercentText(bar.ratio);
  return texts;
}

}  // namespace

TEST(ProductCharts, FiveCardsFromTheCounters) {
  const QList<ProductChart> charts =
      buildProductChartsFromSummary(summaryOf(200, 50, 100, 30, 12, 8, 20, 44));
  // Fatal on purpose: the loop below indexes charts and their expected cards up to 4.
  ASSERT_EQ(charts.size(), 5);
  // The percentages are shares of the total of 200: 50 loaded give 25%, 8 waiting give 4%, 12
  // needing the user give 6%. "Processaveis" is what the failures leave over, (200 - 20) / 200 =
  // 90%.
  const struct {
    QString title, value, subtitle;
    QStringView icon;
    QColor color;
    QStringList labels, percents;
  } cards[] = {
      {u"Condicao geral"_s,
       u"200"_s,
       u"produtos carregados do Trelmo"_s,
       delmora::icon::inventory2Outlined,
       QColor(0x2A, 0x5E, 0xA8),
       {u"No Trelmo"_s, u"Corretos"_s, u"Retornos tratados"_s},
       {u"25%"_s, u"50%"_s, u"15%"_s}},
      {u"Envio Brivex"_s,
       u"50"_s,
       u"produtos ainda sem envio registrado"_s,
       delmora::icon::outboxOutlined,
       QColor(0x2A, 0x5E, 0xA8),
       {u"No Trelmo"_s, u"Aguardando Brivex"_s},
       {u"25%"_s, u"4%"_s}},
      {u"Retornos tratados"_s,
       u"30"_s,
       u"44 informacoes recebidas da Brivex"_s,
       delmora::icon::taskAltOutlined,
       QColor(0x00, 0x6C, 0x62),
       {u"Tratados no Trelmo"_s, u"Sem alteracao"_s},
       {u"15%"_s, u"50%"_s}},
      {u"Nao aplicados"_s,
       u"12"_s,
       u"produtos que ainda nao tiveram dados suficientes"_s,
       delmora::icon::ruleFolderOutlined,
       QColor(0xE1, 0x6B, 0x35),
       {u"Nao aplicados"_s},
       {u"6%"_s}},
      {u"Falhas cadastrais"_s,
       u"20"_s,
       u"itens que impedem a conclusao do fluxo"_s,
       delmora::icon::reportProblemOutlined,
       QColor(0xC8, 0x35, 0x32),
       {u"Com falha"_s, u"Processaveis"_s},
       {u"10%"_s, u"90%"_s}},
  };
  for (int i = 0; i < 5; ++i) {
    const ProductChart& chart = charts[i];
    EXPECT_EQ(chart.title, cards[i].title);
    EXPECT_EQ(chart.value, cards[i].value) << i;
    EXPECT_EQ(chart.subtitle, cards[i].subtitle) << i;
    EXPECT_EQ(chart.icon, cards[i].icon) << i;
    EXPECT_EQ(chart.color, cards[i].color) << i;
    // Labels are gathered into a list so that one comparison covers their number, order and text.
    QStringList labels;
    for (const ProductChartBar& bar : chart.bars) labels << bar.label;
    EXPECT_EQ(labels, cards[i].labels) << i;
    EXPECT_EQ(percents(chart), cards[i].percents) << i;
  }
  // A bar may have a colour of its own: these second bars differ from the colour of their card.
  EXPECT_EQ(charts[0].bars[1].color, QColor(0x19, 0x84, 0x5A));
  EXPECT_EQ(charts[2].bars[1].color, QColor(0x94, 0xB7, 0xA8));
}

TEST(ProductCharts, EdgeCountersReadAsTheyAre) {
  // All counters 0: every value "0", every bar 0 % (no division by the zero total).
  for (const ProductChart& chart : buildProductChartsFromSummary({})) {
    EXPECT_EQ(chart.value, u"0"_s) << chart.title.toStdString();
    for (const ProductChartBar& bar : chart.bars)
      EXPECT_EQ(bar.ratio, 0) << chart.title.toStdString();
  }
  // Counters past the total read above 100 %; no separators in large values.
  const QList<ProductChart> odd =
      buildProductChartsFromSummary(summaryOf(1000000, 3000000, 0, 0, 0, 0, 1500000, 0));
  // With a total of 1000000, 3000000 loaded read 300%. 1500000 failed read 150%, and the remainder
  // 1 - 1.5 turns negative, -50%; neither is clamped in the text.
  EXPECT_EQ(odd[0].value, u"1000000"_s);
  EXPECT_EQ(percents(odd[0]).first(), u"300%"_s);
  EXPECT_EQ(percents(odd[4]), (QStringList{u"150%"_s, u"-50%"_s}));
  // Halves round away from zero on both sides: 12.5 becomes 13 and -12.5 becomes -13, while 0.49
  // falls to 0.
  const struct {
    double ratio;
    const char* text;
  } rounding[] = {{0.125, "13%"}, {0.005, "1%"}, {0.0049, "0%"}, {-0.125, "-13%"}, {1.0, "100%"}};
  for (const auto& r : rounding) EXPECT_EQ(chartPercentText(r.ratio), QString::fromLatin1(r.text));
}

// The text and the fill treat the same ratio differently: 1.5 reads 150% but fills the track once,
// and -0.2 reads -20% with an empty fill.
TEST(CompactProductChartBar, FillsTheTrackToTheClampedRatioWhileThePercentIsNot) {
  ColumnWindow window;
  auto* row = window.add(new CompactProductChartBar);
  window.show();
  const struct {
    double ratio;
    double share;
    QString text;
  } cases[] = {{0, 0, u"0%"_s}, {0.25, 0.25, u"25%"_s}, {1.5, 1, u"150%"_s}, {-0.2, 0, u"-20%"_s}};
  for (const auto& c : cases) {
    row->setBar({u"Com falha"_s, c.ratio, QColor(0xC8, 0x35, 0x32)});
    // Setting an equal bar a second time must leave the row as the first call did; the checks run
    // only after both.
    row->setBar({u"Com falha"_s, c.ratio, QColor(0xC8, 0x35, 0x32)});
    EXPECT_EQ(row->percentText(), c.text) << c.ratio;
    // The track runs between the 96 px label and the 8 px gap before the 34 px percentage.
    const double track = row->width() - 96 - 8 - 34;
    // An empty fill keeps its left edge and height, so only the width depends on the ratio.
    EXPECT_NEAR(row->fillRect().width(), track * c.share, 1e-6) << c.ratio;
    EXPECT_DOUBLE_EQ(row->fillRect().left(), 96) << c.ratio;
    EXPECT_DOUBLE_EQ(row->fillRect().height(), 5) << c.ratio;
  }
}

namespace {

// A window holding only the carousel, already filled with the five cards and shown when the
// constructor returns.
struct CarouselWindow : ColumnWindow {
  CarouselWindow() {
    // Without margins the carousel is as wide as the window, which resizeTo relies on.
    layout->setContentsMargins(0, 0, 0, 0);
    carousel = add(new ProductChartsCarousel);
    carousel->setCharts(buildProductChartsFromSummary(summaryOf(200, 50, 100, 30, 12, 8, 20, 44)));
    show();
  }
  void resizeTo(int width) {
    widget.resize(width, 300);
    // The resize reaches the carousel through the layout, so pending events must run before its
    // width is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(carousel->width(), width);
  }
  // A press, a drag of `dx` and a release across the middle of the carousel.
  void swipe(int dx) {
    const QPoint from(carousel->width() / 2, carousel->height() / 2);
    QTest::mousePress(carousel, Qt::LeftButton, {}, from);
    // The move names no changed button but lists the left one as held, which is how Qt describes a
    // drag. It goes half of dx; the release covers the rest.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(dx / 2, 0), carousel->mapToGlobal(from),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(carousel, &move);
    QTest::mouseRelease(carousel, Qt::LeftButton, {}, from + QPoint(dx, 0));
    QCoreApplication::processEvents();
  }
  ProductChartsCarousel* carousel;
};

}  // namespace

// The widths go from pages to the row and back to pages, so both switches are covered as well as
// the limit itself, 1119 against 1120.
TEST(ProductChartsCarousel, OneRowFrom1120ElsePagesOf88Percent) {
  CarouselWindow window;
  ProductChartsCarousel& carousel = *window.carousel;
  // Three bars at most: 58 + 60.
  EXPECT_EQ(carousel.height(), 118);
  const struct {
    int width;
    bool paged;
  } cases[] = {{1119, true}, {1120, false}, {1600, false}, {700, true}};
  for (const auto& c : cases) {
    window.resizeTo(c.width);
    EXPECT_EQ(carousel.isPaged(), c.paged) << c.width;
    EXPECT_EQ(carousel.previousArrow().isVisible(), c.paged) << c.width;
    EXPECT_EQ(carousel.nextArrow().isVisible(), c.paged) << c.width;
    const QList<ProductChartCard*>& cards = carousel.cards();
    if (c.paged) {
      // Page 0 centred with 6 px at each side of its card; the next card shows beside it.
      const int page = qRound(c.width * 0.88);
      // At 700 the page is 616 wide, the card 604, and its left edge stands at 42 + 6 = 48.
      EXPECT_EQ(cards[0]->width(), page - 12) << c.width;
      EXPECT_EQ(cards[0]->x(), qRound((c.width - page) / 2.0) + 6) << c.width;
      EXPECT_LT(cards[1]->x(), c.width) << c.width;
    } else {
      // Five cards share the width less four gaps of 8: at 1120 that is 1088 / 5 = 217.6. Widgets
      // take whole pixels, hence the tolerance of 1.
      const double share = (c.width - 4 * 8) / 5.0;
      for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(cards[i]->width(), share, 1) << c.width << " card " << i;
        EXPECT_NEAR(cards[i]->x(), i * (share + 8), 1) << c.width << " card " << i;
      }
      // Rounding must not leave a strip at the end: the last card meets the right edge exactly.
      EXPECT_EQ(cards[4]->geometry().right(), c.width - 1) << c.width;
    }
  }
  // Height by the fullest card, within 108 .. 126.
  ProductChart one{u"t"_s, u"1"_s, u"s"_s, QString(), Qt::red, {{u"a"_s, 0, Qt::red}}};
  ProductChart five = one;
  five.bars = QList<ProductChartBar>(5, {u"a"_s, 0, Qt::red});
  EXPECT_EQ(ProductChartsCarousel::heightFor({one}), 108);
  // The fuller card comes second, so a height taken from the first card alone would fail here.
  EXPECT_EQ(ProductChartsCarousel::heightFor({one, five}), 126);
}

TEST(ProductChartsCarousel, ArrowsAndSwipesTurnPagesWithinTheCards) {
  CarouselWindow window;
  ProductChartsCarousel& carousel = *window.carousel;
  window.resizeTo(900);
  delmora::DIconButton& previous = carousel.previousArrow();
  delmora::DIconButton& next = carousel.nextArrow();
  // An arrow that cannot turn the page loses its tooltip too, so both are checked together.
  const auto expectArrows = [&](bool back, bool forward, const char* where) {
    EXPECT_EQ(previous.actionable(), back) << where;
    EXPECT_EQ(previous.toolTip(), back ? u"Passar grafico"_s : QString()) << where;
    EXPECT_EQ(next.actionable(), forward) << where;
    EXPECT_EQ(next.toolTip(), forward ? u"Passar grafico"_s : QString()) << where;
  };
  EXPECT_EQ(carousel.page(), 0);
  expectArrows(false, true, "first page");
  // A click on the arrow at the end of its range must leave the page as it is.
  QTest::mouseClick(&previous, Qt::LeftButton);
  EXPECT_EQ(carousel.page(), 0);
  for (int page = 1; page <= 4; ++page) {
    QTest::mouseClick(&next, Qt::LeftButton);
    EXPECT_EQ(carousel.page(), page);
  }
  expectArrows(true, false, "fifth page");
  QTest::mouseClick(&next, Qt::LeftButton);
  EXPECT_EQ(carousel.page(), 4);
  // The fifth card stands where the first stood on page 0.
  const int page = carousel.pageWidth();
  // At 900 the page is 792 wide, so x is 54 + 6 = 60. It is read without waiting after the clicks,
  // so the cards must already be in place.
  EXPECT_EQ(carousel.cards()[4]->x(), qRound((900 - page) / 2.0) + 6);

  window.swipe(-400);  // past the last card
  EXPECT_EQ(carousel.page(), 4);
  EXPECT_EQ(carousel.cards()[4]->x(), qRound((900 - page) / 2.0) + 6);
  // A drag to the right goes back, and even 300 px turns just one page.
  window.swipe(300);
  EXPECT_EQ(carousel.page(), 3);
  window.swipe(40);  // too short: back to where it was
  EXPECT_EQ(carousel.page(), 3);
  expectArrows(true, true, "fourth page");

  // The page survives a switch to the row and back; opened anew the carousel starts over.
  window.resizeTo(1400);
  // 1400 is wide enough for the single row, where no page is shown, yet the page number must be
  // kept.
  window.resizeTo(900);
  EXPECT_EQ(carousel.page(), 3);
  carousel.reset();
  EXPECT_EQ(carousel.page(), 0);
  expectArrows(false, true, "reset");
}

namespace {

BranchConfig indicatorBranch(const QString& id, const QString& name) {
  BranchConfig b;
  b.id = id;
  b.name = name;
  return b;
}

// Joins value, label and icon as "value=label@icon", so one list comparison checks all three and
// the order of the options.
QStringList optionTexts(const AppDropdown& dropdown) {
  QStringList texts;
  for (const delmora::DDropdownItem& item : dropdown.dropdown()->items())
    texts << item.value + u'=' + item.label + u'@' + item.icon;
  return texts;
}

}  // namespace

TEST(ProductCompanySelector, OptionsTheValueShownAndTheCount) {
  ColumnWindow window;
  QStringList chosen;
  auto* selector = window.add(new ProductCompanySelector([&](QString id) { chosen << id; }));
  window.show();
  const QString all = u"all=Todas as empresas@"_s + delmora::icon::businessOutlined.toString();
  const QString store = u"@"_s + delmora::icon::storefrontOutlined.toString();
  const QList<BranchConfig> two = {indicatorBranch(u"1"_s, u"Matriz Centro"_s),
                                   indicatorBranch(u"2"_s, u"Filial Norte"_s)};
  // A selected id that is not among the branches shows "all", whether the list lacks it or is
  // empty. The last case also shrinks the options from three to one.
  const struct {
    const char* what;
    QList<BranchConfig> branches;
    QString selected;
    qint64 count;
    QStringList options;
    QString shown;
  } cases[] = {
      {"every indicatorBranch",
       two,
       u"all"_s,
       120,
       {all, u"1=Matriz Centro"_s + store, u"2=Filial Norte"_s + store},
       u"all"_s},
      {"one indicatorBranch",
       two,
       u"2"_s,
       40,
       {all, u"1=Matriz Centro"_s + store, u"2=Filial Norte"_s + store},
       u"2"_s},
      {"an id no longer listed",
       two,
       u"9"_s,
       3,
       {all, u"1=Matriz Centro"_s + store, u"2=Filial Norte"_s + store},
       u"all"_s},
      {"no branches", {}, u"1"_s, 0, {all}, u"all"_s},
  };
  for (const auto& c : cases) {
    // The same selector is rendered again each time, so options must be replaced and not appended.
    selector->render(c.branches, c.count, c.selected, std::nullopt, false);
    EXPECT_EQ(optionTexts(selector->dropdown()), c.options) << c.what;
    EXPECT_EQ(selector->dropdown().dropdown()->value(), c.shown) << c.what;
    EXPECT_EQ(selector->summary().countText(), QString::number(c.count) + u" produtos"_s) << c.what;
  }
  EXPECT_EQ(selector->summary().countText(), u"0 produtos"_s);
  EXPECT_TRUE(chosen.isEmpty());  // rendering chooses nothing
}

TEST(ProductCompanySelector, OneRowFrom1080InsideElseStacked) {
  ColumnWindow window;
  window.layout->setContentsMargins(0, 0, 0, 0);
  // Nothing is chosen in this test, so no callback is given.
  auto* selector = window.add(new ProductCompanySelector(nullptr));
  selector->render({indicatorBranch(u"1"_s, u"Matriz Centro"_s)}, 10, u"all"_s, std::nullopt,
                   false);
  window.show();
  for (const int inner : {1079, 1080}) {
    // 28 is the inset of 14 px on both sides; the limit applies to the width inside it, so the row
    // begins at an outer width of 1108.
    window.widget.resize(inner + 28, 900);
    QCoreApplication::processEvents();
    // Stops here if the window did not take the size, since the geometry below would then belong
    // to another width.
    ASSERT_EQ(selector->width() - 28, inner);
    const QRect dropdown = selector->dropdown().geometry();
    const QRect summary = selector->summary().geometry();
    const QRect panel = selector->dashboardPanel().geometry();
    EXPECT_EQ(selector->isRow(), inner >= 1080) << inner;
    if (inner >= 1080) {
      EXPECT_EQ(dropdown.width(), 330);
      EXPECT_EQ(summary.left(), dropdown.right() + 1 + 10);
      EXPECT_EQ(summary.width(), 190);
      // At 1080 inside, the panel takes what is left: 1080 - 330 - 10 - 190 - 12 = 538 px.
      EXPECT_EQ(panel.left(), summary.right() + 1 + 12);
      EXPECT_EQ(panel.right(), selector->width() - 14 - 1);
      EXPECT_EQ(dropdown.top(), 14);
      EXPECT_EQ(summary.top(), 14);
      EXPECT_EQ(panel.top(), 14);
    } else {
      // Stacked, the dropdown and the panel take the full inner width, with gaps of 6 and 10 px
      // between the three parts.
      EXPECT_EQ(dropdown.width(), inner);
      EXPECT_EQ(summary.top(), dropdown.bottom() + 1 + 6);
      EXPECT_EQ(panel.top(), summary.bottom() + 1 + 10);
      EXPECT_EQ(panel.width(), inner);
    }
  }
}
