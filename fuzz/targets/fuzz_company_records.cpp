// The backend's company list as the SEFAZ endpoints and the Auto NFe cycle read it.
#include <boost/json/parse.hpp>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/company_records.hpp"
#include "fuzz_check.hpp"

namespace {

// Compares a decoder's verdict with Boost's own parser: an accepted body must be a JSON array.
template <class Decoded>
void check(const Decoded& decoded, std::string_view body) {
  if (decoded) {
    boost::system::error_code ec;
    const auto value = boost::json::parse(body, ec);
    // Equal sizes mean that a decoder may not quietly drop or add a row: three elements in, three
    // records out, or a refusal.
    FUZZ_CHECK(!ec && value.is_array() && value.as_array().size() == decoded->size());
  } else {
    FUZZ_CHECK(!decoded.error().description.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  // All three decoders get the same bytes, and each may accept or refuse them on its own.
  check(engine::decode_engine_rows(body), body);
  check(engine::decode_manifestacao_engine_rows(body), body);
  check(engine::decode_auto_monitor_companies(body), body);
  return 0;
}
