#include "app/api/http_client.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

#include "app/api/capped_body.h"
#include "app/api/multipart.h"
#include "app/api/redirect.h"
#include "app/api/reply_finished.h"
#include "app/api/reply_status.h"
#include "app/api/send_once_access_manager.h"
#include "app/helpers/size_limit_texts.h"

using namespace Qt::StringLiterals;

HttpClient::HttpClient(const Durations& durations, TlsTrust trust, QObject* parent)
    : QObject(parent),
      m_durations(durations),
      m_trust(std::move(trust)),
      m_poll(makeManager(this)),
      m_screen(makeManager(this)) {}

HttpClient::~HttpClient() {
  const auto inFlight = m_inFlight;
  for (const auto& reply : inFlight)
    if (reply) reply->abort();
}

QNetworkAccessManager* HttpClient::makeManager(QObject* parent) {
  auto* manager = new SendOnceAccessManager(parent);
  manager->setProxy(QNetworkProxy::NoProxy);
  return manager;
}

QNetworkAccessManager* HttpClient::managerFor(Lane lane) {
  switch (lane) {
    case Lane::Poll:
      return m_poll;
    case Lane::Screen:
      return m_screen;
    case Lane::Long:
      break;
  }
  return makeManager(this);
}

QNetworkRequest HttpClient::networkRequest(const QUrl& url) const {
  QNetworkRequest request(url);
  // Plain HTTP/1.1: no upgrade offers, so what leaves is exactly what was built.
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  if (!m_trust.extraAuthorities.isEmpty()) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(m_trust.extraAuthorities);
    request.setSslConfiguration(tls);
  }
  return request;
}

Result<HttpResponse> HttpClient::responseOf(QNetworkReply* reply, bool timedOut,
                                            const HttpRequest& request, CappedBody& body) const {
  if (timedOut) return Failure::timeout(m_durations[request.timeout]);
  if (body.tooLarge()) return Failure::client(replyTooLargeText(request.maxReplyBytes));
  // A request kept from going out twice (see SendOnceAccessManager) reads as what befell it:
  // its connection closed before any answer, in the network layer's own words for that.
  if (reply->error() == QNetworkReply::ContentReSendError)
    return Failure::client(u"Connection closed"_s);
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid() || !isStatusError(reply->error()))
    return Failure::client(reply->errorString());
  return HttpResponse{status.toInt(), body.take()};
}

QNetworkReply* HttpClient::start(const HttpRequest& request, QNetworkAccessManager& manager) {
  QNetworkRequest networkRequest = this->networkRequest(request.url);
  for (const auto& [name, value] : request.headers) networkRequest.setRawHeader(name, value);
  // Its redirects are followed here, each hop sent once (see redirect.h).
  if (!SendOnceAccessManager::isIdempotent(request.method))
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply* reply = nullptr;
  if (request.multipart) {
    QHttpMultiPart* multiPart = toHttpMultiPart(*request.multipart, nullptr);
    reply = manager.sendCustomRequest(networkRequest, request.method, multiPart);
    multiPart->setParent(reply);
  } else if (request.body) {
    reply = manager.sendCustomRequest(networkRequest, request.method, *request.body);
  } else {
    reply =
        manager.sendCustomRequest(networkRequest, request.method, static_cast<QIODevice*>(nullptr));
  }
  return reply;
}

QCoro::Task<Result<HttpResponse>> HttpClient::send(HttpRequest request) {
  // The deadline runs from here, before the request may wait for a free connection, and
  // across the redirects followed.
  QTimer deadline;
  deadline.setSingleShot(true);
  bool timedOut = false;
  if (request.deadline != Deadline::None) deadline.start(m_durations[request.timeout]);

  QNetworkAccessManager* manager = managerFor(request.lane);
  bool challengeMet = false;
  std::optional<Result<HttpResponse>> result;
  for (int hopsLeft = kMaxRedirects; !result;) {
    QNetworkReply* reply = start(request, *manager);
    m_inFlight.append(reply);
    CappedBody body(*reply, request.maxReplyBytes);

    // The abort is queued: it resumes this coroutine, which must not end inside the timer's
    // own signal. A reply finishing in between still counts as late.
    const QMetaObject::Connection late =
        QObject::connect(&deadline, &QTimer::timeout, reply, [reply, &timedOut] {
          timedOut = true;
          QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        });
    // The head of a redirect followed, by the client or by Qt (which announces those heads
    // too), is not the answer yet: the deadline runs on to the head of one that is not followed.
    if (request.deadline == Deadline::UntilHeaders)
      QObject::connect(reply, &QNetworkReply::metaDataChanged, &deadline, [reply, &deadline] {
        if (!isFollowedRedirect(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                                reply->rawHeader("Location")))
          deadline.stop();
      });

    co_await ReplyFinished(reply);
    QObject::disconnect(late);

    const bool challengeLeft = !timedOut && SendOnceAccessManager::challengeLeftToClient(*reply);
    Result<HttpResponse> answer = responseOf(reply, timedOut, request, body);
    std::optional<Result<HttpRequest>> next;
    if (answer)
      next = redirectedRequest(request, answer->status, reply->rawHeader("Location"), hopsLeft);
    m_inFlight.removeAll(reply);
    reply->deleteLater();
    if (challengeLeft && !challengeMet) {
      // Once more on the same manager, which now sends the credentials it learned up front.
      challengeMet = true;
      request.url.setUserInfo({});
    } else if (!next) {
      result = std::move(answer);
    } else if (!*next) {
      result = next->failure();
    } else {
      request = std::move(*next).value();
      --hopsLeft;
    }
  }
  deadline.stop();
  if (manager != m_poll && manager != m_screen) manager->deleteLater();
  co_return std::move(*result);
}
