// The JSON bodies of the SEFAZ routes. A body the decoder accepts must be JSON at all; a refused
// one must say why.
#include <boost/json/parse.hpp>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/consulta_dfe_body.hpp"
#include "engine/manifestacao_body.hpp"
#include "fuzz_check.hpp"

namespace {

template <class Decoded>
void check(const Decoded& decoded, std::string_view body) {
  if (decoded) {
    boost::system::error_code ec;
    boost::json::parse(body, ec);
    FUZZ_CHECK(!ec);
  } else {
    FUZZ_CHECK(!decoded.error().description.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  check(engine::decode_consulta_dfe_body(body), body);
  check(engine::decode_manifestacao_body(body), body);
  return 0;
}
