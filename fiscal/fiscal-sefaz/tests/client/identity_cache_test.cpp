#include "fiscal_sefaz/client/identity_cache.hpp"

#include <gtest/gtest.h>

#include "test_pki/test_pki.hpp"

namespace fiscal::sefaz {
namespace {

using namespace std::chrono_literals;
using fiscal::test::TestPki;

class IdentityCache : public ::testing::Test {
 protected:
  std::chrono::steady_clock::time_point now_{};
  SefazIdentityCache::Clock clock_ = [this] { return now_; };

  static std::shared_ptr<const SefazIdentity> open(SefazIdentityCache& cache,
                                                   const fiscal::test::TestArchive& archive,
                                                   const std::string& passphrase) {
    auto identity = cache.open(archive.bytes(), passphrase);
    return identity ? *identity : nullptr;
  }
};

// The key is the archive and the passphrase: the same pair is opened once, another archive or
// passphrase is opened anew, and a wrong passphrase fails as without the cache.
TEST_F(IdentityCache, SameArchiveAndPassphraseOpenOnceAnythingElseAnew) {
  const TestPki& pki = TestPki::shared();
  SefazIdentityCache cache({8, 10min}, clock_);
  const auto first = open(cache, pki.modern, pki.modern.passphrase);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(open(cache, pki.modern, pki.modern.passphrase), first);

  const auto other = open(cache, pki.legacy, pki.legacy.passphrase);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first);

  const auto wrong = cache.open(pki.modern.bytes(), pki.modern.passphrase + "x");
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.error().display().find("wrong password"), std::string::npos)
      << wrong.error().display();
  EXPECT_EQ(cache.size(), 2u);

  // Other bytes are another key even when they open as the same certificate (a byte after a
  // complete archive is ignored by the parser).
  auto longer = pki.modern.bytes();
  longer.push_back(0);
  const auto same_certificate = cache.open(longer, pki.modern.passphrase);
  ASSERT_TRUE(same_certificate);
  EXPECT_NE(*same_certificate, first);
  EXPECT_EQ((*same_certificate)->material.certificate_pem, first->material.certificate_pem);
  EXPECT_EQ(open(cache, pki.modern, pki.modern.passphrase), first);
}

// Kept for the lifetime from opening, and at most `capacity` at once, oldest out first; what is
// dropped is freed once nobody uses it.
TEST_F(IdentityCache, BoundedInTimeAndNumber) {
  const TestPki& pki = TestPki::shared();
  SefazIdentityCache cache({2, 10min}, clock_);
  std::weak_ptr<const SefazIdentity> modern = open(cache, pki.modern, pki.modern.passphrase);
  now_ += 10min - 1s;
  EXPECT_EQ(open(cache, pki.modern, pki.modern.passphrase), modern.lock());
  now_ += 1s;
  const auto reopened = open(cache, pki.modern, pki.modern.passphrase);
  EXPECT_TRUE(modern.expired());
  ASSERT_NE(reopened, nullptr);

  modern = reopened;
  open(cache, pki.legacy, pki.legacy.passphrase);
  open(cache, pki.empty_passphrase, pki.empty_passphrase.passphrase);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_FALSE(modern.expired());  // the test still holds it
  const auto held = modern.lock();
  EXPECT_NE(open(cache, pki.modern, pki.modern.passphrase), held);
}

// A client built from a kept identity presents and signs with that one identity: a request
// holds no copy of the archive, passphrase or key beside the one the cache keeps, and lets go
// of it with the client.
TEST_F(IdentityCache, ClientsShareTheIdentity) {
  const TestPki& pki = TestPki::shared();
  SefazIdentityCache cache({}, clock_);
  const auto identity = open(cache, pki.modern, pki.modern.passphrase);
  ASSERT_NE(identity, nullptr);
  const long kept = identity.use_count();  // the cache's and this test's
  SefazClientOptions options;
  options.loop = http::CurlMultiLoop::start().value();
  {
    const auto client = new_sefaz_http_client(identity, options);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->identity, identity);
    EXPECT_EQ(client->transport.identity, identity->tls);
    EXPECT_EQ(identity.use_count(), kept + 1);
  }
  EXPECT_EQ(identity.use_count(), kept);
  EXPECT_FALSE(new_sefaz_http_client(identity, SefazClientOptions{}));
  EXPECT_FALSE(new_sefaz_http_client(nullptr, options));
}

}  // namespace
}  // namespace fiscal::sefaz
