#include "fiscal_sefaz/response_parsers/helpers/soap_body.hpp"

#include "fiscal_sefaz/response_parsers/helpers/tag_search.hpp"

namespace fiscal::sefaz {

std::string soap_body_content(std::string_view reply) {
  std::string_view content = reply;
  if (const auto start = find_start_tag(reply, "Body")) {
    const std::string_view rest = reply.substr(*start);
    if (const auto end = find_end_tag(rest, "Body")) content = rest.substr(0, *end);
  }
  // SEFAZ hosts differ in whether they prefix the layout's tags; the readers want them bare.
  return strip_tag_prefix(strip_tag_prefix(content, "nfe:"), "nfeResultMsg:");
}

}  // namespace fiscal::sefaz
