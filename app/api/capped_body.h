#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>

// A reply's body read as it arrives, up to a bound. A reply that announces a longer body is
// given up as soon as its head is in, one that sends more (chunked, or without a length) as
// soon as the bound is passed: it is aborted, and no more than the bound and one network read
// are ever held.
class CappedBody {
 public:
  CappedBody(QNetworkReply& reply, qint64 maxBytes);
  CappedBody(const CappedBody&) = delete;
  CappedBody& operator=(const CappedBody&) = delete;

  bool tooLarge() const { return m_tooLarge; }
  // The whole body, once the reply has finished; empty when it was too large.
  QByteArray take();

 private:
  void readAvailable();
  void giveUp();

  QNetworkReply& m_reply;
  qint64 m_maxBytes;
  QByteArray m_body;
  bool m_tooLarge = false;
  QObject m_context;  // the reply's connections end with this value
};
