#include "fiscal_sefaz/client/sefaz_trust.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <map>

#include "fake_sefaz.hpp"
#include "fiscal_sefaz/client/sefaz_client.hpp"
#include "run_async.hpp"
#include "test_pki/command.hpp"
#include "test_pki/test_pki.hpp"

namespace fiscal::sefaz {
namespace {

using test::TestPki;
using test_support::FakeSefaz;
using test_support::run_async;

const TestPki& pki() {
  return TestPki::shared();
}

std::shared_ptr<http::CurlMultiLoop> shared_loop() {
  static const auto loop = http::CurlMultiLoop::start().value();
  return loop;
}

std::string common_name(X509* certificate) {
  char name[256] = {};
  X509_NAME_get_text_by_NID(X509_get_subject_name(certificate), NID_commonName, name, sizeof name);
  return name;
}

std::string sha256_hex(X509* certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  X509_digest(certificate, EVP_sha256(), digest, &size);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

std::shared_ptr<const http::TlsTrust> built_in() {
  auto trust = builtin_sefaz_trust();
  if (!trust) throw std::runtime_error(trust.error().display());
  return *trust;
}

// The roots and their SHA-256 fingerprints as the README of trust/icp-brasil lists them.
TEST(BuiltinSefazTrust, HoldsEachShippedRootAsAnAnchor) {
  const std::map<std::string, std::string> expected{
      {"Autoridade Certificadora Raiz Brasileira v5",
       "CAA53FC6091C6951887C976E378F6EF89AA6377C55D97B6475422B71ED7E9B17"},
      {"Autoridade Certificadora Raiz Brasileira v6",
       "3BDB9B509352F1D3D71C2BF64D9A38A4E6CEBDA27809D77F7AC476CBDE6E314A"},
      {"Autoridade Certificadora Raiz Brasileira v10",
       "6E0BFF069A26994C15DE2C4888CC54AF84882E5495B7FBF66BE9CCFFEC7489F6"},
      {"Autoridade Certificadora Raiz Brasileira v11",
       "1406710058180FA4081AAB3F246F1702429C552A11FA3143B84C88CB3AB8E5E7"},
      {"Autoridade Certificadora Raiz Brasileira v12",
       "D8478E37CE19C690CF657381E68FE600E4E1A042536830F06847E03E554C4B01"},
  };
  const auto trust = built_in();
  std::map<std::string, std::string> found;
  for (const auto& anchor : trust->anchors())
    found[common_name(anchor.get())] = sha256_hex(anchor.get());
  EXPECT_EQ(found, expected);

  // The helpers are the eleven SSL authorities, each issued by root v10 and none a root.
  X509* v10 = nullptr;
  for (const auto& anchor : trust->anchors())
    if (common_name(anchor.get()).ends_with(" v10")) v10 = anchor.get();
  ASSERT_NE(v10, nullptr);
  EXPECT_EQ(trust->chain_helpers().size(), 11u);
  for (const auto& helper : trust->chain_helpers()) {
    EXPECT_EQ(X509_check_issued(v10, helper.get()), X509_V_OK) << common_name(helper.get());
    EXPECT_NE(X509_check_issued(helper.get(), helper.get()), X509_V_OK);
  }
}

class SefazTrustTest : public ::testing::Test {
 protected:
  static void run(const std::string& command) {
    const auto outcome = test::run_command(command);
    if (outcome.exit_code != 0) throw std::runtime_error(command + "\n" + outcome.output);
  }

  // A server certificate for 127.0.0.1 issued by the test intermediate, in a file of its own
  // so that the server sends it without the intermediate.
  test::CertifiedKey leaf_under_intermediate() {
    const auto q = [](const std::filesystem::path& p) { return test::quoted_path(p); };
    const test::CertifiedKey leaf{folder_.path() / "leaf.pem", folder_.path() / "leaf.key"};
    test::write_text(folder_.path() / "leaf.ext",
                     "subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n");
    run("openssl req -new -newkey rsa:2048 -nodes -keyout " + q(leaf.key) + " -out " +
        q(folder_.path() / "leaf.csr") + " -subj '/CN=leaf'");
    run("openssl x509 -req -days 30 -in " + q(folder_.path() / "leaf.csr") + " -CA " +
        q(pki().intermediate.certificate) + " -CAkey " + q(pki().intermediate.key) +
        " -set_serial 78 -extfile " + q(folder_.path() / "leaf.ext") + " -out " +
        q(leaf.certificate));
    return leaf;
  }

  static bool reaches(const FakeSefaz& fake, SefazClientOptions options,
                      std::shared_ptr<http::CurlMultiLoop> loop = shared_loop()) {
    options.loop = std::move(loop);
    options.base_url = fake.base_url();
    const auto bytes = pki().modern.bytes();
    auto client = new_sefaz_http_client(bytes, pki().modern.passphrase, options);
    if (!client) throw std::runtime_error(client.error().display());
    return run_async(post_soap(*client, "https://sefaz.example/x", "urn:a", "<x/>")).ok();
  }

  test::TempDir folder_;
};

// The built-in set widens trust by ICP-Brasil alone: a chain ending in another root still
// needs FISCAL_SEFAZ_CA_FILE.
TEST_F(SefazTrustTest, ChainEndingInATestRootNeedsTheCaFile) {
  FakeSefaz fake({pki().server.certificate, pki().server.key, pki().client_ca_bundle, 0});
  EXPECT_FALSE(reaches(fake, {}));
  SefazClientOptions with_file;
  with_file.extra_ca_file = pki().ca.certificate.string();
  EXPECT_TRUE(reaches(fake, with_file));
}

TEST_F(SefazTrustTest, HelpersCompleteALeafSentAloneButNeverEndAChain) {
  const auto leaf = leaf_under_intermediate();
  // No client authorities: a server completes its own chain from the store that holds them.
  FakeSefaz fake({leaf.certificate, leaf.key, {}, 0});
  auto intermediate = http::read_pem_certificates(test::read_text(pki().intermediate.certificate));
  ASSERT_TRUE(intermediate.ok());
  // The test intermediate joins the built-in helpers the way the shipped ones are held.
  const auto trust = built_in();
  std::vector<CertificateHandle> anchors;
  std::vector<CertificateHandle> helpers;
  for (const auto& anchor : trust->anchors()) anchors.emplace_back(X509_dup(anchor.get()));
  for (const auto& helper : trust->chain_helpers()) helpers.emplace_back(X509_dup(helper.get()));
  helpers.push_back(std::move(intermediate->front()));
  const auto widened =
      std::make_shared<const http::TlsTrust>(std::move(anchors), std::move(helpers));

  SefazClientOptions root_and_helper;
  root_and_helper.extra_ca_file = pki().ca.certificate.string();
  root_and_helper.built_in_trust = widened;
  EXPECT_TRUE(reaches(fake, root_and_helper));

  SefazClientOptions root_only;
  root_only.extra_ca_file = pki().ca.certificate.string();
  EXPECT_FALSE(reaches(fake, root_only));

  SefazClientOptions helper_only;
  helper_only.built_in_trust = widened;
  EXPECT_FALSE(reaches(fake, helper_only));
}

// Transfers of one loop share curl's store of authorities: what one SEFAZ client trusts
// must not reach the other clients of the process (the monitor-backend client among them).
TEST_F(SefazTrustTest, ExtraTrustStaysWithItsClient) {
  FakeSefaz fake({pki().server.certificate, pki().server.key, {}, 0});
  const auto plain = [&] {
    http::HttpRequest request;
    request.url = fake.base_url() + "/plain";
    return run_async(http::http_exchange(*shared_loop(), http::HttpClientSettings{}, request)).ok();
  };
  EXPECT_FALSE(plain());
  SefazClientOptions with_file;
  with_file.extra_ca_file = pki().ca.certificate.string();
  EXPECT_TRUE(reaches(fake, with_file));
  EXPECT_FALSE(plain());
}

// Connections that trust the same authorities share one store, built once; other anchors get a
// store of their own, and a CA file is looked at for every connection, so what it holds now is
// what is trusted.
TEST_F(SefazTrustTest, ConnectionsShareTheStoreOfTheSameAuthoritiesOnly) {
  FakeSefaz fake({pki().server.certificate, pki().server.key, pki().client_ca_bundle, 0});
  const auto loop = http::CurlMultiLoop::start().value();  // its count starts at zero
  const auto test_root = [] {
    auto roots = http::read_pem_certificates(test::read_text(pki().ca.certificate));
    return std::make_shared<const http::TlsTrust>(std::move(roots).value(),
                                                  std::vector<CertificateHandle>{});
  };
  SefazClientOptions anchored;
  anchored.built_in_trust = test_root();
  EXPECT_TRUE(reaches(fake, anchored, loop));
  EXPECT_TRUE(reaches(fake, anchored, loop));
  EXPECT_EQ(loop->trust_stores().stores_built(), 1u);
  anchored.built_in_trust = test_root();  // the same certificates, another set
  EXPECT_TRUE(reaches(fake, anchored, loop));
  EXPECT_EQ(loop->trust_stores().stores_built(), 2u);

  const auto file = folder_.path() / "authorities.pem";
  SefazClientOptions with_file;
  with_file.extra_ca_file = file.string();
  for (const auto& [authority, trusted] :
       {std::pair{pki().ca.certificate, true}, std::pair{pki().intermediate.certificate, false},
        std::pair{pki().ca.certificate, true}}) {
    test::write_text(file, test::read_text(authority));
    EXPECT_EQ(reaches(fake, with_file, loop), trusted) << authority;
  }
  std::filesystem::remove(file);
  EXPECT_FALSE(reaches(fake, with_file, loop));
}

}  // namespace
}  // namespace fiscal::sefaz
