/*
 * Paints the design system's buttons: a labelled one in three variants and two icon-only ones,
 * round and square. Setters store what they are given and mostly end in refresh(), which
 * DPressable also calls when the busy state or theme changes; it updates cursor, size and spinner
 * and asks for a repaint. Painting then works from the current theme and state, layering
 * container, press or hover tint, content or spinner, and focus ring in that order.
 */
#include "gallery/src/buttons/delmora_buttons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/share_animation.h"
#include "gallery/src/theme/theme.h"

namespace delmora {

namespace {

constexpr qreal kIcon = 18, kIconGap = 8, kSpinner = 16, kSpinnerStroke = 2, kRadius = 8;

// The disabled look every button shares: a faint container and faded content.
QColor disabledContainer(const ColorScheme& colors) {
  return withOpacity(colors.onSurface, 0.12);
}

QColor disabledForeground(const ColorScheme& colors) {
  return withOpacity(colors.onSurface, 0.38);
}

// In a 40 px box, a side of 16 starts at 20 - 8 = 12 on both axes.
QRectF centredSquare(const QRectF& box, qreal side) {
  return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

}  // namespace

DButton::DButton(QString label, DButtonVariant variant, QWidget* parent)
    : DPressable(parent), m_label(std::move(label)), m_variant(variant), m_busyLook(this) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Painted, not set as the button's text: a reader takes the label from here.
  setAccessibleName(m_label);
  // While the base constructor ran, its refresh() call could only reach DPressable's version; this
  // is the first to reach the override.
  refresh();
}

DButton* DButton::outlined(QStringView icon, QString label, QWidget* parent) {
  auto* button = new DButton(std::move(label), DButtonVariant::Outlined, parent);
  button->setIconName(icon);
  return button;
}

void DButton::setLabel(QString label) {
  m_label = std::move(label);
  setAccessibleName(m_label);
  refresh();
}

void DButton::setIconName(QStringView icon) {
  m_icon = icon.toString();
  refresh();
}

void DButton::setVariant(DButtonVariant variant) {
  m_variant = variant;
  refresh();
}

// A colour does not change the size, so a repaint is enough. An empty optional brings back the
// variant's own colour.
void DButton::setForegroundColor(std::optional<QColor> color) {
  m_foreground = color;
  update();
}

void DButton::setLoading(bool loading) {
  m_loading = loading;
  refresh();
}

void DButton::refresh() {
  DPressable::refresh();
  const bool spinner = loading();
  // refresh() also runs for label, icon and theme changes; only a real switch between spinner and
  // content may start a fade.
  if (spinner == m_showingSpinner) return;
  m_showingSpinner = spinner;
  // The content fades out under the spinner and back in when it goes, keeping its room.
  m_busyLook.moveTo(spinner ? 1 : 0, Theme::of(this).motion.buttonFade);
}

QColor DButton::foreground() const {
  const ColorScheme& colors = Theme::of(this).colors;
  // Tested first, so a colour set by the owner never hides that the button cannot act.
  if (inactive()) return disabledForeground(colors);
  if (m_foreground) return *m_foreground;
  return m_variant == DButtonVariant::Filled ? colors.onPrimary : colors.primary;
}

QColor DButton::background() const {
  if (m_variant != DButtonVariant::Filled) return Qt::transparent;
  const ColorScheme& colors = Theme::of(this).colors;
  return inactive() ? disabledContainer(colors) : colors.primary;
}

QColor DButton::outline() const {
  if (m_variant != DButtonVariant::Outlined) return Qt::transparent;
  // Taken from foreground(), so a colour set by the owner tints the outline as well.
  return inactive() ? disabledContainer(Theme::of(this).colors) : withOpacity(foreground(), 0.42);
}

QFont DButton::labelFont() const {
  return Theme::of(this).text.labelLarge.font(700);
}

QMargins DButton::padding() const {
  const Theme& theme = Theme::of(this);
  const auto& style = m_variant == DButtonVariant::Text     ? theme.textButton
                      : m_variant == DButtonVariant::Filled ? theme.filledButton
                                                            : theme.outlinedButton;
  // The theme's padding counts only at compact density and only where the variant's style sets
  // one; otherwise the fixed margins below hold. minimumHeight() follows the same rule.
  if (theme.density == VisualDensity::Compact && style && style->padding) return *style->padding;
  return QMargins(18, 15, 18, 15);
}

int DButton::minimumHeight() const {
  const Theme& theme = Theme::of(this);
  const auto& style = m_variant == DButtonVariant::Text     ? theme.textButton
                      : m_variant == DButtonVariant::Filled ? theme.filledButton
                                                            : theme.outlinedButton;
  if (theme.density == VisualDensity::Compact && style && style->minimumHeight)
    return *style->minimumHeight;
  return 46;
}

QSize DButton::sizeHint() const {
  const QFontMetricsF metrics(labelFont());
  const qreal content =
      (m_icon.isEmpty() ? 0 : kIcon + kIconGap) + metrics.horizontalAdvance(m_label);
  const QMargins pad = padding();
  const qreal height =
      pad.top() + qMax(metrics.height(), m_icon.isEmpty() ? 0 : kIcon) + pad.bottom();
  // Fractions round up so the label is not cut short. With the default padding, an icon and a
  // label 60.4 wide give 86.4, so 87 + 36 = 123 px. A text 14 high without an icon needs 44 px and
  // is raised to the minimum of 46.
  return QSize(qCeil(content) + pad.left() + pad.right(), qMax(minimumHeight(), qCeil(height)));
}

QSize DButton::minimumSizeHint() const {
  const QMargins pad = padding();
  // The label is left out because paintEvent() can elide it: with the default padding the width
  // may shrink to 36 px, or 62 with an icon. The height does not give way.
  return QSize(pad.left() + pad.right() + (m_icon.isEmpty() ? 0 : int(kIcon + kIconGap)),
               sizeHint().height());
}

QRectF DButton::spinnerRect() const {
  return centredSquare(QRectF(rect()), kSpinner);
}

void DButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect());
  const QColor fg = foreground();
  if (m_variant == DButtonVariant::Filled) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(background());
    painter.drawRoundedRect(box, kRadius, kRadius);
  } else if (m_variant == DButtonVariant::Outlined) {
    painter.setPen(QPen(outline(), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inward, the 1 px pen falls wholly inside the widget instead of being clipped at
    // its edge.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  }
  // The first value is for a held button, the second for hover or focus; the result is 0 when the
  // button cannot act, and the layer is skipped.
  if (const qreal layer = feedbackOpacity(0.16, 0.10); layer > 0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(fg, layer));
    painter.drawRoundedRect(box, kRadius, kRadius);
  }

  if (contentOpacity() > 0) {
    painter.save();
    painter.setOpacity(contentOpacity());
    const QMargins pad = padding();
    const QRectF inner = box.adjusted(pad.left(), 0, -pad.right(), 0);
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const qreal iconRoom = m_icon.isEmpty() ? 0 : kIcon + kIconGap;
    // The icon keeps its room and the label gives way: an inner width of 100 leaves 74 px for text
    // beside an icon.
    const QString text =
        metrics.elidedText(m_label, Qt::ElideRight, qMax<qreal>(0, inner.width() - iconRoom));
    const qreal content = iconRoom + metrics.horizontalAdvance(text);
    // Icon and text are centred as one block: 86 px of content in 120 starts 17 px in. Content
    // wider than the room starts at the left padding instead of running out over it.
    qreal x = inner.left() + qMax<qreal>(0, (inner.width() - content) / 2);
    if (!m_icon.isEmpty()) {
      Icons::paint(painter, m_icon, QRectF(x, box.center().y() - kIcon / 2, kIcon, kIcon), kIcon,
                   fg);
      x += iconRoom;
    }
    painter.setFont(font);
    painter.setPen(fg);
    painter.drawText(QRectF(x, box.top(), inner.right() - x, box.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
  }
  // Drawn after restore(), so the fading opacity of the content does not dim the spinner.
  if (loading()) paintSpinner(painter, spinnerRect(), fg, kSpinnerStroke, spinnerPhase());
  if (hasFocus()) {
    const ColorScheme& colors = Theme::of(this).colors;
    const bool onFill = m_variant == DButtonVariant::Filled;
    // On a filled button the ring sits 3 px inside the fill, in the colour that shows against it;
    // its radius drops to 5 to stay parallel to the box's corners.
    paintFocusRing(painter, onFill ? box.adjusted(3, 3, -3, -3) : box,
                   onFill ? kRadius - 3 : kRadius, onFill ? colors.onPrimary : colors.primary);
  }
}

DSquareIconButton::DSquareIconButton(QStringView icon, const QString& tooltip, int side,
                                     QWidget* parent)
    : DPressable(parent), m_icon(icon.toString()), m_side(side) {
  setToolTip(tooltip);
  setAccessibleName(tooltip);
  // Fixed in both directions, so a layout can neither stretch nor squeeze the button.
  setFixedSize(side, side);
  refresh();
}

void DIconButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme& colors = Theme::of(this).colors;
  const QRectF box = QRectF(rect());
  // Busy keeps the enabled colours; a button that cannot act otherwise takes the disabled ones.
  const bool live = !inactive();
  const QColor background = live ? colors.primary : disabledContainer(colors);
  const QColor foreground = live ? colors.onPrimary : disabledForeground(colors);
  painter.setPen(Qt::NoPen);
  painter.setBrush(background);
  painter.drawEllipse(box);
  if (const qreal layer = feedbackOpacity(0.10, 0.08); layer > 0) {
    painter.setBrush(withOpacity(foreground, layer));
    painter.drawEllipse(box);
  }
  if (busy())
    paintSpinner(painter, centredSquare(box, kSpinner), colors.onPrimary, kSpinnerStroke,
                 spinnerPhase());
  else
    Icons::paint(painter, m_icon, box, 19.2, foreground);
  if (hasFocus()) {
    // Half the ring's width as radius makes it a circle: 40 px less 3 on each side is 34, so 17.
    const QRectF ring = box.adjusted(3, 3, -3, -3);
    // A focused button keeps the focus when it stops being able to act, so the ring must also show
    // on the faint disabled fill.
    paintFocusRing(painter, ring, ring.width() / 2, live ? colors.onPrimary : colors.primary);
  }
}

void DActionButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme& colors = Theme::of(this).colors;
  const QColor primary = colors.primary;
  const QColor ink = inactive() ? disabledForeground(colors) : primary;
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Border and fill are both translucent, so what lies behind the button shows through.
  painter.setPen(QPen(inactive() ? disabledContainer(colors) : withOpacity(primary, 0.28), 1));
  painter.setBrush(withOpacity(inactive() ? colors.onSurface : primary, 0.06));
  painter.drawRoundedRect(box, kRadius, kRadius);
  if (const qreal layer = feedbackOpacity(0.12, 0.06); layer > 0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(primary, layer));
    painter.drawRoundedRect(box, kRadius, kRadius);
  }
  if (busy())
    paintSpinner(painter, centredSquare(box, kSpinner), primary, kSpinnerStroke, spinnerPhase());
  else
    Icons::paint(painter, m_icon, box, 20, ink);
  // The ring follows the widget's whole rectangle, not `box`, which was inset for the border's
  // pen.
  if (hasFocus()) paintFocusRing(painter, QRectF(rect()), kRadius, primary);
}

}  // namespace delmora
