/*
 * Keeps opened identities in a vector guarded by one mutex and searched by digest. A miss in open
 * releases the lock while the archive is opened and takes it again to store the result, so two
 * callers may open the same archive at once. Expiry runs inside find and open, not on a timer, so
 * size can count entries already past their lifetime.
 */
#include "fiscal_sefaz/client/identity_cache.hpp"

#include <algorithm>

#include "fiscal_sefaz/client/identity_digest.hpp"

namespace fiscal::sefaz {

SefazIdentityCache::SefazIdentityCache(Limits limits, Clock clock)
    : limits_(limits), clock_(std::move(clock)) {}

// The caller must hold the mutex. An entry is dropped at exactly its lifetime: with 10 minutes, it
// is served at 9:59 and gone at 10:00.
void SefazIdentityCache::drop_expired(std::chrono::steady_clock::time_point now) {
  std::erase_if(entries_,
                [&](const Entry& entry) { return now - entry.opened_at >= limits_.lifetime; });
}

std::shared_ptr<const SefazIdentity> SefazIdentityCache::find(const Digest& digest) {
  std::lock_guard lock(mutex_);
  drop_expired(clock_());
  for (const Entry& entry : entries_)
    if (same_digest(entry.digest, digest)) return entry.identity;
  return nullptr;
}

std::shared_ptr<const SefazIdentity> SefazIdentityCache::find(
    std::span<const unsigned char> archive, std::string_view passphrase) {
  return find(identity_digest(archive, passphrase));
}

Result<std::shared_ptr<const SefazIdentity>> SefazIdentityCache::open(
    std::span<const unsigned char> archive, std::string_view passphrase) {
  const Digest digest = identity_digest(archive, passphrase);
  if (auto kept = find(digest)) return kept;

  auto opened = open_sefaz_identity(archive, passphrase);
  if (!opened) return err(std::move(opened).error());
  std::shared_ptr<const SefazIdentity> identity = std::move(*opened);

  std::lock_guard lock(mutex_);
  const auto now = clock_();
  drop_expired(now);
  // Another request may have opened the same archive meanwhile; the newer one replaces it.
  std::erase_if(entries_, [&](const Entry& entry) { return same_digest(entry.digest, digest); });
  if (limits_.capacity == 0) return identity;
  // Entries are appended as they are opened, so the front is the oldest, however recently it was
  // used. With capacity 64, the 65th identity pushes out the first.
  if (entries_.size() >= limits_.capacity) entries_.erase(entries_.begin());
  entries_.push_back(Entry{digest, now, identity});
  return identity;
}

std::size_t SefazIdentityCache::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace fiscal::sefaz
