#include "fake_sefaz.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace test_support {
namespace {

std::string one_line_subject(X509* certificate) {
  char buffer[512];
  X509_NAME_oneline(X509_get_subject_name(certificate), buffer, sizeof buffer);
  return buffer;
}

}  // namespace

FakeSefaz::FakeSefaz(const Tls& tls) {
  const std::string certificate = tls.certificate.string();
  const std::string key = tls.key.string();
  const std::string client_ca = tls.client_ca.string();
  server_ = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str(),
                                                 client_ca.empty() ? nullptr : client_ca.c_str());
  if (!server_->is_valid()) throw std::runtime_error("fake SEFAZ: bad TLS settings");
  // Without it the reply's header and body leave in two writes and the second waits for the
  // client's delayed acknowledgement (about 40 ms).
  server_->set_tcp_nodelay(true);
  // Each connection holds a thread while it is kept, so there are threads for many.
  server_->new_task_queue = [] { return new httplib::ThreadPool(160); };
  server_->set_keep_alive_max_count(1'000'000);
  server_->set_keep_alive_timeout(tls.keep_alive_seconds);
  // A server that asks for client certificates resumes sessions only within a context it names;
  // without one, OpenSSL ends a resumption with an internal error alert.
  static const unsigned char kSessionContext[] = "fake-sefaz";
  SSL_CTX_set_session_id_context(server_->ssl_context(), kSessionContext,
                                 sizeof kSessionContext - 1);
  if (tls.max_version != 0) {
    SSL_CTX* context = server_->ssl_context();
    SSL_CTX_set_min_proto_version(context, TLS1_VERSION);
    SSL_CTX_set_max_proto_version(context, tls.max_version);
    SSL_CTX_set_security_level(context, 0);  // old protocol versions need the lowest level
  }

  server_->Post(R"(.*)", [this](const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded{request.method,     request.path, {}, request.body, {}, 0,
                             request.remote_port};
    for (const auto& [name, value] : request.headers) recorded.headers.emplace(name, value);
    if (request.ssl != nullptr) {
      if (X509* peer = SSL_get1_peer_certificate(request.ssl)) {
        recorded.client_subject = one_line_subject(peer);
        X509_free(peer);
      }
      if (STACK_OF(X509)* chain = SSL_get_peer_cert_chain(request.ssl))
        recorded.client_chain_length = sk_X509_num(chain);
    }
    const int socket = request.ssl != nullptr ? SSL_get_fd(request.ssl) : -1;
    std::function<ScriptedReply(const RecordedRequest&)> script;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(recorded);
      sockets_[recorded.client_port] = socket;
      script = script_;
    }
    const ScriptedReply reply = script ? script(recorded) : ScriptedReply{};
    if (reply.drop_connection && socket >= 0) {
      ::shutdown(socket, SHUT_RDWR);  // what the library then writes goes nowhere
      return;
    }
    response.status = reply.status;
    if (!reply.announced_length) {
      response.set_content(reply.body, reply.content_type.c_str());
      return;
    }
    const std::string body = reply.body;
    response.set_content_provider(*reply.announced_length, reply.content_type.c_str(),
                                  [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset >= body.size())
                                      return false;  // break off: fewer bytes than announced
                                    sink.write(body.data() + offset, body.size() - offset);
                                    return true;
                                  });
  });
  int listener = -1;
  server_->set_socket_options([&listener](int socket) {
    httplib::default_socket_options(socket);
    listener = socket;
  });
  const int port = server_->bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("fake SEFAZ: bind failed");
  // The library listens with a backlog of 5: connection attempts beyond it, when many requests
  // connect at once, are dropped and retried a second later.
  ::listen(listener, 1024);
  port_ = static_cast<unsigned short>(port);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A kept connection holds its thread until the client closes it or the keep-alive bound ends
// it: the connections still open are shut down, so the server's threads end now. A socket is
// only shut when it still is the connection to that client port on this server.
FakeSefaz::~FakeSefaz() {
  {
    std::lock_guard lock(mutex_);
    for (const auto& [client_port, socket] : sockets_) {
      sockaddr_in local{}, peer{};
      socklen_t local_size = sizeof local, peer_size = sizeof peer;
      if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &local_size) == 0 &&
          ::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peer_size) == 0 &&
          ntohs(local.sin_port) == port_ && ntohs(peer.sin_port) == client_port)
        ::shutdown(socket, SHUT_RDWR);
    }
  }
  server_->stop();
  thread_.join();
}

std::string FakeSefaz::base_url() const {
  return "https://127.0.0.1:" + std::to_string(port_);
}

void FakeSefaz::reply_with(std::function<ScriptedReply(const RecordedRequest&)> script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

std::vector<RecordedRequest> FakeSefaz::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

SilentServer::SilentServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0)
    throw std::runtime_error("silent server: bind failed");
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer() {
  ::close(listener_);
}

}  // namespace test_support
