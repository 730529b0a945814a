#pragma once

#include <string_view>

namespace engine {

// The SEFAZ environment of a company: tpAmb 1 or 2.
enum class SefazEnvironment { Production, Homologation };

constexpr int tp_amb(SefazEnvironment environment) {
  return environment == SefazEnvironment::Production ? 1 : 2;
}

constexpr std::string_view to_text(SefazEnvironment environment) {
  return environment == SefazEnvironment::Production ? "Production" : "Homologation";
}

// "1", "producao" and "production" (trimmed, any ASCII case) are production; everything else,
// the empty text included, is homologation.
SefazEnvironment parse_sefaz_environment(std::string_view text);

}  // namespace engine
