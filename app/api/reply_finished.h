#pragma once

#include <QNetworkReply>
#include <QObject>
#include <coroutine>

// Awaits the end of a reply, resuming the waiting coroutine directly from the `finished` signal.
// An abort thus resumes its flow at once (the client's destructor relies on it), where a queued
// resumption would be lost with the reply.
class ReplyFinished {
 public:
  explicit ReplyFinished(QNetworkReply* reply) : m_reply(reply) {}

  bool await_ready() const noexcept { return m_reply->isFinished(); }
  void await_suspend(std::coroutine_handle<> waiting) {
    m_connection = QObject::connect(m_reply, &QNetworkReply::finished, [this, waiting] {
      QObject::disconnect(m_connection);
      waiting.resume();
    });
  }
  void await_resume() const noexcept {}

 private:
  QNetworkReply* m_reply;
  QMetaObject::Connection m_connection;
};
