#include "fake_backend.hpp"

#include <algorithm>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

namespace test_support {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;

namespace {

constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

BackendRequest recorded(const http::request<http::string_body>& message, std::size_t connection) {
  BackendRequest request{std::string(message.method_string()),
                         std::string(message.target()),
                         {},
                         message.body(),
                         connection};
  for (const auto& field : message)
    request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  return request;
}

// For a cut-off reply the announced length stays the whole body while only a part is written.
http::response<http::string_body> response_for(const BackendReply& reply, unsigned version,
                                               bool keep_alive) {
  http::response<http::string_body> response;
  response.version(version);
  response.result(static_cast<unsigned>(reply.status));
  if (!reply.content_type.empty()) response.set(http::field::content_type, reply.content_type);
  for (const auto& [name, value] : reply.headers) response.insert(name, value);
  response.keep_alive(keep_alive);
  response.content_length(reply.body.size());
  response.body() = reply.kind == BackendReply::Kind::cut_off
                        ? reply.body.substr(0, reply.cut_off_after)
                        : reply.body;
  return response;
}

// A closed send side reads as end of stream to the client, after every byte already sent.
void close_gracefully(tcp::socket& socket) {
  boost::system::error_code ignored;
  socket.shutdown(tcp::socket::shutdown_send, ignored);
  socket.close(ignored);
}

}  // namespace

std::optional<std::string> BackendRequest::header(std::string_view name) const {
  for (const auto& [header_name, value] : headers)
    if (beast::iequals(header_name, name)) return value;
  return std::nullopt;
}

BackendReply BackendReply::json(int status, std::string body) {
  return {.status = status, .body = std::move(body)};
}

BackendReply BackendReply::redirect(std::string location, int status) {
  return {.status = status,
          .content_type = {},
          .body = {},
          .headers = {{"Location", std::move(location)}}};
}

BackendReply BackendReply::hang() {
  return {.kind = Kind::hang};
}

BackendReply BackendReply::cut_off(std::string body, std::size_t sent) {
  return {.kind = Kind::cut_off, .body = std::move(body), .cut_off_after = sent};
}

BackendReply BackendReply::reset() {
  return {.kind = Kind::reset};
}

BackendReply BackendReply::trickle(std::string body, std::size_t pieces,
                                   std::chrono::milliseconds delay) {
  return {.kind = Kind::trickle, .body = std::move(body), .delay = delay, .pieces = pieces};
}

BackendReply BackendReply::stream(std::string body, std::size_t pieces, bool stalls) {
  return {.kind = Kind::stream, .body = std::move(body), .pieces = pieces, .stalls = stalls};
}

BackendReply BackendReply::drop() {
  return {.kind = Kind::drop};
}

BackendReply BackendReply::held(BackendReply reply) {
  reply.kind = Kind::hold;
  return reply;
}

// Each connection runs on its own strand, so its socket and timers need no locks; the mutex
// guards only what the test thread reads or sets.
struct FakeBackend::Server {
  mutable std::mutex mutex;
  mutable std::condition_variable request_recorded;
  std::vector<BackendRequest> requests;
  BackendScript script;
  std::vector<std::weak_ptr<asio::steady_timer>> hangs;
  // A held request's wait, with the place of its request in `requests`.
  struct Hold {
    std::weak_ptr<asio::steady_timer> wait;
    std::size_t request;
  };
  std::vector<Hold> holds;

  // Declared after the state above: destroying the loop destroys the suspended connections,
  // which must find nothing of theirs gone.
  asio::io_context io;
  tcp::acceptor acceptor{io};
  unsigned short port = 0;
  std::vector<std::thread> threads;

  BackendScript current_script() const {
    std::lock_guard lock(mutex);
    return script;
  }

  void record(BackendRequest request, std::shared_ptr<asio::steady_timer> hang = nullptr,
              bool answer_on_release = false) {
    {
      std::lock_guard lock(mutex);
      requests.push_back(std::move(request));
      if (hang && answer_on_release)
        holds.push_back({hang, requests.size() - 1});
      else if (hang)
        hangs.push_back(hang);
    }
    request_recorded.notify_all();
  }

  asio::awaitable<void> accept() {
    for (std::size_t accepted = 1;; ++accepted) {
      auto [error, socket] = co_await acceptor.async_accept(asio::make_strand(io), use_tuple);
      if (error) co_return;
      asio::co_spawn(socket.get_executor(), serve(std::move(socket), accepted), asio::detached);
    }
  }

  // The head goes out at once; each piece of the body after `delay`, a chunk of its own when
  // chunked; then the connection closes, after the last chunk or, for a stalled stream, once
  // the client has gone.
  static asio::awaitable<void> trickle(tcp::socket& socket, const BackendReply& reply,
                                       unsigned version) {
    const bool chunked = reply.kind == BackendReply::Kind::stream;
    http::response<http::empty_body> head;
    head.version(version);
    head.result(static_cast<unsigned>(reply.status));
    if (!reply.content_type.empty()) head.set(http::field::content_type, reply.content_type);
    if (chunked)
      head.chunked(true);
    else
      head.content_length(reply.body.size());
    head.keep_alive(false);
    http::response_serializer<http::empty_body> serializer(head);
    auto [head_error, head_written] =
        co_await http::async_write_header(socket, serializer, use_tuple);
    if (head_error) co_return;
    const std::size_t pieces = std::max<std::size_t>(reply.pieces, 1);
    const std::size_t size = (reply.body.size() + pieces - 1) / pieces;
    for (std::size_t offset = 0; offset < reply.body.size(); offset += size) {
      asio::steady_timer timer(socket.get_executor(), reply.delay);
      co_await timer.async_wait(use_tuple);
      const auto piece =
          asio::buffer(reply.body.data() + offset, std::min(size, reply.body.size() - offset));
      boost::system::error_code error;
      if (chunked)
        std::tie(error, std::ignore) =
            co_await asio::async_write(socket, http::make_chunk(piece), use_tuple);
      else
        std::tie(error, std::ignore) = co_await asio::async_write(socket, piece, use_tuple);
      if (error) co_return;
    }
    if (chunked && reply.stalls) {
      // Nothing more is sent: the read ends when the client closes or resets the connection.
      char ignored;
      co_await socket.async_read_some(asio::buffer(&ignored, 1), use_tuple);
    } else if (chunked) {
      auto [error, written] =
          co_await asio::async_write(socket, http::make_chunk_last(), use_tuple);
      if (error) co_return;
    }
    close_gracefully(socket);
  }

