/*
 * Turns JSON replies into dashboard data, hands them to the panel with a loading flag, and reads
 * back the figures and positions the cards and rows derive from them. The arc and segment checks
 * compare computed values, not painted pixels. Expected colours are written out here, so a change
 * of palette has to be made in this place too. The layout and fade tests work on the same panel,
 * resizing its window or changing its theme between checks.
 */
#include <gtest/gtest.h>
#include <QTest>
#include <QTimeZone>

#include "app/features/products/view/product_tax_dashboard_panel.h"
#include "app/features/products/view/tax_dashboard_cards.h"
#include "app/helpers/date_text.h"
#include "app/widgets/donut_chart.h"
#include "gallery/src/theme/theme.h"
#include "tests/gui/column_window.h"

// The tax dashboard panel drawn from replies: the donut's arcs, the percentages, the metric
// lines, the evolution rows with their bars, the header's capture date, the two layouts and the
// dimming while loading.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Four status colours in the order arcs, segments and metric lines use them: applied, no return,
// received, attention. The track colour is the ring under the arcs.
const QColor kDashboardGreen(0x0F, 0x9F, 0x7A), kSlate(0x94, 0xA3, 0xB8), kCyan(0x0E, 0xA5, 0xB7),
    kAmber(0xD9, 0x9A, 0x22), kTrack(0xE2, 0xE8, 0xF0);

// In degrees, the first segment starting at 0. A count of 4 in a total of 10 sweeps 144, and the
// next arc starts there.
struct Arc {
  double start, sweep;
  QColor color;
};

// The strokes the donut of a card draws on its 58 px canvas, the grey ring first.
QList<Arc> drawnArcs(const TaxDonutCard& card) {
  const DonutChart& chart = card.donut();
  QList<Arc> arcs;
  // Runs the chart's own geometry function with the card's segments, options and present size,
  // which yields exact angles without reading an image.
  for (const DonutArc& arc : donutRing(chart.segments(), chart.options(), chart.size()).arcs)
    arcs.append({arc.startDegrees, arc.sweepDegrees, arc.color});
  return arcs;
}

ProductTaxDashboardData dashboardOf(const char* json) {
  // Parsing throws on malformed JSON, so a slip in a reply fails the test instead of passing as an
  // empty dashboard.
  return ProductTaxDashboardData::fromJson(Json::parse(json));
}

struct PanelWindow : ColumnWindow {
  PanelWindow() {
    panel = add(new ProductTaxDashboardPanel);
    // Wide enough for the one-row layout, which begins at 760 inside the panel.
    widget.resize(1100, 400);
    show();
  }
  ProductTaxDashboardPanel* panel;
};

}  // namespace

