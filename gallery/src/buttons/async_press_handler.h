#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <concepts>
#include <functional>
#include <type_traits>
#include <variant>

namespace delmora {

// The press handling the design-system buttons share: an action that returns a pending task
// makes the button busy until the task ends, so a second press cannot reach it; a plain action
// never does. A task that fails still returns the button to idle; its failure is the flow's to
// report.
class AsyncPressHandler final : public QObject {
  Q_OBJECT
 public:
  using PlainAction = std::function<void()>;
  using TaskAction = std::function<QCoro::Task<>()>;

  explicit AsyncPressHandler(QObject* parent = nullptr) : QObject(parent) {}

  // An action returning `QCoro::Task<>` is a pending one; anything else is plain.
  template <class F>
  requires std::invocable<F&>
  void setAction(F action) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&>, QCoro::Task<>>)
      m_action = TaskAction(std::move(action));
    else
      m_action = PlainAction(std::move(action));
  }
  void clearAction() { m_action = std::monostate{}; }
  bool hasAction() const;
  bool busy() const { return m_busy; }

  // Runs the action unless there is none, the owner blocks presses (`blocked`) or a task of
  // the last press still runs.
  void press(bool blocked = false);

 signals:
  void busyChanged(bool busy);

 private:
  static QCoro::Task<> watch(QCoro::Task<> task, QPointer<AsyncPressHandler> handler);
  void setBusy(bool busy);

  std::variant<std::monostate, PlainAction, TaskAction> m_action;
  bool m_busy = false;
};

}  // namespace delmora
