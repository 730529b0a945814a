#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "test_pki/files.hpp"

namespace fiscal::test {

// A certificate and its unencrypted PEM key.
struct CertifiedKey {
  std::filesystem::path certificate;
  std::filesystem::path key;
};

// A PKCS#12 archive on disk with the passphrase that opens it.
struct TestArchive {
  std::filesystem::path file;
  std::string passphrase;

  std::vector<unsigned char> bytes() const { return read_bytes(file); }
};

// A small PKI made with the openssl CLI: a root CA, an intermediate CA, a TLS server certificate
// for 127.0.0.1 and localhost (issued by the root), and a company A1 certificate (issued by the
// intermediate), with a second company's beside it, packed into archives of every shape the engine
// meets. RSA-2048 throughout; keys are unencrypted PEM files. Throws std::runtime_error, with the
// tool's output, when a step fails.
struct TestPki {
  explicit TestPki(const std::filesystem::path& folder);

  // Made on first use, once per test process, in a temporary folder removed at exit.
  static const TestPki& shared();

  std::filesystem::path folder;
  CertifiedKey ca;
  CertifiedKey intermediate;
  CertifiedKey server;         // 127.0.0.1 and localhost, issued by the root
  CertifiedKey company;        // the A1 certificate, issued by the intermediate
  CertifiedKey other_company;  // another company's A1 certificate, from the same intermediate
  // Root and intermediate in one PEM file: what a server needs to verify the company.
  std::filesystem::path client_ca_bundle;

  std::string company_passphrase;     // of the archives below, except the last two
  TestArchive modern;                 // the CLI's defaults: AES-256-CBC, SHA-256 MAC
  TestArchive legacy;                 // -legacy: RC2-40-CBC certificates, SHA-1 MAC
  TestArchive with_chain;             // company, then intermediate and root as extras
  TestArchive without_key;            // the company certificate alone
  TestArchive without_certificate;    // the company key alone
  TestArchive empty_passphrase;       // modern, passphrase ""
  TestArchive non_ascii_passphrase;   // modern, a UTF-8 passphrase with multi-byte letters
  TestArchive other_company_archive;  // modern, of the other company's certificate
};

}  // namespace fiscal::test
