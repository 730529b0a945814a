/*
 * Builds the TLS trust from the embedded PEM texts on the first call; later calls get that same
 * result, failure included.
 */
#include "fiscal_sefaz/client/sefaz_trust.hpp"

#include "client/trust/icp_brasil_pem.hpp"

namespace fiscal::sefaz {

Result<std::shared_ptr<const http::TlsTrust>> builtin_sefaz_trust() {
  static const Result<std::shared_ptr<const http::TlsTrust>> trust =
      http::TlsTrust::from_pem(detail::kIcpBrasilRootsPem, detail::kIcpBrasilSslIntermediatesPem);
  return trust;
}

}  // namespace fiscal::sefaz
