#include <QCryptographicHash>
#include <QFile>
#include <QNetworkReply>
#include <algorithm>
#include <optional>

#include "app/api/http_client.h"
#include "app/api/reply_finished.h"
#include "app/api/reply_status.h"

using namespace Qt::StringLiterals;

namespace {}  // namespace

QCoro::Task<Result<DownloadResult>> HttpClient::download(QUrl url, QString filePath,
                                                         DownloadOptions options) {
  QNetworkRequest request = networkRequest(url);
  request.setTransferTimeout(int(m_durations[options.inactivity].count()));

  QNetworkAccessManager* manager = managerFor(Lane::Long);
  QNetworkReply* reply = manager->get(request);
  // Without a bound the network layer would buffer the whole body before we read it.
  reply->setReadBufferSize(kReadBufferSize);
  m_inFlight.append(reply);

  DownloadResult result;
  QCryptographicHash digest(QCryptographicHash::Sha256);
  std::optional<QFile> file;
  std::optional<Failure> failure;

  const auto cannotWrite = [&] {
    failure = Failure::exception(u"Nao foi possivel gravar "_s + filePath + u": "_s +
                                 file->errorString());
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
  };

  // Connections to `context` end with this frame.
  QObject context;
  const auto drain = [&] {
    if (!file || failure) return;
    while (reply->bytesAvailable() > 0) {
      const QByteArray chunk = reply->read(kReadBufferSize);
      result.largestRead = std::max(result.largestRead, qint64(chunk.size()));
      if (file->write(chunk) != chunk.size()) return cannotWrite();
      digest.addData(chunk);
      result.size += chunk.size();
    }
  };
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &context, [&] {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (file || result.status != 0 || (status >= 300 && status <= 399)) return;  // redirects pass
    result.status = status;
    if (!isSuccessStatus(result.status)) {
      // A refusal's body is not the package: nothing is written and nothing more is read.
      QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
      return;
    }
    file.emplace(filePath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) cannotWrite();
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &context, drain);

  co_await ReplyFinished(reply);
  drain();

  // A refusal is a result; a refused redirect or a broken or stalled stream is a failure.
  const bool refused =
      result.status >= 400 && !file &&
      (isStatusError(reply->error()) || reply->error() == QNetworkReply::OperationCanceledError);
  const bool broken = !refused && (reply->error() != QNetworkReply::NoError || result.status == 0);
  if (broken && !failure) failure = Failure::client(reply->errorString());
  m_inFlight.removeAll(reply);
  reply->deleteLater();
  manager->deleteLater();
  if (file) file->close();

  if (failure) co_return *failure;
  if (file) result.sha256 = QString::fromLatin1(digest.result().toHex().toUpper());
  co_return result;
}
