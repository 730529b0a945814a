/*
 * Passes reads through to a source device and decides at each rewind whether the bytes may go out
 * again. Reads mark the body as taken, answers and challenges grant leave, and `reset()` spends
 * it.
 */
#include "app/api/send_once_body.h"

SendOnceBody::SendOnceBody(QIODevice* source, QObject* parent)
    : QIODevice(parent), m_source(source) {
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 SendOnceBody::size() const {
  return m_source ? m_source->size() : 0;
}

bool SendOnceBody::seek(qint64 position) {
  // Rewinds go through the source's own reset(): Qt's multipart device starts over only there,
  // its seek() moves none of its parts.
  if (position == pos()) return true;
  return position == 0 && reset();
}

void SendOnceBody::challenged(int rounds) {
  m_challenged = true;
  m_sendsAllowed += rounds;
}

bool SendOnceBody::reset() {
  if (!m_answered && !mayGoOutAgain()) return false;
  if (m_source && !m_source->reset()) return false;
  // Both flags start over with each send, so an answer's leave covers one rewind; `m_challenged`
  // stays set.
  m_taken = false;
  m_answered = false;
  return QIODevice::seek(0);
}

bool SendOnceBody::mayGoOutAgain() {
  if (size() == 0) {
    m_challengeLeftToClient = m_challengeLeftToClient || m_sendsAllowed > 0;
    return false;
  }
  if (!m_taken) return true;
  if (m_sendsAllowed == 0) return false;
  // After `challenged(2)`, two unanswered rewinds of a taken body pass and the third is refused.
  --m_sendsAllowed;
  return true;
}

qint64 SendOnceBody::readData(char* data, qint64 maxSize) {
  if (!m_source) return -1;
  const qint64 read = m_source->read(data, maxSize);
  if (read > 0) m_taken = true;
  return read;
}
