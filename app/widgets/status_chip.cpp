/*
 * Paints small status marks: tinted chips and badges with a label, and a glowing dot. Each colour
 * is worked out on request from a tone, a health state or a supplied function, with the widget as
 * context, so no resolved colour is stored here. Boxes and dots ask for it whenever they paint,
 * but a label keeps its look in its font and palette. A change of colour therefore has to refresh
 * the label as well as repaint the box.
 */
#include "app/widgets/status_chip.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

#include "app/theme/tone_colors.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;

namespace {

constexpr qreal kDotDiameter = 14;
// Room around the dot for its glow: the wider shadow reaches blur 10 + spread 1 out.
constexpr int kDotGlowMargin = 6;

QHBoxLayout* rowIn(QWidget* box, QMargins margins, int spacing = 0) {
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(margins);
  row->setSpacing(spacing);
  // Makes the row's minimum size the box's own minimum, so the box can't be squeezed smaller than
  // its content.
  row->setSizeConstraint(QLayout::SetMinimumSize);
  return row;
}

}  // namespace

// Only the tone is captured; the colour is looked up at each call, so it follows the theme.
StatusChip::StatusChip(QString label, Tone tone, QWidget* parent)
    : StatusChip(
          std::move(label), [tone](const QWidget* context) { return toneColor(tone, context); },
          parent) {}

// The box's look captures `this` before m_color is set, which works because it runs only on
// painting. The label is different: its constructor asks for its look at once, so it has to be
// created after m_color is initialised.
StatusChip::StatusChip(QString label, ColorOf colour, QWidget* parent)
    : TintedBox(
          [this](const QWidget*) {
            const QColor colour = color();
            return BoxLook{withOpacity(colour, 0.10), withOpacity(colour, 0.35), 8};
          },
          parent),
      m_color(std::move(colour)) {
  m_label = new ThemedLabel(std::move(label), [this](const QWidget* w) {
    return TextLook{fontAt(Theme::of(w).text.bodyMedium, 12, 800), color()};
  });
  m_label->setObjectName(u"statusChipLabel"_s);
  rowIn(this, QMargins(9, 5, 9, 5))->addWidget(m_label);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusChip::setLabel(const QString& label) {
  m_label->setText(label);
}

QString StatusChip::label() const {
  return m_label->text();
}

void StatusChip::setTone(Tone tone) {
  setColor([tone](const QWidget* context) { return toneColor(tone, context); });
}

void StatusChip::setColor(ColorOf color) {
  m_color = std::move(color);
  refreshColor();
}

void StatusChip::refreshColor() {
  // The box behind reads the colour again on the repaint, but the label has to be told.
  m_label->refreshLook();
  update();
}

StatusDot::StatusDot(HealthState state, QWidget* parent) : QWidget(parent), m_state(state) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusDot::setState(HealthState state) {
  if (m_state == state) return;
  m_state = state;
  update();
}

QColor StatusDot::color() const {
  return toneColor(healthStateTone(m_state), this);
}

// The header's side must match the parts used here: 14 for the dot and 6 on either side make 26.
static_assert(kStatusDotSide == int(kDotDiameter) + 2 * kDotGlowMargin);

QSize StatusDot::sizeHint() const {
  return {kStatusDotSide, kStatusDotSide};
}

namespace {

// Centres the dot in the square: with a side of 26 the centre is 13, so the dot runs from 6 to 20.
QRectF dotIn(const QRectF& square) {
  const QPointF centre = square.center();
  return {centre.x() - kDotDiameter / 2, centre.y() - kDotDiameter / 2, kDotDiameter, kDotDiameter};
}

}  // namespace

QRectF StatusDot::dotRect() const {
  return dotIn(rect());
}

void StatusDot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintStatusDot(painter, rect(), color());
}

// Takes any painter and square, so a dot can be drawn without a StatusDot widget. Painting goes
// from back to front: glows first, then the dot over them.
void paintStatusDot(QPainter& painter, const QRectF& square, const QColor& colour) {
  const QRectF dot = dotIn(square);
  painter.setRenderHint(QPainter::Antialiasing);
  // Two glows, the wider one fainter; each spreads 1 past the dot.
  const qreal spread = 1;
  const QRectF glow = dot.adjusted(-spread, -spread, spread, spread);
  // Half the width as corner radius turns the square into a circle: 16 wide, radius 8.
  delmora::paintSoftShadow(painter, glow, glow.width() / 2, withOpacity(colour, 0.18), 0, 10);
  delmora::paintSoftShadow(painter, glow, glow.width() / 2, withOpacity(colour, 0.34), 0, 5);
  painter.setPen(QPen(withOpacity(Qt::white, 0.72), 1));
  painter.setBrush(colour);
  // The half-pixel inset keeps the 1-wide outline within the dot's 14.
  painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
}

StateBadge::StateBadge(HealthState state, QWidget* parent)
    : TintedBox(
          [this](const QWidget*) {
            const QColor colour = color();
            return BoxLook{withOpacity(colour, 0.12), withOpacity(colour, 0.28), 8};
          },
          parent),
      m_state(state) {
  // Created after m_state is set, because the label asks for color() while it is being
  // constructed.
  m_label = new ThemedLabel(stateLabel(state), [this](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(800), color()};
  });
  m_label->setObjectName(u"stateBadgeLabel"_s);
  rowIn(this, QMargins(10, 6, 10, 6))->addWidget(m_label);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StateBadge::setState(HealthState state) {
  if (m_state == state) return;
  // The state is stored before the label is refreshed, since the label's look reads it through
  // color().
  m_state = state;
  m_label->setText(stateLabel(state));
  // New text alone would leave the old colour. The label rereads its look on a theme change, so
  // one is sent to it alone; sendEvent() delivers it before returning, which lets the event live
  // on the stack.
  QEvent event(delmora::ThemeScope::changeEventType());
  QCoreApplication::sendEvent(m_label, &event);
  update();
}

QColor StateBadge::color() const {
  return toneColor(healthStateTone(m_state), this);
}

QString StateBadge::text() const {
  return m_label->text();
}

InfoChip::InfoChip(QString icon, QString label, QWidget* parent)
    : TintedBox(
          [](const QWidget* w) {
            const Theme& theme = Theme::of(w);
            return BoxLook{theme.colors.surface, theme.colors.outlineVariant, 8};
          },
          parent) {
  auto* row = rowIn(this, QMargins(8, 6, 12, 6), 8);
  // Neither child is given a parent here; adding them to the row makes the chip their parent.
  row->addWidget(new ThemedIcon(
      std::move(icon), 18, [](const QWidget* w) { return Theme::of(w).colors.onSurfaceVariant; }));
  m_label = new ThemedLabel(std::move(label), [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.labelLarge.font(), theme.colors.onSurface};
  });
  m_label->setObjectName(u"infoChipLabel"_s);
  row->addWidget(m_label);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void InfoChip::setLabel(const QString& label) {
  m_label->setText(label);
}
