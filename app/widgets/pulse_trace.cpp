/*
 * Draws a heartbeat line whose shape is a function of size, progress and online state, so a frame
 * needs nothing from the one before. A looping animation supplies the progress and asks for
 * repaints. Going online or offline and being shown pass through one decision on whether it should
 * run; hiding stops it directly.
 */
#include "app/widgets/pulse_trace.h"

#include <QPainter>
#include <cmath>
#include <numbers>

#include "gallery/src/theme/theme.h"

using delmora::Theme;

PulseTrace::PulseTrace(int periodMs, QWidget* parent) : QWidget(parent) {
  setFixedSize(58, 42);
  m_loop.setStartValue(0.0);
  m_loop.setEndValue(1.0);
  // A period of zero or less becomes 1 ms.
  m_loop.setDuration(std::max(1, periodMs));
  m_loop.setLoopCount(-1);
  connect(&m_loop, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void PulseTrace::setOnline(bool online) {
  if (online == m_online) return;
  m_online = online;
  // Before the widget is visible this starts nothing; showEvent decides again.
  follow();
  update();
}

void PulseTrace::follow() {
  // Pictures draw it still; the beat then stands where a quarter period puts it.
  const bool run = m_online && isVisible() && Theme::of(this).motion.spinnerTurns;
  if (run && !animating())
    m_loop.start();
  else if (!run && animating())
    m_loop.stop();
}

void PulseTrace::showEvent(QShowEvent*) {
  follow();
}

void PulseTrace::hideEvent(QHideEvent*) {
  m_loop.stop();
}

QPainterPath PulseTrace::tracePath(QSizeF size, qreal progress, bool online) {
  const qreal w = size.width(), mid = size.height() / 2;
  QPainterPath path;
  if (!online) {
    path.moveTo(6, mid);
    path.lineTo(w - 6, mid);
    return path;
  }
  path.moveTo(4, mid);
  for (qreal x = 4; x < w - 4; x += 2) {
    const qreal raw = x / w + progress;
    // Keeping the fraction wraps the beat round the box: x 50 of 58 at progress 0.6 gives about
    // 1.46, so phase 0.46. Progress 0 and 1 give the same trace, so the loop has no jump.
    const qreal phase = raw - std::floor(raw);
    qreal offset = 0;
    // The bands shape one beat, and y grows downwards, so negative offsets rise. As progress
    // grows, a given phase falls at a smaller x, which moves the beat left.
    if (phase > 0.42 && phase < 0.48)
      offset = -8;
    else if (phase >= 0.48 && phase < 0.52)
      offset = 13;
    else if (phase >= 0.52 && phase < 0.58)
      offset = -5;
    else if (phase >= 0.70 && phase < 0.82)
      offset = -3 * std::sin((phase - 0.70) * std::numbers::pi / 0.12);
    path.lineTo(x, mid + offset);
  }
  return path;
}

void PulseTrace::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the one-pixel border inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(QColor(0x17, 0x4C, 0x3B), 1));
  p.setBrush(QColor(0x07, 0x10, 0x12));
  p.drawRoundedRect(box, 8, 8);
  const qreal progress = animating() ? m_loop.currentValue().toReal() : 0.25;
  QPen line(m_online ? QColor(0x28, 0xE6, 0x9E) : QColor(0x9E, 0x9E, 0x9E), 1.4);
  line.setCapStyle(Qt::RoundCap);
  line.setJoinStyle(Qt::RoundJoin);
  p.setPen(line);
  p.setBrush(Qt::NoBrush);
  p.drawPath(tracePath(size(), progress, m_online));
}
