/*
 * Checks how PKCS#12 archives are opened and rewritten, with the openssl CLI as an independent
 * reader of the result. Archives come from the shared TestPki; most tests pass one through
 * normalize_pfx, then either load it with load_pfx or write it to a temporary directory for the
 * CLI to inspect. Failures are compared by the start of their message, because the OpenSSL detail
 * that follows can vary. The case without a legacy provider runs in a child process, and the last
 * test works directly on OpenSSL's error queue.
 */
#include "fiscal_crypto/certificate/pfx.hpp"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <regex>

#include "test_pki/command.hpp"
#include "test_pki/test_pki.hpp"

namespace fiscal {
namespace {

using test::quoted_path;
using test::run_command;
using test::shell_quote;
using test::TempDir;
using test::TestArchive;
using test::TestPki;

// This and kLegacy are only the fixed start of a message; the text from OpenSSL follows, so tests
// match them as prefixes.
const std::string kWrongPassword = "Certificate error: Failed to parse PFX (wrong password?): ";
const std::string kLegacy =
    "Certificate error: Legacy PFX (RC2-40-CBC) detected but OpenSSL legacy provider could not "
    "handle it. Ensure OpenSSL 3.x with legacy provider support is available. Error: ";

// Subject lines of the certificates in an archive, in the order of its bags.
std::vector<std::string> certificate_subjects(const std::filesystem::path& archive,
                                              const std::string& passphrase) {
  // Runs without -legacy, so it suits only archives that the default algorithms can open. The
  // passphrase is quoted together with its pass: prefix, which keeps spaces and special characters
  // in one shell argument.
  const auto info = run_command("openssl pkcs12 -info -nokeys -in " + quoted_path(archive) +
                                " -passin " + shell_quote("pass:" + passphrase));
  EXPECT_EQ(info.exit_code, 0) << info.output;
  std::vector<std::string> subjects;
  // The capture stops at the line end, so each match yields one whole subject and the issuer lines
  // are passed over.
  const std::regex subject("subject=([^\n]*)");
  for (auto it = std::sregex_iterator(info.output.begin(), info.output.end(), subject);
       it != std::sregex_iterator(); ++it)
    subjects.push_back((*it)[1]);
  return subjects;
}

// Borrows the certificate and does not free it. X509_NAME_oneline ends its text with a NUL and
// cuts it to fit the buffer, which is ample for the substring searches made here.
std::string subject_of(X509* certificate) {
  char line[512];
  X509_NAME_oneline(X509_get_subject_name(certificate), line, sizeof line);
  return line;
}

class PfxTest : public ::testing::Test {
 protected:
  const TestPki& pki = TestPki::shared();
  TempDir dir;

