#include "gallery/src/buttons/pressable.h"

#include <QKeyEvent>

#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

namespace delmora {

DPressable::DPressable(QWidget* parent) : QAbstractButton(parent), m_press(this) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
  // Read as a button that takes a reader's press only while a click would act.
  AccessibleLook look = AccessibleLook::button([this] { click(); });
  look.enabled = [this] { return actionable(); };
  setAccessibleLook(this, std::move(look));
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

// The widget stays enabled without an action: Qt shows no cursor of its own over a disabled
// widget, and the forbidden cursor is how such a button shows itself. Presses are refused.
void DPressable::refresh() {
  setCursor(actionable() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
  const bool turn = loading() && Theme::of(this).motion.spinnerTurns;
  if (turn && m_spin.state() != QAbstractAnimation::Running) m_spin.start();
  if (!turn) m_spin.stop();
  followActionable();
  updateGeometry();
  update();
}

void DPressable::followActionable() {
  const bool actionableNow = actionable();
  if (actionableNow == m_actionable) return;
  m_actionable = actionableNow;
  // The owner's policy comes back when the button can act again. Out of the chain, a focused
  // button keeps the focus: Qt moves it on only from a widget that is disabled.
  if (actionableNow) {
    setFocusPolicy(m_livePolicy);
  } else {
    m_livePolicy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
  }
  announceEnabledChange(this);
}

qreal DPressable::feedbackOpacity(qreal pressed, qreal hovered) const {
  if (!actionable()) return 0;
  if (isDown()) return pressed;
  if (underMouse() || hasFocus()) return hovered;
  return 0;
}

bool DPressable::event(QEvent* event) {
  // Also on joining a window or being first shown: a button made off the window takes the
  // window's density, and the layout its new size.
  if (ThemeScope::rereadsTheme(*event) || event->type() == QEvent::EnabledChange) refresh();
  return QAbstractButton::event(event);
}

void DPressable::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (!event->isAutoRepeat()) click();
    event->accept();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

}  // namespace delmora
