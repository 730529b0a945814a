/*
 * Turns segments and options into a ring of arcs and paints it. `donutRing` does all the geometry
 * without touching a widget, and `paintEvent` runs it afresh on each paint, so nothing derived is
 * stored and a resize needs no extra step. The presets only fill in options; the setters compare
 * first and schedule a repaint when something differs.
 */
#include "app/widgets/donut_chart.h"

#include <QPainter>
#include <algorithm>
#include <numbers>

DonutChartOptions DonutChartOptions::partsOfTotal(double total) {
  DonutChartOptions options;
  options.scale = Scale::OfTotal;
  options.total = total;
  options.minStroke = 7;
  options.strokePerRadius = 0.24;
  options.trackColor = QColor(0xE2, 0xE8, 0xF0);
  options.arcCap = Qt::FlatCap;
  return options;
}

DonutChartOptions DonutChartOptions::closedRing(QColor trackColor) {
  DonutChartOptions options;
  options.trackColor = std::move(trackColor);
  options.trackOpacity = 0.65;
  return options;
}

DonutChartOptions DonutChartOptions::gappedRing(QColor trackColor) {
  DonutChartOptions options;
  options.minStroke = 14;
  options.strokePerRadius = 0.24;
  options.trackColor = std::move(trackColor);
  options.track = Track::WhenEmpty;
  options.gapRadians = 0.035;
  return options;
}

DonutChartOptions DonutChartOptions::progressRing(QColor trackColor) {
  DonutChartOptions options;
  options.scale = Scale::OfTotal;
  // A total of 1 is the least that does not count as empty; a segment of 0.25 then sweeps 90
  // degrees.
  options.total = 1;
  // With the default minimum of 6, a radius under 20 would get a thicker stroke than 0.3 of it.
  options.minStroke = 0;
  options.strokePerRadius = 0.3;
  options.trackColor = std::move(trackColor);
  options.trackOpacity = 0.65;
  return options;
}

DonutRing donutRing(const QList<DonutSegment>& segments, const DonutChartOptions& options,
                    QSizeF size) {
  const double r = std::min(size.width(), size.height()) / 2;
  DonutRing ring;
  // With `partsOfTotal` on 100 x 100, r is 50, the stroke max(7, 12) = 12 and the diameter 88. The
  // diameter is that of the stroke's centre line, so half the stroke lies outside it and reaches
  // the edge.
  ring.stroke = std::max(options.minStroke, options.strokePerRadius * r);
  ring.diameter = std::max(0.0, 2 * (r - ring.stroke / 2));

  double sum = 0;
  for (const DonutSegment& segment : segments)
    if (segment.value > 0) sum += segment.value;
  const bool scaled = options.scale == DonutChartOptions::Scale::OfSum;
  const double divisor = scaled ? sum : options.total;
  // Leaving early when empty also keeps the division below from meeting a zero divisor.
  const bool empty = scaled ? sum <= 0 : options.total < 1;

  if (options.track == DonutChartOptions::Track::Always || empty)
    ring.arcs.append({0, 360, options.trackColor, options.trackOpacity, Qt::RoundCap});
  if (empty) return ring;

  // A gap of 0.035 radians is about 2 degrees. Values 1 and 3 sweep 90 and 270, drawn as 0 to 88
  // and 90 to 358; a part smaller than the gap gets a sweep of 0 but still moves the next start.
  const double gapDegrees = options.gapRadians * 180 / std::numbers::pi;
  double start = 0;
  for (const DonutSegment& segment : segments) {
    if (segment.value <= 0) continue;
    const double sweep = segment.value / divisor * 360;
    ring.arcs.append({start, std::max(sweep - gapDegrees, 0.0), segment.color, 1, options.arcCap});
    start += sweep;
  }
  return ring;
}

DonutChart::DonutChart(DonutChartOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)) {}

void DonutChart::setSegments(QList<DonutSegment> segments) {
  if (segments == m_segments) return;
  m_segments = std::move(segments);
  update();
}

void DonutChart::setOptions(DonutChartOptions options) {
  if (options == m_options) return;
  m_options = std::move(options);
  update();
}

void DonutChart::paintEvent(QPaintEvent*) {
  const DonutRing ring = donutRing(m_segments, m_options, size());
  if (ring.diameter <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect()).center();
  const QRectF circle(centre.x() - ring.diameter / 2, centre.y() - ring.diameter / 2, ring.diameter,
                      ring.diameter);
  // An arc from 0 sweeping 90 becomes a start of 1440 and a span of -1440, the minus sign making
  // it clockwise. Sweeps of 360 or more, the track among them, are drawn as a closed ellipse
  // without ends.
  for (const DonutArc& arc : ring.arcs) {
    QPen pen(arc.color, ring.stroke);
    pen.setCapStyle(arc.cap);
    painter.setPen(pen);
    painter.setOpacity(arc.opacity);
    // Qt counts sixteenths of a degree from 3 o'clock, counter-clockwise.
    if (arc.sweepDegrees >= 360)
      painter.drawEllipse(circle);
    else
      painter.drawArc(circle, qRound((90 - arc.startDegrees) * 16), qRound(-arc.sweepDegrees * 16));
  }
}
