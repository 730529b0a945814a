#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "app/api/durations.h"
#include "app/api/http_types.h"
#include "app/helpers/result.h"

class CappedBody;
class QNetworkReply;

// The app's one HTTP layer. A request value in, a result value out: every reply that carries a
// status is a response (refusals included); only a reply without one is a failure, a time-out
// (the client's own deadline, counted from the call, queueing included) or a transport failure
// with the network layer's message. Polls, screens and long work wait in separate lanes; each
// long request gets a connection pool of its own. No proxy is used. The network layer follows
// the redirects of GET, HEAD and OPTIONS; the client those of the other requests (redirect.h).
// Credentials in the URL answer the peer's challenge (SendOnceAccessManager).
class HttpClient final : public QObject {
  Q_OBJECT
 public:
  HttpClient(const Durations& durations, TlsTrust trust = {}, QObject* parent = nullptr);
  // Aborts whatever is in flight, so every waiting coroutine resumes and ends.
  ~HttpClient() override;

  // A reply body longer than `request.maxReplyBytes` fails the request as a client failure,
  // given up as soon as its head announces it or its bytes pass the bound.
  QCoro::Task<Result<HttpResponse>> send(HttpRequest request);

  // Streams a GET into `filePath` (replaced) while computing its SHA-256, holding at most the
  // read buffer in memory. Only 200 to 299 write the file; a broken or stalled stream fails and
  // keeps what was written. No total time-out, only `options.inactivity`, and no size bound.
  QCoro::Task<Result<DownloadResult>> download(QUrl url, QString filePath,
                                               DownloadOptions options = DownloadOptions());

  static constexpr qint64 kReadBufferSize = 1 << 20;

 private:
  QNetworkRequest networkRequest(const QUrl& url) const;
  // One hop of `send`: the request as it goes out now.
  QNetworkReply* start(const HttpRequest& request, QNetworkAccessManager& manager);
  QNetworkAccessManager* managerFor(Lane lane);
  static QNetworkAccessManager* makeManager(QObject* parent);
  Result<HttpResponse> responseOf(QNetworkReply* reply, bool timedOut, const HttpRequest& request,
                                  CappedBody& body) const;

  const Durations& m_durations;
  TlsTrust m_trust;
  QNetworkAccessManager* m_poll;
  QNetworkAccessManager* m_screen;
  QList<QPointer<QNetworkReply>> m_inFlight;
};
