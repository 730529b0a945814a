#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace test_support {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::multimap<std::string, std::string> headers;  // names as sent
  std::string body;
  std::string client_subject;   // the presented certificate's subject, one line
  int client_chain_length = 0;  // certificates the client sent, its own included
  int client_port = 0;          // tells the connection it came on from the others open
};

struct ScriptedReply {
  int status = 200;
  std::string content_type = "application/soap+xml; charset=utf-8";
  std::string body;
  // When set, the reply announces this length and then breaks off after `body`.
  std::optional<std::size_t> announced_length;
  // The request was read; the connection closes without a byte of reply.
  bool drop_connection = false;
};

// A SEFAZ stand-in: an HTTPS server on a free loopback port that, with a client CA, demands a
// client certificate issued under it. It records every request and answers as the test says.
// Connections are kept alive as long as the client keeps them (up to the keep-alive bound),
// any number of them at once.
class FakeSefaz {
 public:
  struct Tls {
    std::filesystem::path certificate;
    std::filesystem::path key;
    std::filesystem::path client_ca;  // empty: no client certificate asked for
    int max_version = 0;              // e.g. TLS1_1_VERSION; 0 keeps the library's default
    // An idle connection is closed after this long, as a server's keep-alive bound does.
    int keep_alive_seconds = 60;
  };

  explicit FakeSefaz(const Tls& tls);
  ~FakeSefaz();

  std::string base_url() const;
  unsigned short port() const { return port_; }
  void reply_with(std::function<ScriptedReply(const RecordedRequest&)> script);
  std::vector<RecordedRequest> requests() const;

 private:
  std::unique_ptr<httplib::SSLServer> server_;
  unsigned short port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  std::map<int, int> sockets_;  // client port -> the socket of its connection
  std::function<ScriptedReply(const RecordedRequest&)> script_;
};

// Accepts connections on a free loopback port and never answers: no handshake, no bytes.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  unsigned short port() const { return port_; }

 private:
  int listener_ = -1;
  unsigned short port_ = 0;
};

}  // namespace test_support
