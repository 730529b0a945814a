#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

#include "gallery/src/buttons/async_press_handler.h"

namespace delmora {

// What the three design-system buttons share: the press handling, the busy spinner's turning,
// the cursor (hand when a press would act, forbidden when not) and the state that follows them.
// A button that cannot act, busy or not, is read as disabled, offers a reader no press and is
// left out of the focus chain until it can act again; one that had the focus keeps it, so the
// keys stay where the person left them and a second Enter or Space is refused there rather than
// pressing the next control. Only a button that cannot act for another reason than being busy
// (no action, or disabled by its owner) is drawn disabled: a busy one keeps its busy look.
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
  bool actionable() const { return isEnabled() && m_press.hasAction() && !loading(); }
  // It cannot act and is not busy: it shows as disabled. A busy button keeps its busy look.
  bool inactive() const { return !loading() && (!isEnabled() || !m_press.hasAction()); }

 protected:
  explicit DPressable(QWidget* parent);
  // Re-reads the state after any change of action, loading, busy or enabled.
  virtual void refresh();
  qreal spinnerPhase() const { return m_spin.currentValue().toReal(); }
  // The press feedback layer's opacity: pressed, hovered or focused, else none.
  qreal feedbackOpacity(qreal pressed, qreal hovered) const;
  bool event(QEvent* event) override;
  // Enter presses a focused button as Space does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void followActionable();

  AsyncPressHandler m_press;
  QVariantAnimation m_spin;
  bool m_actionable = true;
  Qt::FocusPolicy m_livePolicy = Qt::StrongFocus;
};

}  // namespace delmora
