// The canonical form and the element helpers the signer runs before it, on any text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fiscal_crypto/certificate/c14n.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  (void)fiscal::canonicalize_xml(xml);
  (void)fiscal::element_id(xml, "infEvento");
  if (const auto element = fiscal::extract_element(xml, "infEvento")) {
    const auto inherited = fiscal::inherit_namespace(*element, xml, "infEvento");
    (void)fiscal::canonicalize_xml(fiscal::remove_signature(inherited));
  }
  return 0;
}
