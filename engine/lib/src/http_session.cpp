/*
 * Serves one client connection as a coroutine that answers HTTP requests one after another. For
 * each request serve_connection reads the header, takes a pass through the gate, and then either
 * writes the router's fixed reply or lets the router build one, handing it a reader for the body.
 * Each stage sets its own deadline on the stream before it waits. After a reply built by the
 * router, the connection is reused only if the client wants that, the request was read to its end
 * and the gate is open.
 */
#include "engine/http_session.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>

namespace engine {
namespace {

namespace beast = boost::beast;
// Errors come back as the first tuple element instead of being thrown, so each co_await below has
// to look at its own error code.
constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);
constexpr std::uint32_t kHeaderLimitBytes = 16 * 1024;
// After a reply sent without reading the body, the rest of what the client sends is read and
// dropped for a moment, so that it sees the reply instead of a reset connection.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr std::size_t kLingerBytes = 32 * 1024 * 1024;

using RequestParser = http::request_parser<http::string_body>;

// The client sent something that is not an HTTP request header (not a closed or slow peer).
bool is_malformed_request(const beast::error_code& ec) {
  // Comparing categories picks out the errors of the HTTP parser; timeouts and socket errors
  // belong to other categories. The two exclusions are parser errors too, but they mean that the
  // peer closed before or during a message.
  return ec.category() == make_error_code(http::error::bad_target).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

bool expects_continue(const RequestHeader& header) {
  const auto it = header.find(http::field::expect);
  return header.version() >= 11 && it != header.end() &&
         beast::iequals(it->value(), "100-continue");
}

// Lets a handler read the body when it decides to, or not at all. It holds references to the
// connection's stream, buffer, parser and timeouts, so it must not be used after the loop pass
// that created it.
class ConnectionBodyReader final : public BodyReader {
 public:
  ConnectionBodyReader(beast::tcp_stream& stream, beast::flat_buffer& buffer, RequestParser& parser,
                       const ConnectionTimeouts& timeouts)
      : stream_(stream), buffer_(buffer), parser_(parser), timeouts_(timeouts) {}

  // Empty when the request gives no Content-Length, as with a chunked body, so a caller can't rely
  // on it alone to enforce a size.
  std::optional<std::uint64_t> declared_length() const override {
    auto length = parser_.content_length();
    return length ? std::optional<std::uint64_t>(*length) : std::nullopt;
  }

  asio::awaitable<fiscal::Result<void, BodyReadFailure>> read(std::uint64_t limit) override {
    // A request without a body, or one already read, succeeds at once; reading again is therefore
    // harmless.
    if (parser_.is_done()) co_return fiscal::Result<void, BodyReadFailure>();
    // Such a client may hold its body back until it gets this interim reply. Sending it here, and
    // not on arrival of the header, means that a request refused without reading never invites its
    // body.
    if (expects_continue(parser_.get())) {
      http::response<http::empty_body> go_on{http::status::continue_, 11};
      stream_.expires_after(timeouts_.write);
      auto [ec, n] = co_await http::async_write(stream_, go_on, kTuple);
      if (ec) co_return fiscal::err(BodyReadFailure{false, ec.message()});
    }
    // Replaces the unlimited setting made before the header was read. Going over the limit is the
    // one failure flagged true; timeouts and broken connections are flagged false.
    parser_.body_limit(limit);
    stream_.expires_after(timeouts_.body);
    auto [ec, n] = co_await http::async_read(stream_, buffer_, parser_, kTuple);
    if (ec == http::error::body_limit)
      co_return fiscal::err(BodyReadFailure{true, "length limit exceeded"});
    if (ec) co_return fiscal::err(BodyReadFailure{false, ec.message()});
    co_return fiscal::Result<void, BodyReadFailure>();
  }

 private:
  beast::tcp_stream& stream_;
  beast::flat_buffer& buffer_;
  RequestParser& parser_;
  const ConnectionTimeouts& timeouts_;
};

// Closes only the sending side first, so the reply can still reach the client while its remaining
// bytes are drained. The deadline is set once, so it bounds the whole loop and not each read.
asio::awaitable<void> linger_and_close(beast::tcp_stream& stream) {
  beast::error_code ec;
  stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ec);
  stream.expires_after(kLingerTime);
  std::array<char, 16 * 1024> sink;
  // Ends on end of stream, an error, the deadline or the byte cap, whichever comes first. With 16
  // KiB per read, reaching the 32 MiB cap takes at least 2048 reads.
  for (std::size_t dropped = 0; !ec && dropped < kLingerBytes;) {
    auto [read_ec, n] = co_await stream.async_read_some(asio::buffer(sink), kTuple);
    ec = read_ec;
    dropped += n;
  }
  stream.socket().close(ec);
}

asio::awaitable<beast::error_code> write_response(beast::tcp_stream& stream, Response& response,
                                                  bool header_only) {
  // A HEAD reply keeps the headers computed for the full body, including its length, but the body
  // itself must not follow.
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
    // A refused enter() has already taken back its own count, so leaving here as well would
    // subtract twice. Copying is deleted for the same reason.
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

asio::awaitable<void> serve_connection(asio::ip::tcp::socket socket,
                                       std::shared_ptr<const Router> router,
                                       ConnectionTimeouts timeouts,
                                       std::shared_ptr<RequestGate> gate) {
  beast::tcp_stream stream(std::move(socket));
  beast::flat_buffer buffer;
  for (;;) {
    // Bytes already buffered belong to a pipelined request, so the idle wait is skipped. Otherwise
    // the long wait for a first byte runs under the idle timeout, and the header timeout starts
    // only once something has arrived.
    if (buffer.size() == 0) {
      stream.expires_after(timeouts.idle);
      auto [ec, n] = co_await stream.async_read_some(buffer.prepare(4096), kTuple);
      if (ec) break;
      buffer.commit(n);
    }

    // A parser handles one message, so each request gets a fresh one, while the buffer lives on to
    // keep bytes read ahead.
    RequestParser parser;
    parser.header_limit(kHeaderLimitBytes);
    parser.body_limit(boost::none);  // the router checks the size before the body is read
    stream.expires_after(timeouts.header);
    auto [read_ec, header_bytes] = co_await http::async_read_header(stream, buffer, parser, kTuple);
    if (read_ec) {
      if (is_malformed_request(read_ec)) {
        Response bad = empty_response(read_ec == http::error::header_limit
                                          ? http::status::request_header_fields_too_large
                                          : http::status::bad_request);
        bad.keep_alive(false);
        bad.prepare_payload();
        stream.expires_after(timeouts.write);
        co_await write_response(stream, bad, false);
        co_await linger_and_close(stream);
      }
      co_return;
    }

    // A request that arrives while the server stops is not served.
    const GatePass pass(*gate);
    if (!pass.entered()) break;

    // A fixed reply goes out as it was serialised once; nothing is built per request.
    if (const std::string* fixed = router->fixed_reply(parser.get());
        fixed && parser.is_done() && !gate->closed()) {
      // Getting here means the header alone completed the request, so no body bytes are left to be
      // mistaken for the next one.
      stream.expires_after(timeouts.write);
      auto [write_ec, n] = co_await asio::async_write(stream, asio::buffer(*fixed), kTuple);
      if (write_ec) co_return;
      continue;
    }

    const unsigned version = parser.get().version();
    const bool wants_keep_alive = parser.get().keep_alive();
    const bool head = parser.get().method() == http::verb::head;
    ConnectionBodyReader body(stream, buffer, parser, timeouts);
    Response response = co_await router->handle(parser.get(), body);

    // A body left unread (or half read) makes the connection unusable for another request.
    const bool keep_alive = wants_keep_alive && parser.is_done() && !gate->closed();
    response.version(version);
    response.keep_alive(keep_alive);
    // Sets the length headers from the final body, so it must come after the handler has returned
    // and before the write.
    response.prepare_payload();
    stream.expires_after(timeouts.write);
    const auto write_ec = co_await write_response(stream, response, head);
    if (write_ec) co_return;
    if (!keep_alive) {
      // Lingering is needed only if part of the request is unread; a complete one goes to the
      // plain shutdown below.
      if (!parser.is_done()) co_await linger_and_close(stream);
      break;
    }
  }
  beast::error_code ignored;
  stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
}

}  // namespace engine
