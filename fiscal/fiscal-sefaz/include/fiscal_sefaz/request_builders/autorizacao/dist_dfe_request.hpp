#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fiscal_core/result.hpp"

namespace fiscal::sefaz {

// <distDFeInt> for the NF-e (version 1.01) and CT-e (version 1.00) distribution services.
// The query: an access key of exactly 44 ASCII digits asks for that document, any other key
// text for the NSU of that text; else a last NSU that begins with "0" asks for what follows it,
// any other NSU text for that one NSU; with neither, the distribution from NSU zero.
// A UF without a state code fails with InvalidStateCode and builds nothing.
Result<std::string> build_dist_dfe_nfe(std::string_view uf, std::string_view document,
                                       std::optional<std::string_view> last_nsu,
                                       std::optional<std::string_view> access_key, int tp_amb);
Result<std::string> build_dist_dfe_cte(std::string_view uf, std::string_view document,
                                       std::optional<std::string_view> last_nsu,
                                       std::optional<std::string_view> access_key, int tp_amb);

}  // namespace fiscal::sefaz
