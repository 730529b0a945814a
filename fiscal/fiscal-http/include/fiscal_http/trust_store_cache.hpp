#pragma once

#include <openssl/x509.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fiscal_core/result.hpp"
#include "fiscal_http/tls_trust.hpp"

namespace fiscal::http {

// Where the authorities a transfer trusts come from: the system's bundle file and hashed
// directory (curl's built-in locations), an extra PEM file, and anchors held in memory.
struct TrustSources {
  std::optional<std::string> system_file;
  std::optional<std::string> system_directory;
  std::optional<std::string> extra_file;
  std::shared_ptr<const TlsTrust> extra;
};

struct X509StoreFree {
  void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
using X509StorePtr = std::unique_ptr<X509_STORE, X509StoreFree>;

// Certificate stores built once per set of trusted authorities and shared by the TLS contexts
// that trust that set: parsing the system bundle costs far more than the handshake it serves.
// Each lookup looks at the files anew: a store is keyed by what they are now (device, inode,
// size, modification and change times) and by the in-memory anchors, so a changed file gets a
// store of its own at the next connection. A file changed in the last
// moments, or while it was read, is read for each connection until it settles. The few most
// recently used stores are kept.
class TrustStoreCache {
 public:
  // A reference to the store for these sources; the text says which file could not be read or
  // held no certificate.
  Result<X509StorePtr, std::string> store_for(const TrustSources& sources);

  // What tells these sources apart as their files are now, as the stores are keyed; none when
  // a file cannot be looked at.
  static std::optional<std::string> key_for(const TrustSources& sources);

  // How many stores were built so far; a lookup that reuses one builds none.
  std::size_t stores_built() const;

 private:
  struct Entry {
    std::string key;
    // Held so that its address, part of the key, names no other set while the entry lives.
    std::shared_ptr<const TlsTrust> extra;
    X509StorePtr store;
  };

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;  // most recently used last
  std::size_t built_ = 0;
};

}  // namespace fiscal::http
