#pragma once

#include <QIODevice>
#include <QPointer>

// A request body read through from another device from its first byte (or empty, without one)
// that the network layer may rewind only while its peer cannot have had the request whole:
// before any of it was taken, or once the peer answered (a challenge to meet; redirects the
// client follows with requests of its own, see redirect.h). A rewind at any other time would
// send the request a second time after its connection closed unanswered, and could carry out
// its operation twice. An empty body is never rewound unanswered, as nothing tells whether its
// request went out.
class SendOnceBody final : public QIODevice {
 public:
  explicit SendOnceBody(QIODevice* source, QObject* parent = nullptr);

  bool isSequential() const override { return false; }
  qint64 size() const override;
  bool seek(qint64 position) override;
  bool reset() override;

  // The head of an answer came in: the body may be sent once more (where the answer leads).
  void allowRewind() { m_answered = true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QPointer<QIODevice> m_source;
  bool m_taken = false;
  bool m_answered = false;
};
