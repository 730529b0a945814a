#include "app/api/send_once_body.h"

SendOnceBody::SendOnceBody(QIODevice* source, QObject* parent)
    : QIODevice(parent), m_source(source), m_start(source ? source->pos() : 0) {
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 SendOnceBody::size() const {
  return m_source ? m_source->size() - m_start : 0;
}

bool SendOnceBody::seek(qint64 position) {
  // Only a rewind the peer allowed may go back over bytes already taken.
  if (m_taken && position < pos()) return false;
  if (m_source && !m_source->seek(m_start + position)) return false;
  return QIODevice::seek(position);
}

bool SendOnceBody::reset() {
  if (!m_answered && (m_taken || size() == 0)) return false;
  m_taken = false;
  m_answered = false;
  return seek(0);
}

qint64 SendOnceBody::readData(char* data, qint64 maxSize) {
  if (!m_source) return -1;
  const qint64 read = m_source->read(data, maxSize);
  if (read > 0) m_taken = true;
  return read;
}
