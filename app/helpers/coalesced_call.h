#pragma once

#include <QObject>
#include <functional>

// Runs an action once at the next turn of the event loop, however often it was asked for
// before then, and never inside the call that asks.
class CoalescedCall {
 public:
  CoalescedCall(QObject* context, std::function<void()> action)
      : m_context(context), m_action(std::move(action)) {}

  void request() {
    if (m_queued) return;
    m_queued = true;
    QMetaObject::invokeMethod(
        m_context,
        [this] {
          m_queued = false;
          m_action();
        },
        Qt::QueuedConnection);
  }

 private:
  QObject* m_context;
  std::function<void()> m_action;
  bool m_queued = false;
};
