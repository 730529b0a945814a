#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <optional>
#include <utility>

#include "app/api/durations.h"

// Which pool of connections a request waits in: status polls never queue behind screen loads,
// and each long request gets connections of its own.
enum class Lane { Poll, Screen, Long };

// What the time-out of a request covers: the whole exchange, only until the reply's head has
// arrived (uploads whose answer may be read slowly), or nothing.
enum class Deadline { Total, UntilHeaders, None };

// An ordered multipart form: text fields, then file parts, in the order they were added. Not
// an aggregate, as it travels into coroutines (see the dialog requests in ui_port.h).
struct MultipartBody {
  struct Field {
    Field(QString name, QString value) : name(std::move(name)), value(std::move(value)) {}
    QString name;
    QString value;
  };
  struct File {
    File(QString name, QString fileName, QByteArray bytes)
        : name(std::move(name)), fileName(std::move(fileName)), bytes(std::move(bytes)) {}
    QString name;
    QString fileName;
    QByteArray bytes;
    QByteArray contentType = "application/octet-stream";
  };
  MultipartBody() = default;
  QList<Field> fields;
  QList<File> files;
};

// The longest reply body a request takes unless it names its own bound. The app's largest
// replies, pages of documents or products, are a few MB: a reply far past that is a fault of
// the peer, and reading it whole would only exhaust the memory.
inline constexpr qint64 kDefaultMaxReplyBytes = qint64(64) << 20;

// Not an aggregate, as it travels into coroutines (see the dialog requests in ui_port.h).
struct HttpRequest {
  HttpRequest() = default;
  QByteArray method = "GET";
  QUrl url;
  QList<std::pair<QByteArray, QByteArray>> headers;  // sent in this order
  std::optional<QByteArray> body;                    // none: no body at all
  std::optional<MultipartBody> multipart;
  Dur timeout = Dur::TimeoutSettingsCurrent;
  Deadline deadline = Deadline::Total;
  Lane lane = Lane::Screen;
  qint64 maxReplyBytes = kDefaultMaxReplyBytes;  // a longer body fails the request unread
};

// Any answer with a status, whatever the status: refusals are responses too.
struct HttpResponse {
  int status = 0;
  QByteArray body;
};

struct DownloadOptions {
  DownloadOptions() = default;
  Dur inactivity = Dur::DownloadInactivity;
};

struct DownloadResult {
  int status = 0;          // the package is written only for 200 to 299
  QString sha256;          // upper-case hex of the bytes written
  qint64 size = 0;         // bytes written
  qint64 largestRead = 0;  // the most bytes held at once between the network and the file
};

// Authorities trusted beside the system's (the tests' own CA).
struct TlsTrust {
  QList<QSslCertificate> extraAuthorities;
};