TEST(ProductTaxDashboardPanel, DrawsEachSubjectFromTheReplyOrItsDefault) {
  PanelWindow window;
  ProductTaxDashboardPanel& panel = *window.panel;
  // In the third case cards keep their own order whatever the reply's, and the key "other" gets
  // none. Of a repeated key the last entry counts: 1 of 4 gives 25% and 90 degrees, and its empty
  // label is shown as it is. A total of 0 gives 0% and the bare ring even with 5 correct.
  const struct {
    const char* what;
    const char* reply;  // none: never loaded
    QStringList labels;
    QStringList percents;
    QList<QList<Arc>> arcs;  // per card
    QStringList metrics;     // the first card's four counts
  } cases[] = {
      {"never loaded",
       nullptr,
       {u"ICMS"_s, u"PIS/COFINS"_s, u"IBS/CBS"_s},
       {u"0%"_s, u"0%"_s, u"0%"_s},
       {{{0, 360, kTrack}}, {{0, 360, kTrack}}, {{0, 360, kTrack}}},
       {u"0"_s, u"0"_s, u"0"_s, u"0"_s}},
      {"no topics",
       R"({"topics": []})",
       {u"ICMS"_s, u"PIS/COFINS"_s, u"IBS/CBS"_s},
       {u"0%"_s, u"0%"_s, u"0%"_s},
       {{{0, 360, kTrack}}, {{0, 360, kTrack}}, {{0, 360, kTrack}}},
       {u"0"_s, u"0"_s, u"0"_s, u"0"_s}},
      {"four statuses; a total without counts; another key; a key twice",
       R"({"topics": [
           {"key": "icms", "label": "ICMS", "current": {"total": 10, "correct": 4, "pending": 3,
            "received": 2, "attention": 1}},
           {"key": "ibs_cbs", "label": "IBS/CBS", "current": {"total": 0, "correct": 5}},
           {"key": "other", "label": "Outro", "current": {"total": 1, "correct": 1}},
           {"key": "pis_cofins", "label": "Primeiro", "current": {"total": 2, "correct": 2}},
           {"key": "pis_cofins", "label": "", "current": {"total": 4, "correct": 1}}]})",
       {u"ICMS"_s, QString(), u"IBS/CBS"_s},
       {u"70%"_s, u"25%"_s, u"0%"_s},
       {{{0, 360, kTrack},
         {0, 144, kDashboardGreen},
         {144, 108, kSlate},
         {252, 72, kCyan},
         {324, 36, kAmber}},
        {{0, 360, kTrack}, {0, 90, kDashboardGreen}},
        {{0, 360, kTrack}}},
       {u"4"_s, u"3"_s, u"2"_s, u"1"_s}},
  };
  for (const auto& c : cases) {
    // Stays empty for the case without a reply, which differs from a reply with no topics although
    // both draw the same defaults.
    std::optional<ProductTaxDashboardData> dashboard;
    if (c.reply) dashboard = dashboardOf(c.reply);
    panel.setDashboard(dashboard, false);
    for (int i = 0; i < 3; ++i) {
      const TaxDonutCard& card = *panel.donutCards()[i];
      EXPECT_EQ(card.labelText(), c.labels[i]) << c.what << " card " << i;
      EXPECT_EQ(card.percentText(), c.percents[i]) << c.what << " card " << i;
      const QList<Arc> drawn = drawnArcs(card);
      // Ends the test on a different count, because the loop below indexes the expected arcs by
      // the drawn ones.
      ASSERT_EQ(drawn.size(), c.arcs[i].size()) << c.what << " card " << i;
      for (qsizetype a = 0; a < drawn.size(); ++a) {
        // The angles come from divisions, so they are compared with a tiny tolerance.
        EXPECT_NEAR(drawn[a].start, c.arcs[i][a].start, 1e-9) << c.what << " card " << i;
        EXPECT_NEAR(drawn[a].sweep, c.arcs[i][a].sweep, 1e-9) << c.what << " card " << i;
        EXPECT_EQ(drawn[a].color, c.arcs[i][a].color) << c.what << " card " << i;
      }
    }
    // The four lines keep their label, colour and place when their count is 0, unlike arcs and
    // segments, which disappear.
    const QList<TinyMetricLine*>& lines = panel.donutCards()[0]->lines();
    const QStringList labels = {u"Aplicados"_s, u"Sem retorno"_s, u"Recebidos"_s, u"Atencao"_s};
    const QList<QColor> colors = {kDashboardGreen, kSlate, kCyan, kAmber};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(lines[i]->label(), labels[i]) << c.what;
      EXPECT_EQ(lines[i]->color(), colors[i]) << c.what;
      EXPECT_EQ(lines[i]->countText(), c.metrics[i]) << c.what;
    }
  }
}

