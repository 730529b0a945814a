/*
 * Builds HTTP/1.1 responses, which Beast writes as version 11, and cuts the query off a request
 * target.
 */
#include "engine/http_types.hpp"

namespace engine {

Response empty_response(http::status status) {
  Response response{status, 11};
  return response;
}

Response text_response(http::status status, std::string text) {
  Response response{status, 11};
  response.set(http::field::content_type, "text/plain; charset=utf-8");
  response.body() = std::move(text);
  return response;
}

Response json_response(std::string json) {
  Response response{http::status::ok, 11};
  response.set(http::field::content_type, "application/json");
  response.body() = std::move(json);
  return response;
}

// The result may point into `target`, which must outlive it. "/a?x=1" gives "/a" and "?x=1" gives
// "/".
std::string_view request_path(std::string_view target) {
  const std::string_view path = target.substr(0, target.find('?'));
  return path.empty() ? std::string_view("/") : path;
}

}  // namespace engine
