#pragma once

#include <string>
#include <string_view>

namespace fiscal::sefaz {

// The content of the reply's SOAP Body (any prefix, any attributes), or the whole reply when
// it has no Body, with the "nfe:" and "nfeResultMsg:" tag prefixes removed.
std::string soap_body_content(std::string_view reply);

}  // namespace fiscal::sefaz
