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
  // The handler may wait its turn. Once its client has closed the connection it is cancelled
  // (terminal), so that it stops waiting at once, and nothing is sent; work it has begun may
  // finish, and its answer is dropped.
  bool cancelled_when_client_leaves = false;
};

struct BodyReadFailure {
  bool limit_exceeded;
  std::string reason;
};

// What the router may ask of the connection a request came on: its body, once it has decided to
// read one, and whether its client is still there. The connection reads nothing past the header
// until asked, so refusals by header come before the body is sent.
class RequestConnection {
 public:
  virtual ~RequestConnection() = default;
  virtual std::optional<std::uint64_t> declared_length() const = 0;
  // Reads the body into the request that the router was handed.
  virtual asio::awaitable<fiscal::Result<void, BodyReadFailure>> read(std::uint64_t limit) = 0;
  // Ends once the client has closed or broken the connection; asked only once the body is read.
  // While the client is there it ends only when cancelled, and what the client sends meanwhile
  // (its next request) is left for the connection to read.
  virtual asio::awaitable<void> client_gone() = 0;
};

// The route table inside its layers, outermost first: CORS, request metrics, body limit and
// JSON content type, then the routes. A route that throws is answered 500 with an empty body.
class Router {
 public:
  Router(std::shared_ptr<const AppState> state, RequestCounters counters,
         std::vector<Route> routes);

  // `request` holds the header; its body is read into it only when the route wants one. The
  // request is handed on to the route, so the caller must not use it afterwards. None when the
  // client of a route cancelled when it leaves has left: nothing is to be sent.
  asio::awaitable<std::optional<Response>> handle(Request& request,
                                                  RequestConnection& connection) const;

  // The whole reply to a GET of a fixed route over HTTP/1.1 with keep-alive, serialised once:
  // the bytes handle() and the connection would write for it. Null for any other request.
  const std::string* fixed_reply(const Request& header) const;

 private:
  // dispatch, with whatever it throws turned into a 500 and one log line.
  asio::awaitable<std::optional<Response>> answer(Request& request, std::string_view path,
                                                  RequestConnection& connection) const;
  asio::awaitable<std::optional<Response>> dispatch(Request& request, std::string_view path,
                                                    RequestConnection& connection) const;

  // The one state every handler is given by reference.
  std::shared_ptr<const AppState> state_;
  RequestCounters counters_;
  std::vector<Route> routes_;
  std::vector<std::pair<std::string, std::string>> fixed_replies_;  // path, bytes
};

}  // namespace engine
