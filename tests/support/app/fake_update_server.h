#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
}

// The maker's update server stand-in: HTTPS on a fresh loopback port with a certificate for
// 127.0.0.1 and localhost issued by a CA made at test time. Serves what the test puts: bytes,
// generated streams (large packages without holding them), a body that stalls midway, and a
// redirect.
class FakeUpdateServer {
 public:
  FakeUpdateServer();
  ~FakeUpdateServer();
  FakeUpdateServer(const FakeUpdateServer&) = delete;
  FakeUpdateServer& operator=(const FakeUpdateServer&) = delete;

  QString baseUrl() const;                   // "https://127.0.0.1:PORT"
  QList<QSslCertificate> authority() const;  // the test CA, for the client's trust

  void serve(const std::string& path, QByteArray body,
             std::string contentType = "application/octet-stream");
  // `size` bytes, each the low byte of its offset times 31 plus 7, in 64 KiB chunks.
  void serveGenerated(const std::string& path, qint64 size);
  static QByteArray generatedBytes(qint64 offset, qint64 length);
  // Announces `total` bytes, sends `sent`, then sends nothing more until the server stops.
  void serveStalled(const std::string& path, qint64 total, qint64 sent);
  void redirect(const std::string& path, const std::string& location);
  // Answers `body` only once released (or the server stops); `held()` counts the requests
  // waiting so far.
  void hold(const std::string& path, QByteArray body);
  void release();
  int held() const { return m_held; }

  QList<std::string> requestedPaths() const;

 private:
  std::unique_ptr<httplib::SSLServer> m_server;
  std::thread m_thread;
  unsigned short m_port = 0;
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_released{false};
  std::atomic<int> m_held{0};
  mutable std::mutex m_mutex;
  QList<std::string> m_paths;
};
