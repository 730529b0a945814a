#pragma once

#include <cstdint>
#include <string_view>

namespace fiscal::sefaz {

// The descEvento text of an NF-e event type, exactly as SEFAZ expects it (UTF-8); the empty
// text for a code outside the catalogue.
std::string_view desc_evento(std::uint32_t tp_evento);

}  // namespace fiscal::sefaz
