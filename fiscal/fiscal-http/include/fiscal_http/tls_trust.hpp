#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "fiscal_core/result.hpp"
#include "fiscal_crypto/certificate/pfx.hpp"

namespace fiscal::http {

// Certificates a client trusts beyond the system store. Anchors may end a server's chain;
// chain helpers only stand in for intermediates a server left out of what it sent, and never
// end a chain themselves, so adding one widens nothing.
class TlsTrust {
 public:
  // Every certificate of both PEM texts; a text holding none is no fault.
  static Result<std::shared_ptr<const TlsTrust>> from_pem(std::string_view anchors_pem,
                                                          std::string_view helpers_pem);

  TlsTrust(std::vector<CertificateHandle> anchors, std::vector<CertificateHandle> helpers);

  const std::vector<CertificateHandle>& anchors() const { return anchors_; }
  const std::vector<CertificateHandle>& chain_helpers() const { return helpers_; }

 private:
  std::vector<CertificateHandle> anchors_;
  std::vector<CertificateHandle> helpers_;
};

// The certificates of a PEM text, in order.
Result<std::vector<CertificateHandle>> read_pem_certificates(std::string_view pem);

}  // namespace fiscal::http
