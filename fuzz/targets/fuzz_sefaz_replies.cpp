// SEFAZ's replies: the SOAP Body cut, the event-reception and the distribution readers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fiscal_sefaz/response_parsers/dist_dfe_response.hpp"
#include "fiscal_sefaz/response_parsers/event_response.hpp"
#include "fiscal_sefaz/response_parsers/helpers/soap_body.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  (void)fiscal::sefaz::soap_body_content(reply);
  (void)fiscal::sefaz::parse_evento_response(reply);
  (void)fiscal::sefaz::parse_dist_dfe_response(reply);
  return 0;
}
