// Opens one archive the way the SEFAZ client does and prints the outcome: "ok" or the error's
// display text. Run as a child process by the tests that need an environment of its own.
#include <cstdio>

#include "fiscal_crypto/certificate/pfx.hpp"
#include "test_pki/files.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ARCHIVE PASSPHRASE\n", argv[0]);
    return 2;
  }
  const auto archive = fiscal::test::read_bytes(argv[1]);
  const auto normalized = fiscal::normalize_pfx(archive, argv[2]);
  if (!normalized) {
    std::printf("%s\n", normalized.error().display().c_str());
    return 1;
  }
  const auto material = fiscal::load_pfx(normalized->value(), argv[2]);
  std::printf("%s\n", material ? "ok" : material.error().display().c_str());
  return material ? 0 : 1;
}
