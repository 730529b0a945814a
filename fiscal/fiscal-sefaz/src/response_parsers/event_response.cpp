#include "fiscal_sefaz/response_parsers/event_response.hpp"

#include "fiscal_core/xml_utils.hpp"
#include "fiscal_sefaz/response_parsers/helpers/soap_body.hpp"
#include "fiscal_sefaz/response_parsers/helpers/tag_search.hpp"

namespace fiscal::sefaz {

Result<EventResponse> parse_evento_response(std::string_view reply) {
  const std::string body = soap_body_content(reply);
  // The event's own result sits in retEvento/infEvento; a batch refused as a whole has none,
  // and then the batch's status is the answer.
  const std::string_view scope = find_element_content(body, "infEvento").value_or(body);
  auto c_stat = extract_tag(scope, "cStat");
  if (!c_stat) return err(FiscalError::xml_parsing("missing <cStat> in cancellation response"));
  return EventResponse{std::move(*c_stat), extract_tag(scope, "xMotivo").value_or("Unknown"),
                       extract_tag(scope, "nProt")};
}

}  // namespace fiscal::sefaz
