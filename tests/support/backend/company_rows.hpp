/*
 * Builds a company row whose certificate archive travels as base64 text beside its passphrase; the
 * branch id follows the company id, so 7 gives "b7".
 */
#pragma once

#include <openssl/evp.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "test_pki/test_pki.hpp"

namespace test_support {

inline std::string base64(const std::vector<unsigned char>& bytes) {
  // Each three bytes, or part of three, take four characters: 4 bytes give 4 * (6 / 3) = 8.
  // `EVP_EncodeBlock` also writes a closing NUL, which lands on the string's own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// A company row of the backend's engine-companies list, carrying one of the test archives.
inline nlohmann::json company_row(int id, const fiscal::test::TestArchive& archive) {
  return {{"companyId", id},
          {"branchId", "b" + std::to_string(id)},
          {"branchName", "Filial"},
          {"cnpj", "23.765.766/0001-62"},
          {"sefazEnvironment", "1"},
          {"pfxBase64", base64(archive.bytes())},
          {"passphrase", archive.passphrase},
          {"uf", "SP"}};
}

}  // namespace test_support
