#pragma once

#include <QNetworkAccessManager>

class QAuthenticator;

// The network access manager of `HttpClient`: it sends a request that may change something on
// the peer (any method but GET, HEAD and OPTIONS) at most once.
//
// Qt's HTTP layer sends a request again on its own when the connection closes after the request
// went out and before any byte of the reply came back, on a kept-alive connection and on a fresh
// one alike, whatever the method; no request attribute turns that off. To send it again it
// rewinds the request's body, and a body that cannot be rewound ends the request with
// `ContentReSendError` instead. So every such request goes out with a body of this manager's
// (an empty one when it has none) that refuses the rewind once its peer may have had it whole;
// the operator then sees the transport failure and decides whether to try again. GETs keep Qt's
// one silent recovery.
//
// Qt answers a peer's challenge for credentials (a 401) by sending the request again on the
// same connection, through the same rewind, and shows the reply nothing of the challenge. So
// the credentials in such a request's URL are this manager's to give at the challenge, never
// Qt's to take from the URL unseen: given, they let the body through once more for each round
// Qt then sends.
class SendOnceAccessManager final : public QNetworkAccessManager {
  Q_OBJECT
 public:
  explicit SendOnceAccessManager(QObject* parent = nullptr);

  static bool isIdempotent(QByteArrayView method);
  // The reply ended unanswered after a challenge its empty body could not meet: its request
  // may go out once more, with the credentials this manager learned.
  static bool challengeLeftToClient(const QNetworkReply& reply);

 protected:
  QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                               QIODevice* body) override;

 private:
  void meetChallenge(QNetworkReply* reply, QAuthenticator* authenticator);
};
