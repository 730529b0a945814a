#pragma once

#include <climits>
#include <cstddef>
#include <memory>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace fiscal::detail {

struct BioFree {
  void operator()(BIO* bio) const { BIO_free_all(bio); }
};
struct Pkcs12Free {
  void operator()(PKCS12* archive) const { PKCS12_free(archive); }
};
struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
// Frees the stack and drops the reference it holds on each certificate.
struct CertificateStackFree {
  void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};

using BioPtr = std::unique_ptr<BIO, BioFree>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, Pkcs12Free>;
using DigestContextPtr = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;
using CertificateStackPtr = std::unique_ptr<STACK_OF(X509), CertificateStackFree>;

// OpenSSL takes lengths as int; longer inputs are cut rather than wrapped to a negative length.
inline int openssl_length(std::size_t size) {
  return size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}

}  // namespace fiscal::detail