  // Returns the path even when normalising fails, but writes the file only on success; the failed
  // expectation is already recorded by then. The prefix is added to the name of the given file, so
  // normalising a normalised archive yields normalized-normalized-... and does not overwrite the
  // first result.
  std::filesystem::path write_normalized(const TestArchive& archive) {
    const auto normalized = normalize_pfx(archive.bytes(), archive.passphrase);
    EXPECT_TRUE(normalized) << normalized.error().display();
    const auto file = dir / ("normalized-" + archive.file.filename().string());
    if (normalized) test::write_bytes(file, normalized->value());
    return file;
  }
};

TEST_F(PfxTest, EveryGoodArchiveOpensAsTheCompanyKeyAndCertificate) {
  const std::string key_pem = test::read_text(pki.company.key);
  const std::string certificate_pem = test::read_text(pki.company.certificate);
  for (const TestArchive* archive : {&pki.modern, &pki.legacy, &pki.with_chain,
                                     &pki.empty_passphrase, &pki.non_ascii_passphrase}) {
    SCOPED_TRACE(archive->file.filename());
    const auto bytes = archive->bytes();
    // The SEFAZ client's order: normalise, then load the normalised archive.
    const auto normalized = normalize_pfx(bytes, archive->passphrase);
    ASSERT_TRUE(normalized) << normalized.error().display();
    const auto material = load_pfx(normalized->value(), archive->passphrase);
    ASSERT_TRUE(material) << material.error().display();
    // The whole PEM text is compared, so the key must be written in the same PEM format and line
    // layout as the key file, not merely be an equal key.
    EXPECT_EQ(material->private_key_pem.view(), key_pem);
    EXPECT_EQ(material->certificate_pem, certificate_pem);
    // The material keeps the exact bytes it was loaded from: here the normalised archive, and
    // below, when loading directly, the original.
    EXPECT_EQ(material->pfx_bytes.value(), normalized->value());
    EXPECT_EQ(material->passphrase.view(), archive->passphrase);

    // Loading the original directly gives the same key and certificate.
    const auto direct = load_pfx(bytes, archive->passphrase);
    ASSERT_TRUE(direct) << direct.error().display();
    EXPECT_EQ(direct->private_key_pem, material->private_key_pem);
    EXPECT_EQ(direct->pfx_bytes.value(), bytes);
  }
}

// Guards the fixture itself. If the legacy archive could be opened with default algorithms, the
// other legacy tests would pass without exercising the legacy path.
TEST_F(PfxTest, LegacyArchiveReallyNeedsTheLegacyAlgorithms) {
  const std::string open = "openssl pkcs12 -info -nokeys -noout -in " +
                           quoted_path(pki.legacy.file) + " -passin " +
                           shell_quote("pass:" + pki.legacy.passphrase);
  const auto without_legacy = run_command(open);
  EXPECT_NE(without_legacy.exit_code, 0) << without_legacy.output;
  EXPECT_NE(without_legacy.output.find("RC2"), std::string::npos) << without_legacy.output;
  const auto with_legacy = run_command(open + " -legacy");
  EXPECT_EQ(with_legacy.exit_code, 0) << with_legacy.output;
  EXPECT_NE(with_legacy.output.find("pbeWithSHA1And40BitRC2-CBC"), std::string::npos)
      << with_legacy.output;
}

TEST_F(PfxTest, NormalizedArchiveUsesCurrentProtectionAndEmptyFriendlyNames) {
  // The modern archive is included because normalising rewrites every archive with the same
  // settings, whatever protection it had before.
  for (const TestArchive* archive : {&pki.legacy, &pki.modern}) {
    SCOPED_TRACE(archive->file.filename());
    const auto normalized = write_normalized(*archive);
    const auto info = run_command("openssl pkcs12 -info -nodes -in " + quoted_path(normalized) +
                                  " -passin " + shell_quote("pass:" + archive->passphrase));
    ASSERT_EQ(info.exit_code, 0) << info.output;
    const std::string& out = info.output;
    EXPECT_NE(out.find("MAC: sha256, Iteration 2048"), std::string::npos) << out;
    EXPECT_NE(out.find("PKCS7 Encrypted data: PBES2, PBKDF2, AES-256-CBC, Iteration 2048, PRF "
                       "hmacWithSHA256"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Shrouded Keybag: PBES2, PBKDF2, AES-256-CBC, Iteration 2048, PRF "
                       "hmacWithSHA256"),
              std::string::npos)
        << out;
    // Two bags (key and certificate), both with a friendly name that is present and empty.
    const std::regex empty_name("friendlyName: *\n");
    // The distance between the iterators is the number of matches. One bag without a friendly
    // name, or with text in it, would bring the count below two.
    EXPECT_EQ(std::distance(std::sregex_iterator(out.begin(), out.end(), empty_name),
                            std::sregex_iterator()),
              2)
        << out;
    EXPECT_EQ(out.find("RC2"), std::string::npos) << out;
  }
}

TEST_F(PfxTest, ChainKeepsItsOrderThroughNormalisation) {
  const auto original = certificate_subjects(pki.with_chain.file, pki.with_chain.passphrase);
  // Three subjects are the company certificate, the intermediate and the root. Checking the count
  // first keeps the comparisons below from passing on two empty lists.
  ASSERT_EQ(original.size(), 3u);
  const auto once = write_normalized(pki.with_chain);
  EXPECT_EQ(certificate_subjects(once, pki.with_chain.passphrase), original);
  // The second pass shows that normalised output is valid input again and that repeating the step
  // does not reorder the bags.
  const auto twice = write_normalized({once, pki.with_chain.passphrase});
  EXPECT_EQ(certificate_subjects(twice, pki.with_chain.passphrase), original);

  const auto parsed = parse_pfx_der(pki.with_chain.bytes(), pki.with_chain.passphrase);
  ASSERT_TRUE(parsed) << parsed.error().display();
  // The certificate that belongs to the key is held apart in certificate, so only two of the three
  // remain in chain, issuer before root.
  ASSERT_EQ(parsed->chain.size(), 2u);
  EXPECT_NE(subject_of(parsed->certificate.get()).find("EMPRESA TESTE"), std::string::npos);
  EXPECT_NE(subject_of(parsed->chain[0].get()).find("Intermediate"), std::string::npos);
  EXPECT_NE(subject_of(parsed->chain[1].get()).find("Root"), std::string::npos);
}

// PKCS#12 derives its keys from the passphrase converted to two-byte characters, so a non-ASCII
// passphrase opens only if writer and reader convert it alike. An empty passphrase must stay empty
// and still match the MAC.
TEST_F(PfxTest, NormalizedArchiveOpensWithTheSamePassphraseInTheCli) {
  for (const TestArchive* archive : {&pki.empty_passphrase, &pki.non_ascii_passphrase}) {
    SCOPED_TRACE(archive->file.filename());
    const auto normalized = write_normalized(*archive);
    const auto opened =
        run_command("openssl pkcs12 -info -nodes -noout -in " + quoted_path(normalized) +
                    " -passin " + shell_quote("pass:" + archive->passphrase));
    EXPECT_EQ(opened.exit_code, 0) << opened.output;
  }
}

TEST_F(PfxTest, BytesAfterACompleteArchiveAreIgnored) {
  auto bytes = pki.modern.bytes();
  // The outer DER sequence states its own length, so parsing ends before these five bytes. They
  // still appear in pfx_bytes, which is the input as given and not the parsed part.
  bytes.insert(bytes.end(), {0x00, 0xFF, 0x30, 0x82, 'x'});
  const auto material = load_pfx(bytes, pki.modern.passphrase);
  ASSERT_TRUE(material) << material.error().display();
  EXPECT_EQ(material->pfx_bytes.value(), bytes);
}

TEST_F(PfxTest, BrokenArchivesFailWithTheirOwnMessage) {
  const auto modern = pki.modern.bytes();
  std::vector<unsigned char> random(512);
  // A fixed formula gives the same bytes on every run: 13, then 151, and so on. The first byte is
  // not 0x30, the tag that opens a DER sequence, so parsing fails at once.
  for (std::size_t i = 0; i < random.size(); ++i)
    random[i] = static_cast<unsigned char>((i * 7919u + 13u) % 251u);
  // Each row differs in where it fails: decoding the archive, checking the passphrase, or finding
  // a key and a certificate inside. The NUL row passes the length 13 explicitly, since building
  // the string from a plain literal would stop after the seven letters before the NUL.
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    std::string passphrase;
    std::string expected_prefix;
  } cases[] = {
      {"random bytes", random, "x", "Certificate error: Invalid PFX data: error:"},
      {"empty input", {}, "x", "Certificate error: Invalid PFX data: error:"},
      {"cut short", std::vector<unsigned char>(modern.begin(), modern.begin() + 200),
       pki.modern.passphrase, "Certificate error: Invalid PFX data: error:"},
      {"without key", pki.without_key.bytes(), pki.without_key.passphrase,
       "Certificate error: PFX does not contain a private key"},
      {"without certificate", pki.without_certificate.bytes(), pki.without_certificate.passphrase,
       "Certificate error: PFX does not contain a certificate"},
      {"modern, wrong passphrase", modern, "senha-errada", kWrongPassword},
      {"legacy, wrong passphrase", pki.legacy.bytes(), "senha-errada", kWrongPassword},
      {"empty passphrase expected", pki.empty_passphrase.bytes(), "x", kWrongPassword},
      {"passphrase given as empty", modern, "", kWrongPassword},
      {"passphrase with NUL", modern, std::string("tolvara\0teste", 13),
       "Certificate error: PFX passphrase contains a NUL character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto loaded = load_pfx(c.bytes, c.passphrase);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().kind(), FiscalErrorKind::Certificate);
    // Searching backwards from position 0 can match only at position 0, so this is a test for a
    // prefix.
    EXPECT_EQ(loaded.error().display().rfind(c.expected_prefix, 0), 0u) << loaded.error().display();
    // An empty string is found in every text, so a byte that no message should hold stands in for
    // it. Choose passphrases that are not part of a message: x would be found in the "3.x" of
    // kLegacy.
    EXPECT_EQ(loaded.error().display().find(c.passphrase.empty() ? "\x01" : c.passphrase),
              std::string::npos)
        << "the passphrase must never appear in a message";
  }
}

// The underlying OpenSSL reason must survive in the error text, since the fixed prefix only
// suspects a wrong password.
TEST_F(PfxTest, WrongPassphraseNamesTheMacFailure) {
  const auto loaded = normalize_pfx(pki.legacy.bytes(), "senha-errada");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().text().find("mac verify failure"), std::string::npos)
      << loaded.error().display();
}

// The legacy provider is loaded once per process, so its absence needs a process of its own.
TEST_F(PfxTest, WithoutTheLegacyProviderALegacyArchiveGivesTheLegacyMessage) {
  // OpenSSL looks for loadable providers in OPENSSL_MODULES, so an empty directory makes the
  // legacy provider impossible to load.
  const auto empty_modules = dir / "no-modules";
  std::filesystem::create_directory(empty_modules);
  // Setting the variable through env limits it to the child and leaves this process and its loaded
  // providers alone.
  const auto probe = [&](const TestArchive& archive, const std::string& passphrase) {
    return run_command("env OPENSSL_MODULES=" + quoted_path(empty_modules) + " " +
                       quoted_path(FISCAL_CRYPTO_PFX_PROBE) + " " + quoted_path(archive.file) +
                       " " + shell_quote(passphrase));
  };
  const auto legacy = probe(pki.legacy, pki.legacy.passphrase);
  EXPECT_EQ(legacy.exit_code, 1);
  EXPECT_EQ(legacy.output.rfind(kLegacy, 0), 0u) << legacy.output;
  EXPECT_NE(legacy.output.find("unsupported"), std::string::npos) << legacy.output;

  // Even without the legacy algorithms a wrong passphrase is reported as such, because the MAC is
  // checked before the RC2 bags need decrypting.
  const auto wrong = probe(pki.legacy, "senha-errada");
  EXPECT_EQ(wrong.output.rfind(kWrongPassword, 0), 0u) << wrong.output;
  // The control case: the empty module directory does not stop an archive with current algorithms
  // from opening.
  const auto modern = probe(pki.modern, pki.modern.passphrase);
  EXPECT_EQ(modern.output, "ok\n");
}

// The error queue belongs to the thread and must be empty at the start, because an older entry
// would come first in the text and break the full match.
TEST(OpensslErrorText, JoinsTheQueueOldestFirstAndEmptiesIt) {
  ERR_raise_data(ERR_LIB_PKCS12, PKCS12_R_MAC_VERIFY_FAILURE, "first %d", 1);
  ERR_raise(ERR_LIB_X509, X509_R_CERT_ALREADY_IN_HASH_TABLE);
  const std::string text = openssl_error_text();
  // An entry holds code, library, function, reason, file, line and data, parted by colons. The
  // first ends in its formatted data, "first 1"; the second has none and so ends in a colon.
  const std::regex entry(
      "error:[0-9A-F]{8}:PKCS12 routines:[^:]+:mac verify failure:[^:]*:[0-9]+:first 1, "
      "error:[0-9A-F]{8}:x509 certificate routines:[^:]+:cert already in hash table:[^:]*:[0-9]+:");
  EXPECT_TRUE(std::regex_match(text, entry)) << text;
  // Reading the text drains the queue, so a second call has only the fallback to return. A caller
  // that needs the text twice must keep it.
  EXPECT_EQ(openssl_error_text(), "OpenSSL error");
}

}  // namespace
}  // namespace fiscal
