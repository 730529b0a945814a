#pragma once

#include <string_view>

namespace fiscal::sefaz {

// 1 is production; every other value is sent as homologation, never as an invalid tpAmb.
inline std::string_view tp_amb_text(int tp_amb) {
  return tp_amb == 1 ? "1" : "2";
}

}  // namespace fiscal::sefaz
