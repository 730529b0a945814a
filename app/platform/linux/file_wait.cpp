#include "app/platform/linux/file_wait.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <coroutine>

namespace {

constexpr std::chrono::milliseconds kPollPeriod(50);

// Looks for the file every poll period; says once whether it came in time.
class FilePoll final : public QObject {
  Q_OBJECT
 public:
  FilePoll(QString path, std::chrono::milliseconds limit, QObject* parent)
      : QObject(parent), m_path(std::move(path)), m_limit(limit) {
    m_clock.start();
    m_timer.setInterval(kPollPeriod);
    connect(&m_timer, &QTimer::timeout, this, &FilePoll::look);
    m_timer.start();
  }

 signals:
  void ended(bool found);

 private:
  void look() {
    const bool found = QFileInfo::exists(m_path);
    if (!found && m_clock.elapsed() < m_limit.count()) return;
    m_timer.stop();
    emit ended(found);
  }

  QString m_path;
  std::chrono::milliseconds m_limit;
  QElapsedTimer m_clock;
  QTimer m_timer;
};

// Resumes straight from the poll's end or from its destruction, so an owner going away still
// ends the wait (a queued resumption would be lost with it).
class PollEnded {
 public:
  explicit PollEnded(FilePoll* poll) : m_poll(poll) {}

  bool await_ready() const noexcept { return !m_poll; }
  void await_suspend(std::coroutine_handle<> waiting) {
    const auto resume = [this, waiting](bool found) {
      QObject::disconnect(m_ended);
      QObject::disconnect(m_gone);
      m_found = found;
      waiting.resume();
    };
    m_ended = QObject::connect(m_poll, &FilePoll::ended, resume);
    m_gone = QObject::connect(m_poll, &QObject::destroyed, [resume] { resume(false); });
  }
  bool await_resume() const noexcept { return m_found; }

 private:
  QPointer<FilePoll> m_poll;
  QMetaObject::Connection m_ended;
  QMetaObject::Connection m_gone;
  bool m_found = false;
};

}  // namespace

QCoro::Task<bool> waitForFile(QObject& owner, QString path, std::chrono::milliseconds limit) {
  QPointer<FilePoll> poll = new FilePoll(std::move(path), limit, &owner);
  const bool found = co_await PollEnded(poll);
  // Resumed from inside the poll's own signal: it goes once that has returned.
  if (poll) poll->deleteLater();
  co_return found;
}

#include "file_wait.moc"
