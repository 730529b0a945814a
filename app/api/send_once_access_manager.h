#pragma once

#include <QNetworkAccessManager>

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
class SendOnceAccessManager final : public QNetworkAccessManager {
  Q_OBJECT
 public:
  explicit SendOnceAccessManager(QObject* parent = nullptr);

  static bool isIdempotent(QByteArrayView method);

 protected:
  QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                               QIODevice* body) override;
};
