#pragma once

#include <QEasingCurve>
#include <QVariantAnimation>

class QWidget;

namespace delmora {

// A share between two looks of a widget (0 the one, 1 the other) that moves over a motion's
// duration, repainting the widget on each step; a duration of 0, or a widget not shown, moves at
// once.
class ShareAnimation final {
 public:
  explicit ShareAnimation(QWidget* widget, QEasingCurve curve = QEasingCurve(QEasingCurve::Linear));
  qreal value() const { return m_value; }
  void moveTo(qreal target, int duration);

 private:
  QWidget* m_widget;
  QVariantAnimation m_animation;
  qreal m_value = 0;
};

}  // namespace delmora
