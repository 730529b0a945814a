// The listen-address parser: an accepted address reads back the same from its standard form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/listen_address.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto endpoint = engine::parse_socket_address(text);
  if (!endpoint) return 0;
  const auto again = engine::parse_socket_address(engine::format_socket_address(*endpoint));
  FUZZ_CHECK(again && *again == *endpoint);
  return 0;
}
