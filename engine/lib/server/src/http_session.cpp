#include "engine/http_session.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>

#include "engine/connection_deadline.hpp"
#include "engine/saturating_wait.hpp"

namespace engine {
namespace {

namespace beast = boost::beast;
constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);
constexpr std::uint32_t kHeaderLimitBytes = 16 * 1024;
// After a reply sent without reading the body, the rest of what the client sends is read and
// dropped for a moment, so that it sees the reply instead of a reset connection.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr std::size_t kLingerBytes = 32 * 1024 * 1024;

using RequestParser = http::request_parser<http::string_body>;
using Socket = asio::ip::tcp::socket;

// The client sent something that is not an HTTP request header (not a closed or slow peer).
bool is_malformed_request(const beast::error_code& ec) {
  return ec.category() == make_error_code(http::error::bad_target).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

bool expects_continue(const RequestHeader& header) {
  const auto it = header.find(http::field::expect);
  return header.version() >= 11 && it != header.end() &&
         beast::iequals(it->value(), "100-continue");
}

class SessionConnection final : public RequestConnection {
 public:
  SessionConnection(Socket& socket, ConnectionDeadline& deadline, beast::flat_buffer& buffer,
                    RequestParser& parser, const ConnectionTimeouts& timeouts)
      : socket_(socket),
        deadline_(deadline),
        buffer_(buffer),
        parser_(parser),
        timeouts_(timeouts) {}

  std::optional<std::uint64_t> declared_length() const override {
    auto length = parser_.content_length();
    return length ? std::optional<std::uint64_t>(*length) : std::nullopt;
  }

  asio::awaitable<fiscal::Result<void, BodyReadFailure>> read(std::uint64_t limit) override {
    if (parser_.is_done()) co_return fiscal::Result<void, BodyReadFailure>();
    if (expects_continue(parser_.get())) {
      http::response<http::empty_body> go_on{http::status::continue_, 11};
      deadline_.expires_after(timeouts_.write);
      auto [ec, n] = co_await http::async_write(socket_, go_on, kTuple);
      if (ec) co_return fiscal::err(BodyReadFailure{false, ec.message()});
    }
    parser_.body_limit(limit);
    deadline_.expires_after(timeouts_.body);
    auto [ec, n] = co_await http::async_read(socket_, buffer_, parser_, kTuple);
    deadline_.clear();
    if (ec == http::error::body_limit)
      co_return fiscal::err(BodyReadFailure{true, "length limit exceeded"});
    if (ec) co_return fiscal::err(BodyReadFailure{false, ec.message()});
    co_return fiscal::Result<void, BodyReadFailure>();
  }

  // Readable with nothing to read means the client closed its side; an error, that it broke the
  // connection. Bytes to read are its next request, left where they are: such a client is
  // there, and nothing more can be learnt without reading them.
  asio::awaitable<void> client_gone() override {
    for (;;) {
      auto [wait_ec] = co_await socket_.async_wait(Socket::wait_read, kTuple);
      if (wait_ec) co_return;
      char next;
      beast::error_code ec;
      const std::size_t waiting = socket_.receive(asio::buffer(&next, 1), Socket::message_peek, ec);
      if (ec == asio::error::would_block) continue;
      if (ec || waiting == 0) co_return;
      co_await wait_for(std::chrono::steady_clock::duration::max());
    }
  }

 private:
  Socket& socket_;
  ConnectionDeadline& deadline_;
  beast::flat_buffer& buffer_;
  RequestParser& parser_;
  const ConnectionTimeouts& timeouts_;
};

asio::awaitable<void> linger_and_close(Socket& socket, ConnectionDeadline& deadline) {
  beast::error_code ec;
  socket.shutdown(Socket::shutdown_send, ec);
  deadline.expires_after(kLingerTime);
  std::array<char, 16 * 1024> sink;
  for (std::size_t dropped = 0; !ec && dropped < kLingerBytes;) {
    auto [read_ec, n] = co_await socket.async_read_some(asio::buffer(sink), kTuple);
    ec = read_ec;
    dropped += n;
  }
  socket.close(ec);
}

// Reads until `parser` has the whole request header: the first bytes within the idle bound,
// the rest within the header bound from then on. The parser is fed straight from the buffer,
// so a request that arrived whole costs one read and no composed operation.
asio::awaitable<beast::error_code> read_request_header(Socket& socket, ConnectionDeadline& deadline,
                                                       beast::flat_buffer& buffer,
                                                       RequestParser& parser,
                                                       const ConnectionTimeouts& timeouts) {
  bool header_bound_set = false;
  for (;;) {
    if (buffer.size() > 0) {
      beast::error_code ec;
      buffer.consume(parser.put(buffer.data(), ec));
      if (ec != http::error::need_more) co_return ec;
      if (!header_bound_set) {
        deadline.expires_after(timeouts.header);
        header_bound_set = true;
      }
    } else if (!header_bound_set) {
      deadline.expires_after(timeouts.idle);
      // The peer has most likely not answered the reply just sent yet: serving the loop's other
      // connections first often finds the next request waiting, and saves a read that finds
      // nothing.
      co_await asio::post(socket.get_executor(), asio::use_awaitable);
    }
    auto [ec, n] = co_await socket.async_read_some(buffer.prepare(4096), kTuple);
    if (ec == asio::error::eof)
      co_return parser.got_some() ? http::error::partial_message : http::error::end_of_stream;
    if (ec) co_return ec;
    buffer.commit(n);
  }
}

// Sends what fits in the socket's send buffer now, without waiting: a small reply nearly always
// fits whole, and then needs no asynchronous write. False if the connection failed.
bool send_what_fits(Socket& socket, asio::const_buffer& bytes) {
  beast::error_code ec;
  bytes += socket.write_some(bytes, ec);
  return !ec || ec == asio::error::would_block;
}

asio::awaitable<beast::error_code> write_response(Socket& stream, Response& response,
                                                  bool header_only) {
  if (header_only) {
    http::response_serializer<http::string_body> serializer{response};
    auto [ec, n] = co_await http::async_write_header(stream, serializer, kTuple);
    co_return ec;
  }
  auto [ec, n] = co_await http::async_write(stream, response, kTuple);
  co_return ec;
}

// Keeps a request counted inside the gate until its answer has been written.
class GatePass {
 public:
  explicit GatePass(RequestGate& gate) : gate_(gate), entered_(gate.enter()) {}
  ~GatePass() {
    if (entered_) gate_.leave();
  }
  GatePass(const GatePass&) = delete;
  GatePass& operator=(const GatePass&) = delete;
  bool entered() const { return entered_; }

 private:
  RequestGate& gate_;
  bool entered_;
};

}  // namespace

asio::awaitable<void> serve_connection(Socket socket, std::shared_ptr<const Router> router,
                                       ConnectionTimeouts timeouts,
                                       std::shared_ptr<RequestGate> gate) {
  beast::error_code ignored;
  // Each reply goes out in one write; a pipelined next one must not wait for an ack.
  socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  // No call on this socket may wait for the peer.
  if (socket.non_blocking(true, ignored); ignored) co_return;
  ConnectionDeadline deadline(socket);
  beast::flat_buffer buffer;
  for (;;) {
    RequestParser parser;
    parser.header_limit(kHeaderLimitBytes);
    parser.body_limit(boost::none);  // the router checks the size before the body is read
    const auto read_ec = co_await read_request_header(socket, deadline, buffer, parser, timeouts);
    if (read_ec) {
      if (is_malformed_request(read_ec)) {
        Response bad = empty_response(read_ec == http::error::header_limit
                                          ? http::status::request_header_fields_too_large
                                          : http::status::bad_request);
        bad.keep_alive(false);
        bad.prepare_payload();
        deadline.expires_after(timeouts.write);
        co_await write_response(socket, bad, false);
        co_await linger_and_close(socket, deadline);
      }
      co_return;
    }

    // A fixed reply goes out as it was serialised once; nothing is built per request. Sent
    // whole at once, as it nearly always is, it never waits, so the loop cannot stop in its
    // middle and it needs no pass through the gate (whose shared count all loops would touch).
    if (const std::string* fixed = router->fixed_reply(parser.get());
        fixed && parser.is_done() && !gate->closed()) {
      asio::const_buffer rest = asio::buffer(*fixed);
      if (!send_what_fits(socket, rest)) co_return;
      if (rest.size() > 0) {
        const GatePass pass(*gate);
        deadline.expires_after(timeouts.write);
        auto [write_ec, n] = co_await asio::async_write(socket, rest, kTuple);
        if (write_ec || !pass.entered()) co_return;
      }
      continue;
    }

    // A request that arrives while the server stops is not served.
    const GatePass pass(*gate);
    if (!pass.entered()) break;

    const unsigned version = parser.get().version();
    const bool wants_keep_alive = parser.get().keep_alive();
    const bool head = parser.get().method() == http::verb::head;
    SessionConnection connection(socket, deadline, buffer, parser, timeouts);
    deadline.clear();
    std::optional<Response> answered = co_await router->handle(parser.get(), connection);
    // The client has gone: nothing is sent, and the socket closes with the session.
    if (!answered) co_return;
    Response& response = *answered;

    // A body left unread (or half read) makes the connection unusable for another request.
    const bool keep_alive = wants_keep_alive && parser.is_done() && !gate->closed();
    response.version(version);
    response.keep_alive(keep_alive);
    response.prepare_payload();
    deadline.expires_after(timeouts.write);
    const auto write_ec = co_await write_response(socket, response, head);
    if (write_ec) co_return;
    if (!keep_alive) {
      if (!parser.is_done()) co_await linger_and_close(socket, deadline);
      break;
    }
  }
  socket.shutdown(Socket::shutdown_send, ignored);
}

}  // namespace engine
