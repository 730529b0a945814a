#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

#include "gallery/src/buttons/async_press_handler.h"

namespace delmora {

// What the three design-system buttons share: the press handling, the busy spinner's turning,
// the cursor (hand when enabled, forbidden when not) and the enabled state that follows them.
class DPressable : public QAbstractButton {
  Q_OBJECT
 public:
  template <class F>
  requires std::invocable<F&>
  void setAction(F action) {
    m_press.setAction(std::move(action));
    refresh();
  }
  void clearAction();

  bool busy() const { return m_press.busy(); }
  // Busy, or (for buttons that have one) the owner's own loading flag.
  virtual bool loading() const { return busy(); }
  // A press would reach the action; otherwise the button counts as disabled.
  bool actionable() const { return m_press.hasAction() && !loading(); }

 protected:
  explicit DPressable(QWidget* parent);
  // Re-reads the state after any change of action, loading or busy.
  virtual void refresh();
  qreal spinnerPhase() const { return m_spin.currentValue().toReal(); }
  // The press feedback layer's opacity: pressed, hovered or focused, else none.
  qreal feedbackOpacity(qreal pressed, qreal hovered) const;
  bool event(QEvent* event) override;

 private:
  AsyncPressHandler m_press;
  QVariantAnimation m_spin;
};

}  // namespace delmora
