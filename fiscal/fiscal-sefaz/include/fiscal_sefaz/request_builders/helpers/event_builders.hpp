#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fiscal_sefaz/request_builders/helpers/utc_clock.hpp"

namespace fiscal::sefaz {

// One unsigned NF-e <evento> (its infEvento is signed afterwards), dated by the clock at the
// fixed offset -03:00. The detail is written unchanged after descEvento. Without a cOrgao the
// access key's first two characters stand for the state code. Caller texts are escaped.
std::string build_evento(std::string_view access_key, std::uint32_t tp_evento,
                         std::uint32_t n_seq_evento, std::string_view document, int tp_amb,
                         std::string_view detail, std::optional<std::string_view> c_orgao,
                         const UtcClock& clock);

// The recipient's manifestation event for the national environment (cOrgao 91). The type text
// that is not an unsigned 32-bit decimal reads as 0. Only 210220 and 210240 write a non-empty
// justification, escaped; for the other types it is dropped.
std::string build_manifestacao_event(std::string_view access_key, std::string_view tp_evento,
                                     std::optional<std::string_view> justification,
                                     std::uint32_t n_seq_evento, int tp_amb, std::string_view cnpj,
                                     const UtcClock& clock);

}  // namespace fiscal::sefaz
