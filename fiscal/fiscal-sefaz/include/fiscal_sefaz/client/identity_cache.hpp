#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "fiscal_sefaz/client/identity_digest.hpp"
#include "fiscal_sefaz/client/sefaz_client.hpp"

namespace fiscal::sefaz {

struct IdentityCacheLimits {
  std::size_t capacity = 64;
  std::chrono::steady_clock::duration lifetime = std::chrono::minutes(10);  // from opening
};

// Companies' opened identities, kept for a bounded time so that a company's requests do not
// open its archive each time. An identity is found by a digest of the archive bytes and the
// passphrase together, never by who asks: a changed certificate or passphrase is a new key and
// is opened at once, and a wrong passphrase never meets an identity opened with the right one.
// Failures are not kept. A dropped identity is wiped once the last request using it ends.
// Safe to call from any thread; the archive is opened outside the lock.
class SefazIdentityCache {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Limits = IdentityCacheLimits;

  explicit SefazIdentityCache(Limits limits = {}, Clock clock = std::chrono::steady_clock::now);

  // The identity opened from these bytes lately, or null. Cheap: a digest and a lookup.
  std::shared_ptr<const SefazIdentity> find(std::span<const unsigned char> archive,
                                            std::string_view passphrase);
  // The identity kept for these bytes, else the archive opened now (and kept).
  Result<std::shared_ptr<const SefazIdentity>> open(std::span<const unsigned char> archive,
                                                    std::string_view passphrase);

  std::size_t size() const;

 private:
  using Digest = IdentityDigest;
  struct Entry {
    Digest digest;
    std::chrono::steady_clock::time_point opened_at;
    std::shared_ptr<const SefazIdentity> identity;
  };

  void drop_expired(std::chrono::steady_clock::time_point now);
  std::shared_ptr<const SefazIdentity> find(const Digest& digest);

  Limits limits_;
  Clock clock_;
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;  // oldest first
};

}  // namespace fiscal::sefaz
