/*
 * Defines the decoded body of a manifestation request, in which only the justification is
 * optional; the handler decides whether the event type requires it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_record.hpp"

namespace engine {

// POST /api/v1/manifestacao
struct ManifestacaoBody {
  std::int32_t company_id = 0;
  std::string access_key;
  std::string tp_evento;
  std::optional<std::string> justification;
  std::uint32_t n_seq_evento = 0;
};

fiscal::Result<ManifestacaoBody, BodyFault> decode_manifestacao_body(std::string_view body);

}  // namespace engine
