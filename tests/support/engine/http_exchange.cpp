/*
 * Sends one HTTP request to a loopback port over a fresh blocking connection and returns the
 * parsed response. `http_request` composes the text and hands it to `exchange_raw`, which sends
 * any text unchanged.
 */
#include "http_exchange.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>

namespace test_support {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

HttpResponse exchange_raw(unsigned short port, const std::string& raw, bool head) {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), port});
  asio::write(socket, asio::buffer(raw));
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // The answer to a HEAD may announce a length without sending a body; unless told, the parser
  // would wait for it.
  parser.skip(head);
  parser.body_limit(boost::none);
  http::read(socket, buffer, parser);
  return parser.release();
}

HttpResponse http_request(unsigned short port, const std::string& method, const std::string& target,
                          const std::string& body, const std::string& extra_headers) {
  std::string raw = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  // Inserted as given, so each extra header must bring its own "\r\n".
  raw += extra_headers;
  // An empty POST still announces a length of 0.
  if (!body.empty() || method == "POST")
    raw += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  raw += "\r\n";
  raw += body;
  return exchange_raw(port, raw, method == "HEAD");
}

}  // namespace test_support
