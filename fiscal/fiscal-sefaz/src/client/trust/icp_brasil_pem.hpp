#pragma once

#include <string_view>

namespace fiscal::sefaz::detail {

// The certificates of trust/icp-brasil, built into the program when it is configured.
extern const std::string_view kIcpBrasilRootsPem;
extern const std::string_view kIcpBrasilSslIntermediatesPem;

}  // namespace fiscal::sefaz::detail
