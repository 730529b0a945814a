#include "fiscal_http/tls_setup.hpp"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "fiscal_http/tls_trust.hpp"

namespace fiscal::http {
namespace {

// Verifies the server's chain with the helpers offered after what the server sent, as
// untrusted certificates: they can fill a gap in the chain but never end it.
int verify_with_chain_helpers(X509_STORE_CTX* context, void* user) {
  const auto* trust = static_cast<const TlsTrust*>(user);
  STACK_OF(X509)* sent = X509_STORE_CTX_get0_untrusted(context);
  STACK_OF(X509)* offered = sent != nullptr ? sk_X509_dup(sent) : sk_X509_new_null();
  if (offered == nullptr) return 0;
  for (const auto& helper : trust->chain_helpers()) sk_X509_push(offered, helper.get());
  X509_STORE_CTX_set0_untrusted(context, offered);
  const int verified = X509_verify_cert(context);
  // The built chain holds references of its own; the borrowed stack goes back as it was.
  X509_STORE_CTX_set0_untrusted(context, sent);
  sk_X509_free(offered);
  return verified;
}

// Presents the identity as curl would present the same archive: certificate, key, their match,
// and the chain as extra certificates (and client CA names), last of the archive's first.
bool present_identity(SSL_CTX* context, const TlsIdentity& identity) {
  if (SSL_CTX_use_certificate(context, identity.certificate.get()) != 1 ||
      SSL_CTX_use_PrivateKey(context, identity.key.get()) != 1 ||
      SSL_CTX_check_private_key(context) != 1)
    return false;
  for (auto member = identity.chain.rbegin(); member != identity.chain.rend(); ++member) {
    if (SSL_CTX_add_client_CA(context, member->get()) != 1) return false;
    X509_up_ref(member->get());
    if (SSL_CTX_add_extra_chain_cert(context, member->get()) != 1) {
      X509_free(member->get());
      return false;
    }
  }
  return true;
}

}  // namespace

// Sets up each TLS context curl makes for the transfer. curl loads no authority itself (its
// built-in locations are among the transfer's trust sources); when the server's first bytes
// arrive it sets its verification flags on the context's store, the shared one, the same flags
// for every transfer.
CURLcode set_up_tls_context(CURL*, void* ssl_ctx, void* user) {
  auto* tls = static_cast<TlsSetup*>(user);
  auto* context = static_cast<SSL_CTX*>(ssl_ctx);
  if (tls->stores == nullptr) return CURLE_SSL_CACERT_BADFILE;
  auto store = tls->stores->store_for(tls->trust);
  if (!store) {
    tls->error = std::move(store).error();
    return CURLE_SSL_CACERT_BADFILE;
  }
  SSL_CTX_set1_cert_store(context, store->get());
  const auto& extra = tls->trust.extra;
  if (extra && !extra->chain_helpers().empty())
    SSL_CTX_set_cert_verify_callback(context, verify_with_chain_helpers,
                                     const_cast<TlsTrust*>(extra.get()));
  if (tls->identity && !present_identity(context, *tls->identity)) {
    tls->error = "could not load the client certificate: " + openssl_error_text();
    return CURLE_SSL_CERTPROBLEM;
  }
  return CURLE_OK;
}

}  // namespace fiscal::http
