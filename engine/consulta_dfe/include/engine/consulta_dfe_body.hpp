/*
 * Holds one distribution request after decoding; the kind stays raw text here, and the handler
 * normalises it later.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_record.hpp"

namespace engine {

// POST /api/v1/consulta-dfe
struct ConsultaDfeBody {
  std::int32_t company_id = 0;
  std::optional<std::string> distribution_kind;
};

fiscal::Result<ConsultaDfeBody, BodyFault> decode_consulta_dfe_body(std::string_view body);

}  // namespace engine
