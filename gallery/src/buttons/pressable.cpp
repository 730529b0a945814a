#include "gallery/src/buttons/pressable.h"

#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

namespace delmora {

DPressable::DPressable(QWidget* parent) : QAbstractButton(parent), m_press(this) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
  m_spin.setStartValue(0.0);
  m_spin.setEndValue(1.0);
  m_spin.setDuration(1000);
  m_spin.setLoopCount(-1);
  connect(&m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
  connect(this, &QAbstractButton::clicked, this, [this] { m_press.press(loading()); });
  connect(&m_press, &AsyncPressHandler::busyChanged, this, [this] { refresh(); });
  refresh();
}

void DPressable::clearAction() {
  m_press.clearAction();
  refresh();
}

// The widget itself stays enabled: Qt clears the cursor of a disabled widget, and the forbidden
// cursor is how a button without a reachable action shows itself. Presses are refused instead.
void DPressable::refresh() {
  setCursor(actionable() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
  const bool turn = loading() && Theme::of(this).motion.spinnerTurns;
  if (turn && m_spin.state() != QAbstractAnimation::Running) m_spin.start();
  if (!turn) m_spin.stop();
  updateGeometry();
  update();
}

qreal DPressable::feedbackOpacity(qreal pressed, qreal hovered) const {
  if (!actionable() || !isEnabled()) return 0;
  if (isDown()) return pressed;
  if (underMouse() || hasFocus()) return hovered;
  return 0;
}

bool DPressable::event(QEvent* event) {
  // Also on joining a window or being first shown: a button made off the window takes the
  // window's density, and the layout its new size.
  if (ThemeScope::rereadsTheme(*event)) refresh();
  return QAbstractButton::event(event);
}

}  // namespace delmora
