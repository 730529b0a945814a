#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <functional>
#include <memory>

namespace delmora {

class CompletionState final : public QObject {
  Q_OBJECT
 public:
  bool complete = false;
  // Completes once; later calls do nothing.
  void finish();

 signals:
  void completed();
};

// A pending result without a value, shared by whoever completes it and whoever waits on it.
class Completion {
 public:
  Completion();

  bool isComplete() const { return m_state->complete; }
  // Calls `action` once complete (at once when already complete), unless `context` is gone.
  void then(QObject* context, std::function<void()> action) const;
  // Resumes once complete.
  QCoro::Task<> wait() const;

  // The completing side.
  void finish() const { m_state->finish(); }

 private:
  std::shared_ptr<CompletionState> m_state;
};

}  // namespace delmora
