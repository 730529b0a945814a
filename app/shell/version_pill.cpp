/*
 * Paints the version text as a small pill that acts as a button. A left click, an activation key
 * and a reader's press all run the same callback, and the pill itself keeps no count of them. Its
 * size comes from the theme's font and density, so a theme change makes it ask for a new layout.
 */
#include "app/shell/version_pill.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/shell/shell_paint.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

VersionPill::VersionPill(QString versionText, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_versionText(std::move(versionText)), m_onTap(std::move(onTap)) {
  setObjectName(u"VersionPill"_s);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  // text() reads m_versionText, which the initialiser list has already filled.
  setAccessibleName(text());
  delmora::setAccessibleLook(this, delmora::AccessibleLook::button([this] { m_onTap(); }));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize VersionPill::sizeHint() const {
  const QFontMetrics metrics(delmora::Theme::of(this).text.labelMedium.font(800));
  const bool dense = shell_paint::isDense(this);
  // The extra is padding for both sides together: text 60 by 14 gives 78 by 24, or 74 by 20 when
  // dense.
  return {metrics.horizontalAdvance(text()) + (dense ? 14 : 18),
          metrics.height() + (dense ? 6 : 10)};
}

bool VersionPill::event(QEvent* event) {
  if (event->type() == delmora::ThemeScope::changeEventType()) updateGeometry();
  // The base still has to see each event, since it dispatches painting, mouse and key events to
  // their handlers.
  return QWidget::event(event);
}

void VersionPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  painter.setPen(QPen(withOpacity(p.brand, 0.28), 1));
  painter.setBrush(withOpacity(p.brand, 0.14));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  painter.setFont(delmora::Theme::of(this).text.labelMedium.font(800));
  painter.setPen(p.brand);
  painter.drawText(rect(), Qt::AlignCenter, text());
  if (hasFocus()) shell_paint::focusRing(painter, rect(), 8, p.brand);
}

void VersionPill::mouseReleaseEvent(QMouseEvent* event) {
  // The release must fall inside the pill, so dragging off it cancels the tap.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
    m_onTap();
}

void VersionPill::keyPressEvent(QKeyEvent* event) {
  // Other keys go to the base class, so they can still travel on to the parent.
  if (!shell_paint::isActivationKey(event)) return QWidget::keyPressEvent(event);
  if (m_onTap) m_onTap();
}
