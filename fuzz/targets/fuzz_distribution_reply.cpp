// A distribution reply as the endpoint takes it on: SEFAZ's texts read from the reply go into
// the NSU state sent to the backend and into the caller's reply, which stay valid JSON whatever
// bytes SEFAZ wrote.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/distribution_state.hpp"
#include "engine/motor_audit.hpp"
#include "fiscal_sefaz/response_parsers/dist_dfe_response.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const auto answer = fiscal::sefaz::parse_dist_dfe_response(reply);
  if (!answer) return 0;
  const auto state =
      engine::distribution_state_json(engine::distribution_state_body(7, "nfe", *answer));
  FUZZ_CHECK(nlohmann::json::accept(state));
  const auto audit = engine::build_motor_audit(7, answer->xMotivo, answer->cStat, answer->body_xml,
                                               answer->ultNSU.value_or(""));
  FUZZ_CHECK(
      nlohmann::json::accept(audit.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
  return 0;
}
