#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fiscal_core/result.hpp"

namespace fiscal::sefaz {

// What the engine reads from a DF-e distribution reply; texts as SEFAZ wrote them.
struct DistDfeResponse {
  std::string cStat;
  std::string xMotivo;   // "Unknown" when the reply has none
  std::string body_xml;  // the Body content, documents (docZip) untouched
  std::optional<std::string> ultNSU;
  std::optional<std::string> maxNSU;

  friend bool operator==(const DistDfeResponse&, const DistDfeResponse&) = default;
};

// A reply without cStat fails with XmlParsing.
Result<DistDfeResponse> parse_dist_dfe_response(std::string_view reply);

}  // namespace fiscal::sefaz
