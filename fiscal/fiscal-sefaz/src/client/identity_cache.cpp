#include "fiscal_sefaz/client/identity_cache.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>

namespace fiscal::sefaz {
namespace {

// SHA-256 of the archive's length, the archive and the passphrase: the length keeps the two
// apart, so no other split of the same bytes gives the same key.
std::array<unsigned char, 32> identity_digest(std::span<const unsigned char> archive,
                                              std::string_view passphrase) {
  std::array<unsigned char, 32> digest{};
  unsigned char length[8];
  auto size = static_cast<std::uint64_t>(archive.size());
  for (int i = 7; i >= 0; --i, size >>= 8) length[i] = static_cast<unsigned char>(size & 0xff);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
  EVP_DigestUpdate(context, length, sizeof length);
  EVP_DigestUpdate(context, archive.data(), archive.size());
  EVP_DigestUpdate(context, passphrase.data(), passphrase.size());
  EVP_DigestFinal_ex(context, digest.data(), nullptr);
  EVP_MD_CTX_free(context);
  return digest;
}

}  // namespace

SefazIdentityCache::SefazIdentityCache(Limits limits, Clock clock)
    : limits_(limits), clock_(std::move(clock)) {}

void SefazIdentityCache::drop_expired(std::chrono::steady_clock::time_point now) {
  std::erase_if(entries_,
                [&](const Entry& entry) { return now - entry.opened_at >= limits_.lifetime; });
}

Result<std::shared_ptr<const SefazIdentity>> SefazIdentityCache::open(
    std::span<const unsigned char> archive, std::string_view passphrase) {
  const Digest digest = identity_digest(archive, passphrase);
  const auto same = [&](const Entry& entry) {
    return CRYPTO_memcmp(entry.digest.data(), digest.data(), digest.size()) == 0;
  };
  {
    std::lock_guard lock(mutex_);
    drop_expired(clock_());
    const auto found = std::find_if(entries_.begin(), entries_.end(), same);
    if (found != entries_.end()) return found->identity;
  }

  auto opened = open_sefaz_identity(archive, passphrase);
  if (!opened) return err(std::move(opened).error());
  std::shared_ptr<const SefazIdentity> identity = std::move(*opened);

  std::lock_guard lock(mutex_);
  const auto now = clock_();
  drop_expired(now);
  // Another request may have opened the same archive meanwhile; the newer one replaces it.
  std::erase_if(entries_, same);
  if (limits_.capacity == 0) return identity;
  if (entries_.size() >= limits_.capacity) entries_.erase(entries_.begin());
  entries_.push_back(Entry{digest, now, identity});
  return identity;
}

std::size_t SefazIdentityCache::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace fiscal::sefaz
