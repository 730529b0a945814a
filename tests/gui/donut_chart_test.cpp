/*
 * Checks the donut chart's geometry as numbers and its painting as pixels. donutRing() turns
 * segments, options and a canvas size into a stroke width, a diameter and a list of arcs, which
 * expectRing() compares with a table of cases; there is one test for each of the three ways the
 * options are made. Caps and opacity are checked apart from the tables. The last test renders the
 * widget into an image and reads colours along the ring.
 */
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

#include "app/widgets/donut_chart.h"

// The shared donut's three rules, checked on the strokes it draws, and its painting on the
// canvas: clockwise from 12 o'clock.

namespace {

// All six colours differ, so the colour of an arc tells which segment, or which track, it was
// drawn for.
const QColor kGreen(0x0F, 0x9F, 0x7A);
const QColor kSlate(0x94, 0xA3, 0xB8);
const QColor kCyan(0x0E, 0xA5, 0xB7);
const QColor kAmber(0xD9, 0x9A, 0x22);
const QColor kTrack(0xE2, 0xE8, 0xF0);
const QColor kBorder(0xCB, 0xD5, 0xE1);

// Colours go by position, before the chart leaves any value out: in {2, 0, -3, 1} the last value
// is amber although only two arcs are drawn. A fifth value would start again at green.
QList<DonutSegment> segments(std::initializer_list<double> values) {
  const QColor colors[] = {kGreen, kSlate, kCyan, kAmber};
  QList<DonutSegment> list;
  int i = 0;
  for (double value : values) list.append({value, colors[i++ % 4]});
  return list;
}

struct Stroke {
  double start;
  double sweep;
  QColor color;
};

// Keeps angles and colour only; the cap and the opacity are dropped here.
QList<Stroke> strokes(const DonutRing& ring) {
  QList<Stroke> list;
  for (const DonutArc& arc : ring.arcs)
    list.append({arc.startDegrees, arc.sweepDegrees, arc.color});
  return list;
}

// One input and what it must give. The canvas is a square of `side`, and the diameter runs along
// the middle of the stroke, so it equals side minus stroke: 58 - 7 = 51.
struct Case {
  const char* what;
  DonutChartOptions options;
  QList<DonutSegment> segments;
  double side;
  double stroke;
  double diameter;
  QList<Stroke> strokes;
};

void expectRing(const Case& c) {
  const DonutRing ring = donutRing(c.segments, c.options, QSizeF(c.side, c.side));
  EXPECT_DOUBLE_EQ(ring.stroke, c.stroke) << c.what;
  EXPECT_DOUBLE_EQ(ring.diameter, c.diameter) << c.what;
  const QList<Stroke> drawn = strokes(ring);
  // Must stop here on a mismatch, since the loop indexes both lists.
  ASSERT_EQ(drawn.size(), c.strokes.size()) << c.what;
  for (qsizetype i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i].start, c.strokes[i].start, 1e-9) << c.what << " stroke " << i;
    EXPECT_NEAR(drawn[i].sweep, c.strokes[i].sweep, 1e-9) << c.what << " stroke " << i;
    EXPECT_EQ(drawn[i].color, c.strokes[i].color) << c.what << " stroke " << i;
  }
}

// A gap of 0.035 radians in degrees, about 2.005.
constexpr double kGap = 0.035 * 180 / std::numbers::pi;

}  // namespace

TEST(DonutChart, PartsOfTotalAreNotScaledToTheirSum) {
  // Each unit takes 360 / total degrees: of 10, a 4 sweeps 144 and the 3 after it starts at 144
  // and sweeps 108. Zero and negative values draw no arc and do not move the next start. Values
  // past the total are not cut: 8 and 6 sweep 288 and 216, together 504.
  const auto parts = DonutChartOptions::partsOfTotal;
  // 58 px: r 29, stroke max(7, 6.96) = 7, ring 2 × (29 − 3.5).
  const Case cases[] = {
      {"four statuses",
       parts(10),
       segments({4, 3, 2, 1}),
       58,
       7,
       51,
       {{0, 360, kTrack},
        {0, 144, kGreen},
        {144, 108, kSlate},
        {252, 72, kCyan},
        {324, 36, kAmber}}},
      {"short of the total: the track shows",
       parts(10),
       segments({2, 0, -3, 1}),
       58,
       7,
       51,
       {{0, 360, kTrack}, {0, 72, kGreen}, {72, 36, kAmber}}},
      {"past the total: runs past the start",
       parts(10),
       segments({8, 6}),
       58,
       7,
       51,
       {{0, 360, kTrack}, {0, 288, kGreen}, {288, 216, kSlate}}},
      {"no total: the grey ring only", parts(0), segments({5}), 58, 7, 51, {{0, 360, kTrack}}},
      {"a larger canvas: the stroke grows",
       parts(4),
       segments({1}),
       100,
       12,
       88,
       {{0, 360, kTrack}, {0, 90, kGreen}}},
  };
  for (const Case& c : cases) expectRing(c);
  // With a total the track comes first, so arc 0 is the track, with round caps, and arc 1 is the
  // first segment, with flat ones.
  const DonutRing ring = donutRing(segments({4, 3}), parts(10), QSizeF(58, 58));
  EXPECT_EQ(ring.arcs[0].cap, Qt::RoundCap);
  EXPECT_EQ(ring.arcs[1].cap, Qt::FlatCap);
}

