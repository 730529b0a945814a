/*
 * Trims and lowercases before comparing, so " PRODUCAO " is production, while an accented
 * "produção" matches nothing and falls to homologation.
 */
#include "engine/sefaz_environment.hpp"

#include "fiscal_core/text.hpp"

namespace engine {

SefazEnvironment parse_sefaz_environment(std::string_view text) {
  const std::string value = fiscal::ascii_lowercase(fiscal::trim_white_space(text));
  if (value == "1" || value == "producao" || value == "production")
    return SefazEnvironment::Production;
  return SefazEnvironment::Homologation;
}

}  // namespace engine