// A weight is the count times 1000 over the total, rounded: 4 of 10 gives 400. A total of 0
// divides by 1, so 5 gives 5000. 1 of 100000 would round to 0 and is raised to 1, while 99999
// rounds to 1000. Zero and negative counts give no segment. If none is left, a single track
// segment stands in, and it is not faded even when fading is asked for.
TEST(TaxStackedBar, SegmentsWeighTheirShareOfTheTotal) {
  const auto counts = [](qint64 total, qint64 correct, qint64 pending, qint64 received,
                         qint64 attention) {
    // The order of the members: the total first, then the counts in the order they are drawn.
    return ProductTaxStatusCountsData{total, correct, pending, received, attention};
  };
  const struct {
    const char* what;
    ProductTaxStatusCountsData counts;
    bool faded;
    QList<StackedBarSegment> segments;
  } cases[] = {
      {"four statuses",
       counts(10, 4, 3, 2, 1),
       false,
       {{400, kDashboardGreen}, {300, kSlate}, {200, kCyan}, {100, kAmber}}},
      {"no total: divided by 1, the green fills the bar",
       counts(0, 5, 0, 0, 0),
       false,
       {{5000, kDashboardGreen}}},
      {"a sliver keeps at least 1",
       counts(100000, 1, 99999, 0, 0),
       false,
       {{1, kDashboardGreen}, {1000, kSlate}}},
      {"faded at 32 %",
       counts(2, 1, 0, 1, 0),
       true,
       {{500, kDashboardGreen, 0.32}, {500, kCyan, 0.32}}},
      {"nothing: one track segment", counts(0, 0, 0, 0, 0), false, {{1, QColor(), 1, true}}},
      {"negative counts are no segment", counts(4, -1, 0, 0, 0), true, {{1, QColor(), 1, true}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stackedBarSegments(c.counts, c.faded), c.segments) << c.what;
}

TEST(TaxEvolutionCard, RowsShowTheChangeSinceTheFirstSnapshotAndTheEarliestCapture) {
  PanelWindow window;
  window.panel->setDashboard(dashboardOf(R"({"topics": [
      {"key": "icms", "label": "ICMS", "current": {"total": 10, "correct": 7},
       "initial": {"total": 10, "correct": 7}, "initialCapturedAt": "2024-03-01T12:00:00Z"},
      {"key": "pis_cofins", "label": "PIS/COFINS", "current": {"total": 10, "correct": 7},
       "initial": {"total": 10, "correct": 9}, "initialCapturedAt": "2024-02-10T02:30:00Z"},
      {"key": "ibs_cbs", "label": "IBS/CBS", "current": {"total": 4, "correct": 1, "pending": 3}}]})"),
                             false);
  const TaxEvolutionCard& card = window.panel->evolutionCard();
  // 02:30 UTC is the evening before in local time: the date shown is local.
  EXPECT_EQ(card.capturedText(), u"09/02/2024 23:30"_s);
  // The change is the current count less the first: 7 - 7 gives +0 in green and 7 - 9 gives -2 in
  // amber. The third subject has no first snapshot, so it reads as new in the muted colour.
  const struct {
    QString change;
    QColor color;
    bool upperFaded;
  } rows[] = {
      {u"+0 aplic."_s, kDashboardGreen, false},
      {u"-2 aplic."_s, kAmber, false},
      {u"novo"_s, AppDelmoraColors::light()->textMuted, true},
  };
  for (int i = 0; i < 3; ++i) {
    const TaxEvolutionRow& row = *card.rows()[i];
    EXPECT_EQ(row.changeText(), rows[i].change) << i;
    EXPECT_EQ(row.changeColor(), rows[i].color) << i;
    // The label keeps its 76 px beside the bars, the change its 72 px at the right.
    EXPECT_EQ(row.initialBar().x(), 76 + 8) << i;
    EXPECT_EQ(row.currentBar().x(), 76 + 8) << i;
    // right() is the last pixel inside the bar, so 1 is added to reach its edge before the gap and
    // the change column.
    EXPECT_EQ(row.initialBar().geometry().right() + 1 + 8 + 72, row.width()) << i;
    const double upper = row.initialBar().segments().first().opacity;
    EXPECT_DOUBLE_EQ(upper, rows[i].upperFaded ? 0.32 : 1.0) << i;
  }
  // Without a first snapshot the upper bar shows the current counts, faded.
  const TaxEvolutionRow& fresh = *card.rows()[2];
  // Total 4, correct 1, pending 3: the same counts as the bar below, and opacity is the one
  // difference.
  EXPECT_EQ(fresh.initialBar().segments(), stackedBarSegments({4, 1, 3, 0, 0}, true));
  EXPECT_EQ(fresh.currentBar().segments(), stackedBarSegments({4, 1, 3, 0, 0}, false));
  // The first snapshot of the second subject above its current counts.
  EXPECT_EQ(card.rows()[1]->initialBar().segments(), stackedBarSegments({10, 9, 0, 0, 0}, false));

  // Taking the data away has to clear the date and set every row back. `card` still refers to the
  // same card, which is updated and not rebuilt.
  window.panel->setDashboard(std::nullopt, false);
  EXPECT_TRUE(card.capturedText().isEmpty());
  for (const TaxEvolutionRow* row : card.rows()) EXPECT_EQ(row->changeText(), u"novo"_s);
}

