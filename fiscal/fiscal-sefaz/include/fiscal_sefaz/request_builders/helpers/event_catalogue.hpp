#pragma once

#include <cstdint>
#include <string_view>

namespace fiscal::sefaz {

// The descEvento text of an NF-e event type, exactly as SEFAZ expects it (UTF-8); the empty
// text for a code outside the catalogue.
std::string_view desc_evento(std::uint32_t tp_evento);

// The recipient events that carry a justification, which the caller must give: 210220
// (unknown operation) and 210240 (operation not performed).
bool takes_justification(std::uint32_t tp_evento);

}  // namespace fiscal::sefaz
