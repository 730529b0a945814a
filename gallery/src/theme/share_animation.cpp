#include "gallery/src/theme/share_animation.h"

#include <QWidget>

namespace delmora {

ShareAnimation::ShareAnimation(QWidget* widget, QEasingCurve curve) : m_widget(widget) {
  m_animation.setEasingCurve(curve);
  QObject::connect(&m_animation, &QVariantAnimation::valueChanged, widget,
                   [this](const QVariant& value) {
                     m_value = value.toReal();
                     m_widget->update();
                   });
}

void ShareAnimation::moveTo(qreal target, int duration) {
  m_animation.stop();
  // A widget out of sight has no motion to show: it appears in its new look.
  if (duration <= 0 || m_value == target || !m_widget->isVisible()) {
    m_value = target;
    m_widget->update();
    return;
  }
  m_animation.setStartValue(m_value);
  m_animation.setEndValue(target);
  m_animation.setDuration(duration);
  m_animation.start();
}

}  // namespace delmora
