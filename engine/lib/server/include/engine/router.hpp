#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/http_types.hpp"
#include "engine/request_metrics.hpp"
#include "fiscal_core/result.hpp"

namespace engine {

// What the routes share. The router hands it on to them and never looks inside it.
struct AppState;

// A route's handler: it gets the one shared state, which outlives every request, and the whole
// request. Handlers are coroutines that keep the reference, so a wrapper passes on the reference
// it was given, never a copy of its own.
using Handler = std::function<asio::awaitable<Response>(const AppState&, Request)>;

enum class BodyKind { None, Bytes, Json };

struct Route {
  http::verb method;
  std::string path;
  BodyKind body;
  Handler handler;
  // The handler answers the same bytes to every request and reads nothing of it or of the
  // state, and the path is not measured: the router serialises its reply once.
  bool fixed = false;
};

struct BodyReadFailure {
  bool limit_exceeded;
  std::string reason;
};

// How the router gets a request body once it has decided to read one. The connection reads
// nothing past the header until asked, so refusals by header come before the body is sent.
class BodyReader {
 public:
  virtual ~BodyReader() = default;
  virtual std::optional<std::uint64_t> declared_length() const = 0;
  // Reads the body into the request that the router was handed.
  virtual asio::awaitable<fiscal::Result<void, BodyReadFailure>> read(std::uint64_t limit) = 0;
};

// The route table inside its layers, outermost first: CORS, request metrics, body limit and
// JSON content type, then the routes. A route that throws is answered 500 with an empty body.
class Router {
 public:
  Router(std::shared_ptr<const AppState> state, RequestCounters counters,
         std::vector<Route> routes);

  // `request` holds the header; its body is read into it only when the route wants one. The
  // request is handed on to the route, so the caller must not use it afterwards.
  asio::awaitable<Response> handle(Request& request, BodyReader& body) const;

  // The whole reply to a GET of a fixed route over HTTP/1.1 with keep-alive, serialised once:
  // the bytes handle() and the connection would write for it. Null for any other request.
  const std::string* fixed_reply(const Request& header) const;

 private:
  // dispatch, with whatever it throws turned into a 500 and one log line.
  asio::awaitable<Response> answer(Request& request, std::string_view path, BodyReader& body) const;
  asio::awaitable<Response> dispatch(Request& request, std::string_view path,
                                     BodyReader& body) const;

  // The one state every handler is given by reference.
  std::shared_ptr<const AppState> state_;
  RequestCounters counters_;
  std::vector<Route> routes_;
  std::vector<std::pair<std::string, std::string>> fixed_replies_;  // path, bytes
};

}  // namespace engine
