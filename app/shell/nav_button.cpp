/*
 * Paints one navigation entry and reports a click, an activation key or an accessible press
 * through the same callback. Choosing does not mark the button: m_selected changes only through
 * setSelected. The look follows through m_selection, which m_look animates and paintEvent uses to
 * blend the unselected and selected looks.
 */
#include "app/shell/nav_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/shell/shell_paint.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/icons/icons.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

NavButton::NavButton(QStringView icon, QString label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      m_icon(icon.toString()),
      m_label(std::move(label)),
      m_onTap(std::move(onTap)) {
  setObjectName(u"NavButton"_s);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(m_label);
  // The screen shown is the one button read as selected, as it is the one drawn lit.
  delmora::AccessibleLook look = delmora::AccessibleLook::button([this] { m_onTap(); });
  look.selected = [this] { return m_selected; };
  delmora::setAccessibleLook(this, std::move(look));
  setFixedHeight(36);
  m_look.setEasingCurve(delmora::easeOut());
  connect(&m_look, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    m_selection = value.toReal();
    update();
  });
}

void NavButton::setSelected(bool selected) {
  if (m_selected == selected) return;
  // Set before the announcement, because the accessible look reads m_selected when asked.
  m_selected = selected;
  delmora::announceSelectedChange(this);
  // An animation still running would overwrite the value the jump below sets.
  m_look.stop();
  const int duration = delmora::Theme::of(this).motion.themeChange;
  // With no duration, or while hidden, the look goes straight to its end.
  if (duration <= 0 || !isVisible()) {
    m_selection = selected ? 1 : 0;
    update();
    return;
  }
  m_look.setDuration(duration);
  // Starts from the look now on screen: deselected at 0.4, the button fades from 0.4 to 0 without
  // a jump.
  m_look.setStartValue(m_selection);
  m_look.setEndValue(selected ? 1.0 : 0.0);
  m_look.start();
}

void NavButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  const qreal t = m_selection;
  const auto mix = [t](const QColor& from, const QColor& to) {
    return delmora::lerpColor(from, to, t);
  };
  // The lowest 3 px stay outside the surface, so a 36 px button paints one of 33 px and the shadow
  // has room beneath.
  const QRectF surface = QRectF(rect()).adjusted(0, 0, 0, -3);
  if (t > 0) {
    delmora::paintSoftShadow(painter, surface, 6, withOpacity(p.shadow, 0.5 * t), 1, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(p.navigationSelected, p.navigationSelected.alphaF() * t));
    painter.drawRoundedRect(surface, 6, 6);
  }
  const QRectF iconBox(6, (surface.height() - 26) / 2, 26, 26);
  painter.setPen(QPen(mix(withOpacity(p.border, 0.55), withOpacity(p.brand, 0.34)), 1));
  painter.setBrush(mix(withOpacity(p.surface, 0.52), withOpacity(p.brand, 0.18)));
  painter.drawRoundedRect(iconBox.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  // The 16 px icon with 5 px on each side fills the 26 px box.
  painter.drawPixmap(
      iconBox.topLeft() + QPointF(5, 5),
      delmora::Icons::pixmap(m_icon, 16, mix(p.sidebarText, p.brand), devicePixelRatioF()));
  // The weight is not blended like the colours; it switches halfway.
  QFont font = delmora::Theme::of(this).text.bodyMedium.font(t >= 0.5 ? 800 : 600);
  font.setPixelSize(13);
  const qreal left = iconBox.right() + 10;
  shell_paint::elidedText(painter, QRectF(left, 0, width() - left - 6, surface.height()), m_label,
                          font, mix(p.sidebarText, QColor(Qt::white)));
  if (hasFocus()) shell_paint::focusRing(painter, surface, 6, p.brand, p.sidebarText);
}

void NavButton::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing after dragging off the button chooses nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
    m_onTap();
}

void NavButton::keyPressEvent(QKeyEvent* event) {
  // Other keys go to the base class, which leaves them for the parent widget.
  if (!shell_paint::isActivationKey(event)) return QWidget::keyPressEvent(event);
  if (m_onTap) m_onTap();
}
