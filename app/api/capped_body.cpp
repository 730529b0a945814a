#include "app/api/capped_body.h"

#include <algorithm>

#include "app/api/http_client.h"

CappedBody::CappedBody(QNetworkReply& reply, qint64 maxBytes)
    : m_reply(reply), m_maxBytes(maxBytes) {
  // Bounds what the network layer buffers ahead of our reads, as the streamed download does.
  m_reply.setReadBufferSize(HttpClient::kReadBufferSize);
  QObject::connect(&m_reply, &QNetworkReply::metaDataChanged, &m_context, [this] {
    bool known = false;
    const qint64 announced =
        m_reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > m_maxBytes) giveUp();
  });
  QObject::connect(&m_reply, &QNetworkReply::readyRead, &m_context, [this] { readAvailable(); });
}

QByteArray CappedBody::take() {
  readAvailable();
  return std::move(m_body);
}

void CappedBody::readAvailable() {
  while (!m_tooLarge && m_reply.bytesAvailable() > 0) {
    // A byte past the bound is enough to tell; more is never taken in.
    m_body += m_reply.read(std::min(m_reply.bytesAvailable(), m_maxBytes - m_body.size() + 1));
    if (m_body.size() > m_maxBytes) giveUp();
  }
}

void CappedBody::giveUp() {
  if (m_tooLarge) return;
  m_tooLarge = true;
  m_body = QByteArray();
  // Queued: the abort resumes the waiting request, which must not end inside this signal.
  QMetaObject::invokeMethod(&m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}