  asio::awaitable<void> serve(tcp::socket socket, std::size_t connection) {
    beast::flat_buffer buffer;
    for (;;) {
      http::request_parser<http::string_body> parser;
      parser.header_limit(1 << 20);
      parser.body_limit(boost::none);
      auto [read_error, read] = co_await http::async_read(socket, buffer, parser, use_tuple);
      if (read_error) co_return;  // the client went away, or sent something that is not HTTP
      const http::request<http::string_body>& message = parser.get();

      BackendRequest request = recorded(message, connection);
      const BackendScript script = current_script();
      const BackendReply reply = script ? script(request) : BackendReply{};

      const bool hold = reply.kind == BackendReply::Kind::hold;
      if (reply.kind == BackendReply::Kind::hang || hold) {
        // Recorded and registered in the same strand turn that starts the wait, so a release
        // posted to this strand after the test sees the request always finds the wait begun.
        auto hang = std::make_shared<asio::steady_timer>(socket.get_executor(),
                                                         asio::steady_timer::time_point::max());
        record(std::move(request), hang, hold);
        co_await hang->async_wait(use_tuple);
        if (!hold) {
          close_gracefully(socket);
          co_return;
        }
      } else {
        record(std::move(request));
      }

      if (reply.kind == BackendReply::Kind::trickle || reply.kind == BackendReply::Kind::stream) {
        co_await trickle(socket, reply, message.version());
        co_return;
      }
      if (reply.delay.count() > 0) {
        asio::steady_timer timer(socket.get_executor(), reply.delay);
        co_await timer.async_wait(use_tuple);
      }
      if (reply.kind == BackendReply::Kind::reset) {
        // Linger zero turns close into an abort: the client gets a reset, not an end of stream.
        socket.set_option(asio::socket_base::linger(true, 0));
        boost::system::error_code ignored;
        socket.close(ignored);
        co_return;
      }
      if (reply.kind == BackendReply::Kind::drop) {
        close_gracefully(socket);
        co_return;
      }

      const bool keep_alive =
          message.keep_alive() && (reply.kind == BackendReply::Kind::answer || hold);
      auto response = response_for(reply, message.version(), keep_alive);
      auto [write_error, written] = co_await http::async_write(socket, response, use_tuple);
      if (write_error || !keep_alive) {
        close_gracefully(socket);
        co_return;
      }
    }
  }
};

FakeBackend::FakeBackend() : server_(std::make_unique<Server>()) {
  const tcp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
  server_->acceptor.open(loopback.protocol());
  server_->acceptor.bind(loopback);
  server_->acceptor.listen(asio::socket_base::max_listen_connections);
  server_->port = server_->acceptor.local_endpoint().port();
  asio::co_spawn(server_->io, server_->accept(), asio::detached);
  // A few threads so that one slow script does not hold up every other connection.
  for (int i = 0; i < 4; ++i) server_->threads.emplace_back([this] { server_->io.run(); });
}

FakeBackend::~FakeBackend() {
  // Stopping abandons every connection where it waits, hangs included; destroying the loop
  // (with `server_`) then closes their sockets, which their clients see as a closed connection.
  server_->io.stop();
  for (auto& thread : server_->threads) thread.join();
}

std::string FakeBackend::base_url() const {
  return "http://127.0.0.1:" + std::to_string(port());
}

unsigned short FakeBackend::port() const {
  return server_->port;
}

void FakeBackend::reply_with(BackendScript script) {
  std::lock_guard lock(server_->mutex);
  server_->script = std::move(script);
}

std::vector<BackendRequest> FakeBackend::requests() const {
  std::lock_guard lock(server_->mutex);
  return server_->requests;
}

bool FakeBackend::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(server_->mutex);
  return server_->request_recorded.wait_for(lock, timeout,
                                            [&] { return server_->requests.size() >= count; });
}

namespace {

void release(const std::vector<std::weak_ptr<asio::steady_timer>>& waits) {
  for (const auto& weak : waits)
    if (auto wait = weak.lock()) asio::post(wait->get_executor(), [wait] { wait->cancel(); });
}

}  // namespace

void FakeBackend::release_hangs() {
  std::vector<std::weak_ptr<asio::steady_timer>> hangs;
  {
    std::lock_guard lock(server_->mutex);
    hangs.swap(server_->hangs);
  }
  release(hangs);
}

std::vector<BackendRequest> FakeBackend::held_requests() const {
  std::lock_guard lock(server_->mutex);
  std::vector<BackendRequest> held;
  for (const Server::Hold& hold : server_->holds)
    if (!hold.wait.expired()) held.push_back(server_->requests[hold.request]);
  return held;
}

void FakeBackend::release_holds() {
  std::vector<std::weak_ptr<asio::steady_timer>> waits;
  {
    std::lock_guard lock(server_->mutex);
    for (const Server::Hold& hold : server_->holds) waits.push_back(hold.wait);
    server_->holds.clear();
  }
  release(waits);
}

}  // namespace test_support
