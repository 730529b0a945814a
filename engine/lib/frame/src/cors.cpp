/*
 * Opens responses to pages of every origin and answers a preflight with an empty 200 that names
 * the allowed methods. Because `set` replaces, a Vary already on the response is overwritten.
 */
#include "engine/cors.hpp"

namespace engine {

void add_cors_headers(Response& response) {
  response.set(http::field::access_control_allow_origin, "*");
  response.set(http::field::vary,
               "Origin, Access-Control-Request-Method, Access-Control-Request-Headers");
}

Response cors_preflight_response() {
  Response response = empty_response(http::status::ok);
  add_cors_headers(response);
  response.set(http::field::access_control_allow_methods, "GET, POST, DELETE, OPTIONS");
  response.set(http::field::access_control_allow_headers, "*");
  return response;
}

}  // namespace engine
