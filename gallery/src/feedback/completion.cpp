/*
 * Lets one side finish a valueless result and others react by callback or coroutine, all through
 * one shared state.
 */
#include "gallery/src/feedback/completion.h"

#include <qcoro/qcorosignal.h>

namespace delmora {

void CompletionState::finish() {
  // The flag is set before the signal goes out, so a slot that calls finish() again returns here.
  if (complete) return;
  complete = true;
  emit completed();
}

Completion::Completion() : m_state(std::make_shared<CompletionState>()) {}

void Completion::then(QObject* context, std::function<void()> action) const {
  if (m_state->complete) {
    action();
    return;
  }
  QObject::connect(m_state.get(), &CompletionState::completed, context, std::move(action),
                   Qt::SingleShotConnection);
}

namespace {

// Taking the pointer by value keeps the state alive in the coroutine frame, even if the Completion
// is destroyed first.
QCoro::Task<> waitOn(std::shared_ptr<CompletionState> state) {
  if (state->complete) co_return;
  co_await qCoro(state.get(), &CompletionState::completed);
}

}  // namespace

QCoro::Task<> Completion::wait() const {
  return waitOn(m_state);
}

}  // namespace delmora
