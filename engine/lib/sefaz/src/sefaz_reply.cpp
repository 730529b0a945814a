/*
 * Builds JSON replies: indent -1 keeps them on one line, and the replace handler keeps invalid
 * UTF-8 from throwing.
 */
#include "engine/sefaz_reply.hpp"

namespace engine {

Response sefaz_json_reply(const nlohmann::json& body) {
  return json_response(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

nlohmann::json text_or_null(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace engine
