#include "app/api/send_once_access_manager.h"

#include <QtNetwork/private/qauthenticator_p.h>
#include <QAuthenticator>
#include <QNetworkReply>

#include "app/api/send_once_body.h"

namespace {

// Where a request that may change something keeps the URL it was given, credentials and all.
constexpr auto kUrlWithCredentials = QNetworkRequest::User;

bool isIdempotentOperation(QNetworkAccessManager::Operation operation,
                           const QNetworkRequest& request) {
  switch (operation) {
    case QNetworkAccessManager::GetOperation:
    case QNetworkAccessManager::HeadOperation:
      return true;
    case QNetworkAccessManager::CustomOperation:
      return SendOnceAccessManager::isIdempotent(
          request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray());
    default:
      return false;
  }
}

// How often Qt sends a request on its connection to meet the challenge: NTLM takes its
// negotiation and then its answer, asking nothing more between them; every other scheme one
// answer. Qt tells the scheme only through its private part.
int roundsToMeet(QAuthenticator& authenticator) {
  const QAuthenticatorPrivate* scheme = QAuthenticatorPrivate::getPrivate(authenticator);
  return scheme && scheme->method == QAuthenticatorPrivate::Ntlm ? 2 : 1;
}

// Lets the challenge stand as the peer's answer. Qt gives up on a challenge whose exchange it
// counts done without new credentials; for NTLM and Negotiate it counts one only begun, and
// would send the request again without any.
void decline(QAuthenticator& authenticator) {
  if (QAuthenticatorPrivate* exchange = QAuthenticatorPrivate::getPrivate(authenticator))
    exchange->phase = QAuthenticatorPrivate::Done;
}

SendOnceBody* bodyOf(const QNetworkReply& reply) {
  return reply.findChild<SendOnceBody*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

SendOnceAccessManager::SendOnceAccessManager(QObject* parent) : QNetworkAccessManager(parent) {
  // Qt's network thread waits for this answer before it goes on with the reply.
  connect(this, &QNetworkAccessManager::authenticationRequired, this,
          &SendOnceAccessManager::meetChallenge);
}

bool SendOnceAccessManager::isIdempotent(QByteArrayView method) {
  return method == "GET" || method == "HEAD" || method == "OPTIONS";
}

bool SendOnceAccessManager::challengeLeftToClient(const QNetworkReply& reply) {
  const SendOnceBody* body = bodyOf(reply);
  return reply.error() == QNetworkReply::ContentReSendError && body &&
         body->challengeLeftToClient();
}

QNetworkReply* SendOnceAccessManager::createRequest(Operation operation,
                                                    const QNetworkRequest& request,
                                                    QIODevice* body) {
  if (isIdempotentOperation(operation, request))
    return QNetworkAccessManager::createRequest(operation, request, body);
  // Qt answers a challenge with the URL's credentials without a word, so the body would not
  // know that it may go out again: the credentials wait here for the challenge.
  QNetworkRequest sent = request;
  if (!request.url().userInfo().isEmpty()) {
    QUrl url = request.url();
    url.setUserInfo({});
    sent.setUrl(url);
    sent.setAttribute(kUrlWithCredentials, request.url());
  }
  auto* once = new SendOnceBody(body);
  QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, sent, once);
  once->setParent(reply);
  // Qt rewinds a body for a 307 or 308 after announcing its head, whatever the redirect policy.
  QObject::connect(reply, &QNetworkReply::metaDataChanged, once, &SendOnceBody::allowRewind);
  return reply;
}

void SendOnceAccessManager::meetChallenge(QNetworkReply* reply, QAuthenticator* authenticator) {
  SendOnceBody* body = bodyOf(*reply);
  if (!body) return;  // a request sent again at will: Qt's own answer stands
  const QUrl url = reply->request().attribute(kUrlWithCredentials).toUrl();
  const int rounds = roundsToMeet(*authenticator);
  // Asked again, the credentials were refused. An empty body cannot go out again between two
  // rounds, as nothing tells whether it went out in the first.
  if (url.userName().isEmpty() || body->wasChallenged() || (body->size() == 0 && rounds > 1))
    return decline(*authenticator);
  authenticator->setUser(url.userName(QUrl::FullyDecoded));
  authenticator->setPassword(url.password(QUrl::FullyDecoded));
  body->challenged(rounds);
}