TEST(ProductTaxDashboardPanel, OneRowOfSharesFrom760InsideElseWrappedDonutsOverTheEvolution) {
  PanelWindow window;
  ProductTaxDashboardPanel& panel = *window.panel;
  // `inner` is the panel's width less 20. 759 and 760 sit on either side of the limit, and going
  // from 1000 to 400 makes the panel leave the row layout again. 400 has to stay last, as the
  // check after the loop reads the panel in that state.
  const struct {
    int inner;
    bool row;
  } cases[] = {{759, false}, {760, true}, {1000, true}, {400, false}};
  for (const auto& c : cases) {
    // Adds the panel's 20 and the window's margins, so that the panel ends up with exactly `inner`
    // to share out.
    window.widget.resize(c.inner + 20 + window.layout->contentsMargins().left() +
                             window.layout->contentsMargins().right(),
                         500);
    QCoreApplication::processEvents();
    ASSERT_EQ(panel.width() - 20, c.inner);
    EXPECT_EQ(panel.isRow(), c.row) << c.inner;
    const QList<TaxDonutCard*>& donuts = panel.donutCards();
    const QRect evolution = panel.evolutionCard().geometry();
    if (c.row) {
      // Shares 1:1:1:2 of the width less three gaps of 8.
      const double share = (c.inner - 24) / 5.0;
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(donuts[i]->width(), share, 1) << c.inner;
        EXPECT_EQ(donuts[i]->y(), evolution.y()) << c.inner;
      }
      EXPECT_NEAR(evolution.width(), 2 * share, 1) << c.inner;
      EXPECT_EQ(evolution.left(), donuts[2]->geometry().right() + 1 + 8) << c.inner;
    } else {
      // Wrapped donuts have a fixed width and do not stretch: at 759 the three take 3 x 178 + 2 x
      // 8 = 550 and leave the rest free.
      for (const TaxDonutCard* donut : donuts) EXPECT_EQ(donut->width(), 178) << c.inner;
      EXPECT_EQ(donuts[1]->x(), donuts[0]->x() + 178 + 8) << c.inner;
      // The donuts may stand in two rows, so the evolution card is measured from the lowest of
      // them.
      const int lowest = std::max({donuts[0]->geometry().bottom(), donuts[1]->geometry().bottom(),
                                   donuts[2]->geometry().bottom()});
      EXPECT_EQ(evolution.top(), lowest + 1 + 8) << c.inner;
      EXPECT_EQ(evolution.width(), c.inner) << c.inner;
    }
  }
  // 400 inside: two donuts a row, the third under them.
  EXPECT_GT(panel.donutCards()[2]->y(), panel.donutCards()[0]->y());
}

TEST(ProductTaxDashboardPanel, DimsTo62PercentWhileLoadingOver180Ms) {
  // A second theme that keeps its motion. The window starts with motion still, so the first half
  // of the test sees the end value at once.
  delmora::Theme theme = AppDelmoraTheme::forBrightness(delmora::Brightness::Light);
  PanelWindow window;
  ProductTaxDashboardPanel& panel = *window.panel;
  EXPECT_DOUBLE_EQ(panel.contentOpacity(), 1);
  panel.setDashboard(std::nullopt, true);
  // The target is where the fade is heading and contentOpacity where it stands now; they differ
  // while a fade runs.
  EXPECT_DOUBLE_EQ(panel.targetOpacity(), ProductTaxDashboardPanel::kDimmedOpacity);
  EXPECT_DOUBLE_EQ(panel.contentOpacity(), 0.62);  // motion still: at once
  panel.setDashboard(dashboardOf(R"({"topics": []})"), false);
  EXPECT_DOUBLE_EQ(panel.contentOpacity(), 1);

  // With the theme's own motion the fade runs its course instead of jumping.
  EXPECT_EQ(theme.motion.contentDim, 180);
  // Set while the panel is fully opaque and not loading, so the next call starts a new fade under
  // this theme.
  delmora::ThemeScope::on(&window.widget)->setTheme(theme);
  panel.setDashboard(std::nullopt, true);
  // No event has been processed since the call, so the fade has not yet moved from its start.
  EXPECT_DOUBLE_EQ(panel.contentOpacity(), 1);
  // Waits for the exact end value. 5000 ms is just an upper limit for slow machines, far above the
  // 180 the fade takes.
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.contentOpacity() == 0.62; }, 5000));
}
