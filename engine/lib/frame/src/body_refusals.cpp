/*
 * Decides whether a request's media type counts as JSON and builds the refusals for bodies that
 * cannot be used. The checks run on the header alone, while json_body_refusal turns the fault kind
 * found by the JSON reader into a status: 400 for broken syntax, 422 for valid JSON of the wrong
 * shape.
 */
#include "engine/body_refusals.hpp"

#include "fiscal_core/text.hpp"

namespace engine {

bool is_json_content_type(const RequestHeader& header) {
  const auto it = header.find(http::field::content_type);
  if (it == header.end()) return false;
  const std::string_view value = it->value();
  // Parameters and letter case do not matter: "Application/JSON; charset=utf-8" becomes
  // "application/json". Without a semicolon, find gives npos and substr keeps the whole value.
  const std::string media =
      fiscal::ascii_lowercase(fiscal::trim_white_space(value.substr(0, value.find(';'))));
  const auto slash = media.find('/');
  if (slash == std::string::npos || media.substr(0, slash) != "application") return false;
  const std::string_view subtype = std::string_view(media).substr(slash + 1);
  // Structured suffixes such as "problem+json" pass too; the size test refuses a bare "+json" with
  // no name before it.
  return subtype == "json" || (subtype.size() > 5 && subtype.ends_with("+json"));
}

Response unsupported_media_type_refusal() {
  return text_response(http::status::unsupported_media_type,
                       "Expected request with `Content-Type: application/json`");
}

Response body_too_large_refusal() {
  return text_response(http::status::payload_too_large,
                       "Failed to buffer the request body: length limit exceeded");
}

Response body_read_refusal(const std::string& reason) {
  return text_response(http::status::bad_request, "Failed to buffer the request body: " + reason);
}

Response json_body_refusal(const BodyFault& fault) {
  if (fault.kind == BodyFault::Kind::Syntax)
    return text_response(http::status::bad_request,
                         "Failed to parse the request body as JSON: " + fault.description);
  return text_response(
      http::status::unprocessable_entity,
      "Failed to deserialize the JSON body into the target type: " + fault.description);
}

}  // namespace engine
