/*
 * Runs a button's action and tracks whether its task is still pending. press() starts the action,
 * and a task left unfinished goes to watch(), which awaits it and clears the busy state through
 * setBusy().
 */
#include "gallery/src/buttons/async_press_handler.h"

#include <QPointer>
#include <exception>

namespace delmora {

bool AsyncPressHandler::hasAction() const {
  // A stored but empty function counts as no action, so press() cannot call one.
  if (const auto* plain = std::get_if<PlainAction>(&m_action)) return bool(*plain);
  if (const auto* task = std::get_if<TaskAction>(&m_action)) return bool(*task);
  return false;
}

void AsyncPressHandler::press(bool blocked) {
  if (blocked || m_busy || !hasAction()) return;
  if (const auto* plain = std::get_if<PlainAction>(&m_action)) {
    (*plain)();
    return;
  }
  QCoro::Task<> task = std::get<TaskAction>(m_action)();
  // A task that finished during the call never makes the button busy, so no spinner flashes for
  // it.
  if (task.isReady()) return;
  setBusy(true);
  watch(std::move(task), QPointer<AsyncPressHandler>(this));
}

// Static and given a QPointer, so the wait can outlive the handler.
QCoro::Task<> AsyncPressHandler::watch(QCoro::Task<> task, QPointer<AsyncPressHandler> handler) {
  try {
    co_await std::move(task);
  } catch (const std::exception& failure) {
    qCritical("A button's action ended with an unhandled failure: %s", failure.what());
  } catch (...) {
    qCritical("A button's action ended with an unhandled failure");
  }
  // A button that left the screen meanwhile is gone, and nothing more happens.
  if (handler) handler->setBusy(false);
}

void AsyncPressHandler::setBusy(bool busy) {
  if (m_busy == busy) return;
  m_busy = busy;
  emit busyChanged(busy);
}

}  // namespace delmora
