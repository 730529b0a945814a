#pragma once

#include <QSemaphore>
#include <QThreadPool>
#include <utility>

// Holds Qt's shared pool while it lives or until released: its one thread taken by a task
// that waits, so work handed to the pool waits too.
class PoolGate {
 public:
  PoolGate() : m_threads(QThreadPool::globalInstance()->maxThreadCount()) {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->start([this] { m_open.acquire(); });
  }
  ~PoolGate() {
    release();
    QThreadPool::globalInstance()->waitForDone();
    QThreadPool::globalInstance()->setMaxThreadCount(m_threads);
  }
  PoolGate(const PoolGate&) = delete;
  PoolGate& operator=(const PoolGate&) = delete;
  void release() {
    if (!std::exchange(m_released, true)) m_open.release();
  }

 private:
  int m_threads;
  QSemaphore m_open;
  bool m_released = false;
};
