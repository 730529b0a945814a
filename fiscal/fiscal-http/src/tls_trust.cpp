/*
 * Turns PEM text into owned X.509 certificates and groups them into one immutable trust set:
 * anchors, which become authorities in a certificate store, and helpers, which can only fill gaps
 * in a server's chain. A fault in either text yields an error and no set.
 */
#include "fiscal_http/tls_trust.hpp"

#include <openssl/err.h>
#include <openssl/pem.h>

namespace fiscal::http {

Result<std::vector<CertificateHandle>> read_pem_certificates(std::string_view pem) {
  std::vector<CertificateHandle> certificates;
  const std::unique_ptr<BIO, decltype(&BIO_free)> input(
      BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  if (!input) return err(FiscalError::certificate(openssl_error_text()));
  // An error left on this thread's queue by an earlier OpenSSL call would otherwise pass for a
  // parse fault after the loop.
  ERR_clear_error();
  while (X509* certificate = PEM_read_bio_X509(input.get(), nullptr, nullptr, nullptr))
    certificates.emplace_back(certificate);
  // The reader ends with "no start line" at the end of the text; anything else is a fault.
  const unsigned long last = ERR_peek_last_error();
  if (last != 0 && ERR_GET_REASON(last) != PEM_R_NO_START_LINE)
    return err(FiscalError::certificate(openssl_error_text()));
  // Drops the expected end-of-text error so that later OpenSSL calls do not report it.
  ERR_clear_error();
  return certificates;
}

Result<std::shared_ptr<const TlsTrust>> TlsTrust::from_pem(std::string_view anchors_pem,
                                                           std::string_view helpers_pem) {
  auto anchors = read_pem_certificates(anchors_pem);
  if (!anchors) return err(std::move(anchors).error());
  auto helpers = read_pem_certificates(helpers_pem);
  if (!helpers) return err(std::move(helpers).error());
  return std::make_shared<const TlsTrust>(std::move(*anchors), std::move(*helpers));
}

TlsTrust::TlsTrust(std::vector<CertificateHandle> anchors, std::vector<CertificateHandle> helpers)
    : anchors_(std::move(anchors)), helpers_(std::move(helpers)) {}

}  // namespace fiscal::http
