#pragma once

#include <QIODevice>
#include <QPointer>

// A request body read through from another device, from its first byte (or empty, without
// one), that the network layer may rewind only while its peer cannot have had the request
// whole: before any of it was taken, once the peer answered (redirects the client follows with
// requests of its own, see redirect.h), or after the peer challenged it for credentials the
// network layer then sends. A rewind at any other time would send the request a second time
// after its connection closed unanswered, and could carry out its operation twice.
//
// The network layer never reads an empty body, so nothing tells whether its request went out:
// such a body refuses every unanswered rewind, and after a challenge it leaves the request with
// credentials to its caller (see `challengeLeftToClient`).
class SendOnceBody final : public QIODevice {
 public:
  explicit SendOnceBody(QIODevice* source, QObject* parent = nullptr);

  bool isSequential() const override { return false; }
  qint64 size() const override;
  bool seek(qint64 position) override;
  bool reset() override;

  // The head of an answer came in: the body may be sent once more (where the answer leads).
  void allowRewind() { m_answered = true; }
  // The peer challenged the request and is answered with the credentials in as many rounds on
  // its connection: the body may be sent once more in each.
  void challenged(int rounds);
  bool wasChallenged() const { return m_challenged; }
  // A challenge met while the body could not be sent again: the request ended unanswered and
  // only its caller may send it, now with credentials.
  bool challengeLeftToClient() const { return m_challengeLeftToClient; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  // Whether an unanswered rewind may send the body again, spending what a challenge allowed.
  bool mayGoOutAgain();

  QPointer<QIODevice> m_source;
  bool m_taken = false;
  bool m_answered = false;
  bool m_challenged = false;
  int m_sendsAllowed = 0;
  bool m_challengeLeftToClient = false;
};
