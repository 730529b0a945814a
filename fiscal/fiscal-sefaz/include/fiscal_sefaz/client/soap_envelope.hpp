#pragma once

#include <string>
#include <string_view>

#include "fiscal_core/result.hpp"
#include "fiscal_sefaz/client/service_catalogue.hpp"

namespace fiscal::sefaz {

inline constexpr std::string_view kSoap12EnvelopeNamespace =
    "http://www.w3.org/2003/05/soap-envelope";
inline constexpr std::string_view kXmlSchemaNamespace = "http://www.w3.org/2001/XMLSchema";
inline constexpr std::string_view kXmlSchemaInstanceNamespace =
    "http://www.w3.org/2001/XMLSchema-instance";

// SOAP 1.2 envelopes around a request that is already XML, inserted unchanged. The wrapper
// namespace is the layout namespace, "/wsdl/" and the service's WSDL name. The NF-e envelopes
// check the receiving UF against the state-code table (InvalidStateCode); the code itself is
// not written.
Result<std::string> soap_envelope(std::string_view request, std::string_view uf,
                                  const SefazServiceInfo& info);
Result<std::string> soap_envelope_nfe_dist(std::string_view request, std::string_view uf,
                                           const SefazServiceInfo& info);
std::string soap_envelope_cte_dist(std::string_view request, const SefazServiceInfo& info);

}  // namespace fiscal::sefaz
