#pragma once

#include <array>
#include <span>
#include <string_view>

namespace fiscal::sefaz {

using IdentityDigest = std::array<unsigned char, 32>;

// What names a company's identity wherever it is kept (opened identities, kept connections):
// SHA-256 of the archive's length, the archive and the passphrase. The length keeps the two
// apart, so no other split of the same bytes gives the same digest.
IdentityDigest identity_digest(std::span<const unsigned char> archive, std::string_view passphrase);

// Compares in constant time.
bool same_digest(const IdentityDigest& a, const IdentityDigest& b);

}  // namespace fiscal::sefaz
