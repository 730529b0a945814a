#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QWidget>

// One part of a donut ring.
struct DonutSegment {
  double value = 0;
  QColor color;
  bool operator==(const DonutSegment&) const = default;
};

// How a donut ring is drawn. The ring is centred on the canvas and touches its edge: with r half
// the smaller side, the stroke is max(minStroke, strokePerRadius × r) and the ring's diameter
// 2 × (r − stroke / 2). Arcs start at 12 o'clock and run clockwise; segments of 0 or less are
// skipped.
struct DonutChartOptions {
  enum class Scale {
    OfTotal,  // an arc sweeps value / total: short sums leave the track showing, long ones overrun
    OfSum,    // an arc sweeps value / the sum of the positive values: the arcs close the ring
  };
  enum class Track { Always, WhenEmpty };

  Scale scale = Scale::OfSum;
  double total = 0;  // the divisor of `OfTotal`; below 1 nothing is drawn over the track
  double minStroke = 6;
  double strokePerRadius = 0;
  QColor trackColor;
  double trackOpacity = 1;
  Track track = Track::Always;
  Qt::PenCapStyle arcCap = Qt::RoundCap;
  double gapRadians = 0;  // cut off the end of every arc, which still advances the next start

  // Parts of a known total on a fixed grey track, flat ends.
  static DonutChartOptions partsOfTotal(double total);
  // A thin closed ring, 6 px, on the given track at 65 %.
  static DonutChartOptions closedRing(QColor trackColor);
  // A thick closed ring with small gaps after each arc; the track only when there is nothing.
  static DonutChartOptions gappedRing(QColor trackColor);
  // One share of a whole (a segment of 0 to 1) on a full track at 65 %: a stroke of 0.3 of the
  // radius, round caps.
  static DonutChartOptions progressRing(QColor trackColor);

  bool operator==(const DonutChartOptions&) const = default;
};

// One stroke of the ring, in degrees clockwise from 12 o'clock.
struct DonutArc {
  double startDegrees = 0;
  double sweepDegrees = 0;
  QColor color;
  double opacity = 1;
  Qt::PenCapStyle cap = Qt::RoundCap;
  bool operator==(const DonutArc&) const = default;
};

// What a canvas of `size` shows: the stroke width, the ring's diameter, and the strokes in
// painting order (the track, when drawn, first).
struct DonutRing {
  double stroke = 0;
  double diameter = 0;
  QList<DonutArc> arcs;
};

DonutRing donutRing(const QList<DonutSegment>& segments, const DonutChartOptions& options,
                    QSizeF size);

// Paints `donutRing` over its whole rectangle; repaints only when its inputs change.
class DonutChart final : public QWidget {
  Q_OBJECT
 public:
  explicit DonutChart(DonutChartOptions options, QWidget* parent = nullptr);
  void setSegments(QList<DonutSegment> segments);
  void setOptions(DonutChartOptions options);
  const QList<DonutSegment>& segments() const { return m_segments; }
  const DonutChartOptions& options() const { return m_options; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DonutChartOptions m_options;
  QList<DonutSegment> m_segments;
};