TEST(DonutChart, AClosedRingScalesArcsToTheirSum) {
  // The sum takes the total's place: 3 and 1 sweep 270 and 90. A negative value counts as zero in
  // the sum too, so beside -5 a lone 1 fills the whole circle.
  const DonutChartOptions closed = DonutChartOptions::closedRing(kBorder);
  // A fixed 6 px stroke inset 3 px.
  const Case cases[] = {
      {"three to one",
       closed,
       segments({3, 1}),
       40,
       6,
       34,
       {{0, 360, kBorder}, {0, 270, kGreen}, {270, 90, kSlate}}},
      {"a negative adds nothing",
       closed,
       segments({-5, 1}),
       40,
       6,
       34,
       {{0, 360, kBorder}, {0, 360, kSlate}}},
      {"nothing: the track only", closed, segments({0, 0}), 92, 6, 86, {{0, 360, kBorder}}},
  };
  for (const Case& c : cases) expectRing(c);
  const DonutRing ring = donutRing(segments({3, 1}), closed, QSizeF(40, 40));
  // Arc 0 is again the track, drawn partly transparent; the segments have round caps here.
  EXPECT_DOUBLE_EQ(ring.arcs[0].opacity, 0.65);
  EXPECT_EQ(ring.arcs[1].cap, Qt::RoundCap);
}

TEST(DonutChart, AGappedRingLeavesAGapAfterEachArc) {
  // The track appears only when there is nothing else to draw. Two halves each sweep 180 less the
  // gap, about 177.995 degrees, yet the second starts at 180. At 80 px the stroke would be 12% or
  // 9.6 px, so the least width of 14 applies and leaves a ring of 66.
  const DonutChartOptions gapped = DonutChartOptions::gappedRing(kBorder);
  // 150 px: stroke max(14, 18) = 18, ring 2 × (75 − 9).
  const Case cases[] = {
      {"one segment", gapped, segments({4}), 150, 18, 132, {{0, 360 - kGap, kGreen}}},
      {"halves, the start advancing by the whole sweep",
       gapped,
       segments({1, 0, 1}),
       150,
       18,
       132,
       {{0, 180 - kGap, kGreen}, {180, 180 - kGap, kCyan}}},
      {"nothing: the track only", gapped, segments({0}), 150, 18, 132, {{0, 360, kBorder}}},
      {"a small canvas keeps the least stroke",
       gapped,
       segments({1}),
       80,
       14,
       66,
       {{0, 360 - kGap, kGreen}}},
  };
  for (const Case& c : cases) expectRing(c);
  // A sliver narrower than the gap is drawn as nothing, still moving the next start on.
  const DonutRing ring = donutRing(segments({1, 10000}), gapped, QSizeF(150, 150));
  // Arc 0 is a segment here, as no track is drawn. Its share is 360 / 10001, about 0.036 degrees;
  // less the gap that would be negative, so it is held at 0 while the next arc still starts at
  // 0.036.
  EXPECT_DOUBLE_EQ(ring.arcs[0].sweepDegrees, 0);
  EXPECT_NEAR(ring.arcs[1].startDegrees, 360.0 / 10001, 1e-9);
}

TEST(DonutChart, PaintsClockwiseFromTwelveOClock) {
  DonutChart chart(DonutChartOptions::partsOfTotal(10));
  // The size of the first cases above, so the ring's diameter is 51.
  chart.resize(58, 58);
  chart.setSegments(segments({2}));  // 0° to 72°
  QImage image(58, 58, QImage::Format_ARGB32);
  // White is none of the chart's colours, so a spot left unpainted cannot pass for the arc or the
  // track.
  image.fill(Qt::white);
  chart.render(&image);
  const double radius = 51.0 / 2;
  // Reads the pixel in the middle of the stroke at an angle clockwise from the top, hence sine for
  // x and minus cosine for y. Half a pixel comes off because pixel n has its centre at n + 0.5: at
  // 180 degrees y is 29 + 25.5 - 0.5 = 54.
  const auto at = [&](double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return image.pixelColor(qRound(29 + radius * std::sin(a) - 0.5),
                            qRound(29 - radius * std::cos(a) - 0.5));
  };
  // Halfway along the arc, clear of its ends; 324 below is the mirror image across the top, which
  // would be green if the arc ran the other way.
  EXPECT_EQ(at(36), kGreen);
  EXPECT_EQ(at(324), kTrack);  // counter-clockwise of the top: not the arc
  EXPECT_EQ(at(180), kTrack);
}
