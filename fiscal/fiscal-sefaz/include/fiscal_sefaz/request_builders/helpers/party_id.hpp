#pragma once

#include <string>
#include <string_view>

namespace fiscal::sefaz {

// The author element of a request, made of the document's ASCII digits: <CPF> for exactly 11
// digits, <CNPJ> for any other count (none included).
std::string party_id_tag(std::string_view document);

}  // namespace fiscal::sefaz
