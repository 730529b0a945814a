/*
 * Runs an HTTPS server on a thread of its own, with handlers that a test adds path by path. The
 * constructor returns once the server is running, so baseUrl can be used at once. Handlers that
 * wait poll atomic flags, which release and the destructor set from the test's thread. The logger
 * gathers the requested paths under m_mutex.
 */
#include "tests/support/app/fake_update_server.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

#include "test_pki/test_pki.hpp"

namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

FakeUpdateServer::FakeUpdateServer() {
  const auto& pki = fiscal::test::TestPki::shared();
  const std::string certificate = pki.server.certificate.string();
  const std::string key = pki.server.key.string();
  m_server = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
  if (!m_server->is_valid()) throw std::runtime_error("fake update server: bad TLS settings");
  m_server->set_logger([this](const httplib::Request& request, const httplib::Response&) {
    std::lock_guard lock(m_mutex);
    m_paths.append(request.path);
  });
  // Binding before the thread starts makes the port known here and lets a failure throw while
  // there is no thread to join.
  const int port = m_server->bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("fake update server: bind failed");
  m_port = static_cast<unsigned short>(port);
  // Waiting for the server to run matters to the destructor as well: a stop that came before
  // listening began could leave the join waiting.
  m_thread = std::thread([this] { m_server->listen_after_bind(); });
  while (!m_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

FakeUpdateServer::~FakeUpdateServer() {
  // Set before stop, since stalled and held handlers loop until they see it and the join would
  // wait for them.
  m_stopping = true;
  m_server->stop();
  m_thread.join();
}

QString FakeUpdateServer::baseUrl() const {
  return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

QList<QSslCertificate> FakeUpdateServer::authority() const {
  return QSslCertificate::fromPath(
      QString::fromStdString(fiscal::test::TestPki::shared().ca.certificate.string()));
}

void FakeUpdateServer::serve(const std::string& path, QByteArray body, std::string contentType) {
  m_server->Get(path, [body = body.toStdString(), contentType](const httplib::Request&,
                                                               httplib::Response& response) {
    response.set_content(body, contentType.c_str());
  });
}

QByteArray FakeUpdateServer::generatedBytes(qint64 offset, qint64 length) {
  QByteArray bytes(length, Qt::Uninitialized);
  // A byte depends on its absolute offset alone, so chunks of any size join up: offsets 0, 1 and 9
  // give 7, 38 and 30.
  for (qint64 i = 0; i < length; ++i) bytes[i] = char(((offset + i) * 31 + 7) & 0xff);
  return bytes;
}

void FakeUpdateServer::serveGenerated(const std::string& path, qint64 size) {
  m_server->Get(path, [size](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(
        std::size_t(size), "application/zip",
        [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          // The provider is called again from the new offset until all is sent: 150000 bytes go as
          // 65536, 65536 and 18928.
          const QByteArray chunk = generatedBytes(qint64(offset), qint64(std::min(length, kChunk)));
          return sink.write(chunk.constData(), std::size_t(chunk.size()));
        });
  });
}

void FakeUpdateServer::serveStalled(const std::string& path, qint64 total, qint64 sent) {
  m_server->Get(path, [this, total, sent](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(
        std::size_t(total), "application/zip",
        [this, sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          // With `sent` 1000, the first call writes offsets 0 to 999 and the next, at 1000, falls
          // through to the wait.
          if (qint64(offset) < sent) {
            const QByteArray chunk = generatedBytes(qint64(offset), sent - qint64(offset));
            return sink.write(chunk.constData(), std::size_t(chunk.size()));
          }
          while (!m_stopping && sink.is_writable())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          // False ends the response short of its announced length.
          return false;
        });
  });
}

void FakeUpdateServer::redirect(const std::string& path, const std::string& location) {
  m_server->Get(path, [location](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(location);
  });
}

void FakeUpdateServer::hold(const std::string& path, QByteArray body) {
  m_server->Get(path, [this, body = body.toStdString()](const httplib::Request&,
                                                        httplib::Response& response) {
    // Counted before the wait, so a test can tell the request has arrived; the count does not go
    // down on release.
    ++m_held;
    while (!m_stopping && !m_released) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    response.set_content(body, "application/json");
  });
}

void FakeUpdateServer::release() {
  // The flag stays set, so later requests to held paths are answered at once.
  m_released = true;
}

QList<std::string> FakeUpdateServer::requestedPaths() const {
  std::lock_guard lock(m_mutex);
  return m_paths;
}
