#include "app/api/send_once_access_manager.h"

#include <QNetworkReply>

#include "app/api/send_once_body.h"

SendOnceAccessManager::SendOnceAccessManager(QObject* parent) : QNetworkAccessManager(parent) {}

bool SendOnceAccessManager::isIdempotent(QByteArrayView method) {
  return method == "GET" || method == "HEAD" || method == "OPTIONS";
}

namespace {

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

}  // namespace

QNetworkReply* SendOnceAccessManager::createRequest(Operation operation,
                                                    const QNetworkRequest& request,
                                                    QIODevice* body) {
  if (isIdempotentOperation(operation, request))
    return QNetworkAccessManager::createRequest(operation, request, body);
  auto* once = new SendOnceBody(body);
  QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, once);
  once->setParent(reply);
  QObject::connect(reply, &QNetworkReply::metaDataChanged, once, &SendOnceBody::allowRewind);
  return reply;
}
