/*
 * Draws two waiting marks, an arc and a bar, from one looping animation that runs from 0 to 1.
 * Each animation step only schedules a repaint; the paint code then reads the phase and works out
 * the position from it. Showing a widget starts the loop if the theme allows motion, and hiding it
 * stops the loop, so a hidden mark costs no repaints.
 */
#include "app/widgets/progress_indicators.h"

#include <QPainter>
#include <cmath>

#include "app/widgets/themed_widgets.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using delmora::Theme;
using delmora::withOpacity;

LoopingIndicator::LoopingIndicator(int periodMs, QWidget* parent) : QWidget(parent) {
  m_loop.setStartValue(0.0);
  m_loop.setEndValue(1.0);
  m_loop.setDuration(periodMs);
  // A count of -1 repeats until stopped.
  m_loop.setLoopCount(-1);
  connect(&m_loop, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

qreal LoopingIndicator::phase() const {
  // A stopped animation can keep its last value, so the running state is tested to make a still
  // mark rest at 0.
  return m_loop.state() == QAbstractAnimation::Running ? m_loop.currentValue().toReal() : 0.0;
}

void LoopingIndicator::showEvent(QShowEvent*) {
  if (Theme::of(this).motion.spinnerTurns)
    m_loop.start();
  else
    m_loop.stop();
}

void LoopingIndicator::hideEvent(QHideEvent*) {
  m_loop.stop();
}

Spinner::Spinner(int px, qreal stroke, std::function<QColor(const QWidget*)> color, QWidget* parent)
    : LoopingIndicator(1000, parent), m_px(px), m_stroke(stroke), m_color(std::move(color)) {
  setFixedSize(px, px);
}

void Spinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A stroke is centred on its path, so half its width is kept free on each side to stay inside
  // the widget.
  const qreal inset = m_stroke / 2;
  delmora::paintSpinner(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                        m_color(this), m_stroke, phase());
}

ThinProgressBar::ThinProgressBar(QWidget* parent) : LoopingIndicator(1400, parent) {
  setFixedHeight(4);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ThinProgressBar::paintEvent(QPaintEvent*) {
  const QColor brand = paletteAt(this).brand;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QRectF track(rect());
  painter.setBrush(withOpacity(brand, 0.18));
  painter.drawRoundedRect(track, 2, 2);
  // A third of the track going to and fro; still, it rests at the start.
  const qreal length = track.width() / 3;
  // The phase is folded into a rise and a fall. In a track of 120 the piece is 40 long and has 80
  // to travel: phase 0.25 puts it at 40, 0.5 at 80, 0.75 at 40 again.
  const qreal left = (1 - std::abs(1 - 2 * phase())) * (track.width() - length);
  painter.setBrush(brand);
  painter.drawRoundedRect(QRectF(left, 0, length, track.height()).intersected(track), 2, 2);
}
