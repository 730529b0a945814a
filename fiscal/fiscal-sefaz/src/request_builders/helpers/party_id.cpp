/*
 * Keeps the ASCII digits of a document and tags them as CPF when eleven remain, otherwise as CNPJ.
 */
#include "fiscal_sefaz/request_builders/helpers/party_id.hpp"

#include "fiscal_core/text.hpp"

namespace fiscal::sefaz {

std::string party_id_tag(std::string_view document) {
  const std::string digits = keep_ascii_digits(document);
  if (digits.size() == 11) return "<CPF>" + digits + "</CPF>";
  return "<CNPJ>" + digits + "</CNPJ>";
}

}  // namespace fiscal::sefaz
