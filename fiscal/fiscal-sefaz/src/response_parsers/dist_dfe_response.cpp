/*
 * Reads a distribution reply into its status, reason and NSU positions, keeping the unwrapped body
 * for the caller. A missing cStat is an error; the NSU values may be absent.
 */
#include "fiscal_sefaz/response_parsers/dist_dfe_response.hpp"

#include "fiscal_core/xml_utils.hpp"
#include "fiscal_sefaz/response_parsers/helpers/soap_body.hpp"

namespace fiscal::sefaz {

Result<DistDfeResponse> parse_dist_dfe_response(std::string_view reply) {
  std::string body = soap_body_content(reply);
  auto c_stat = extract_tag(body, "cStat");
  if (!c_stat) return err(FiscalError::xml_parsing("missing <cStat> in DistDFe response"));
  DistDfeResponse response;
  response.cStat = std::move(*c_stat);
  response.xMotivo = extract_tag(body, "xMotivo").value_or("Unknown");
  response.ultNSU = extract_tag(body, "ultNSU");
  response.maxNSU = extract_tag(body, "maxNSU");
  // Moved last, because the extractions above still read body.
  response.body_xml = std::move(body);
  return response;
}

}  // namespace fiscal::sefaz
