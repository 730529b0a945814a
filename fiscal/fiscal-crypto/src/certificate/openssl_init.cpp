#include <mutex>

#include <openssl/err.h>
#include <openssl/provider.h>
#include <openssl/ssl.h>

#include "fiscal_crypto/certificate/pfx.hpp"

namespace fiscal {
namespace {

// Never unloaded: archives opened later in the process still need its algorithms. The handle
// is kept for the life of the process, so the provider stays reachable after the library's own
// clean-up at exit (which curl's initialisation may have registered) instead of reading as lost.
OSSL_PROVIDER* legacy_provider = nullptr;

void load_legacy_provider() {
  legacy_provider = OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
  if (legacy_provider == nullptr) ERR_clear_error();
}

}  // namespace

void library_init_once() {
  static std::once_flag done;
  // No atexit handler: worker threads may still be signing while the process ends.
  std::call_once(done, [] {
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_NO_ATEXIT, nullptr);
  });
}

void legacy_provider_once() {
  static std::once_flag done;
  std::call_once(done, [] {
    library_init_once();
    load_legacy_provider();
  });
}

}  // namespace fiscal
