#pragma once

#include <string>
#include <string_view>

#include "fiscal_sefaz/request_builders/helpers/utc_clock.hpp"

namespace fiscal::sefaz {

// A 15-digit batch number: the time at -03:00 as yyyyMMddHHmmss and the last digit of the
// milliseconds since 1970 (0 before 1970). Numbers made in the same second differ only by that
// digit; SEFAZ asks for no more.
std::string new_id_lote(const UtcClock& clock);

// The <envEvento> batch of one signed event.
std::string build_env_evento(std::string_view id_lote, std::string_view signed_evento);

}  // namespace fiscal::sefaz
