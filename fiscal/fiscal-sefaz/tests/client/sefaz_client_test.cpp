/*
 * Sends requests over real TLS to servers on loopback and checks both what the caller gets back
 * and what the server recorded. The usual path starts a fake SEFAZ, builds a client from a test
 * archive and the fake's base URL, posts one SOAP request and waits for its result. The fake has
 * to be running before the client is built, because the client's options carry its address.
 * Clients and bare HTTP exchanges run on one loop shared by the whole test program, while servers
 * and settings belong to a single test or case.
 */
#include "fiscal_sefaz/client/sefaz_client.hpp"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include "fake_sefaz.hpp"
#include "fiscal_sefaz/client/service_catalogue.hpp"
#include "run_async.hpp"
#include "test_pki/command.hpp"
#include "test_pki/test_pki.hpp"

namespace fiscal::sefaz {
namespace {

using namespace std::chrono_literals;
using http::http_exchange;
using http::HttpClientSettings;
using http::HttpFailure;
using http::HttpRequest;
using test::TestPki;
using test_support::FakeSefaz;
using test_support::run_async;
using test_support::ScriptedReply;

const TestPki& pki() {
  return TestPki::shared();
}

// Looks for two fragments because the wording depends on which layer reports the time-out.
// "imeout" without its first letter matches both "Timeout" and "timeout".
bool mentions_timeout(const std::string& text) {
  return text.find("timed out") != std::string::npos || text.find("imeout") != std::string::npos;
}

// The loop starts on the first call and the static keeps it for the rest of the run. Callers get a
// shared_ptr to that same loop, so a test must not stop it.
std::shared_ptr<http::CurlMultiLoop> shared_loop() {
  static const auto loop = http::CurlMultiLoop::start().value();
  return loop;
}

// The fake's usual certificate is issued by the test root, which no default store holds, so
// without extra_ca_file the handshake would fail before any request.
SefazClientOptions options_for(const FakeSefaz& fake) {
  SefazClientOptions options;
  options.loop = shared_loop();
  options.extra_ca_file = pki().ca.certificate.string();
  options.base_url = fake.base_url();
  return options;
}

// Throws when the client cannot be built, so the test fails with the reason instead of posting
// through a client that does not exist.
SefazClient client_for(const FakeSefaz& fake, const test::TestArchive& archive) {
  const auto bytes = archive.bytes();
  auto client = new_sefaz_http_client(bytes, archive.passphrase, options_for(fake));
  if (!client) throw std::runtime_error(client.error().display());
  return std::move(*client);
}

// `client_ca` names the authorities the fake accepts client certificates from. The proxy test
// passes an empty path because its requests present no certificate.
FakeSefaz::Tls sefaz_tls(std::filesystem::path client_ca = pki().client_ca_bundle) {
  return {pki().server.certificate, pki().server.key, std::move(client_ca), 0};
}

// Blocks until the transfer has ended. The host in the address is never contacted by a client with
// a base URL: only the path reaches the server.
Result<std::string> post(const SefazClient& client, std::string body = "<x/>") {
  return run_async(post_soap(client,
                             "https://sefaz.example/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx",
                             "urn:action", std::move(body)));
}

// A server certificate for `subject_alt_name`, issued by the test root or by a root of its
// own that nobody trusts.
test::CertifiedKey extra_server_certificate(const std::filesystem::path& folder,
                                            const std::string& name, const std::string& san,
                                            bool untrusted_root) {
  // A failed openssl step throws with the command and its output, so no test goes on with a
  // missing or half-made certificate.
  const auto run = [](const std::string& command) {
    const auto outcome = test::run_command(command);
    if (outcome.exit_code != 0) throw std::runtime_error(command + "\n" + outcome.output);
  };
  // The test root signs unless `untrusted_root` replaces it with a new self-signed root. For the
  // name "stranger" that root is stranger-root.pem with stranger-root.key, and the server
  // certificate is stranger.pem.
  test::CertifiedKey issuer = pki().ca;
  if (untrusted_root) {
    issuer = {folder / (name + "-root.pem"), folder / (name + "-root.key")};
    run("openssl req -x509 -newkey rsa:2048 -nodes -days 30 -keyout " +
        test::quoted_path(issuer.key) + " -out " + test::quoted_path(issuer.certificate) +
        " -subj '/CN=Somebody Else Root'");
  }
  const test::CertifiedKey issued{folder / (name + ".pem"), folder / (name + ".key")};
  const auto extensions = folder / (name + ".ext");
  // The name goes into an extension file because `openssl x509 -req` does not take it from the
  // request by itself. Clients check the server's address against subjectAltName, so this value
  // decides whether the certificate fits 127.0.0.1.
  test::write_text(extensions, "subjectAltName=" + san + "\nextendedKeyUsage=serverAuth\n");
  run("openssl req -new -newkey rsa:2048 -nodes -keyout " + test::quoted_path(issued.key) +
      " -out " + test::quoted_path(folder / (name + ".csr")) + " -subj '/CN=" + name + "'");
  // Giving the serial number here spares openssl a serial file beside the issuer's certificate.
  run("openssl x509 -req -days 30 -in " + test::quoted_path(folder / (name + ".csr")) + " -CA " +
      test::quoted_path(issuer.certificate) + " -CAkey " + test::quoted_path(issuer.key) +
      " -set_serial 77 -extfile " + test::quoted_path(extensions) + " -out " +
      test::quoted_path(issued.certificate));
  return issued;
}

TEST(SefazClient, PresentsTheCompanyCertificateWithItsChain) {
  // Only the root is trusted for clients: the intermediate must come from the client.
  FakeSefaz fake(sefaz_tls(pki().ca.certificate));
  const auto client = client_for(fake, pki().with_chain);
  ASSERT_TRUE(post(client).ok());
  const auto requests = fake.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].client_subject.find("EMPRESA TESTE LTDA:12345678000195"),
            std::string::npos);
  // Two is the company's certificate plus the intermediate. Had the client sent its own
  // certificate alone, the fake could not have linked it to the root.
  EXPECT_GE(requests[0].client_chain_length, 2);
}

TEST(SefazClient, ServerRefusesAClientWithoutCertificate) {
  FakeSefaz fake(sefaz_tls());
  HttpClientSettings settings;
  // With the server's certificate trusted, the missing client certificate is the one thing left
  // that can make this exchange fail.
  settings.extra_ca_file = pki().ca.certificate.string();
  HttpRequest request;
  request.url = fake.base_url() + "/x";
  auto answer = run_async(http_exchange(*shared_loop(), settings, request));
  ASSERT_FALSE(answer.ok());
  // The refusal is a transport failure in the Send stage, not an HTTP status, and the fake records
  // no request.
  EXPECT_EQ(answer.error().stage, HttpFailure::Stage::Send);
  EXPECT_TRUE(fake.requests().empty());
}

TEST(SefazClient, UntrustedOrMisnamedServersAndOldTlsAreRefused) {
  // The generated certificates and keys live in this folder, so it has to outlast the fakes that
  // use them.
  test::TempDir folder;
  const auto stranger = extra_server_certificate(folder.path(), "stranger", "IP:127.0.0.1", true);
  const auto misnamed =
      extra_server_certificate(folder.path(), "misnamed", "DNS:sefaz.invalid", false);
  // Each case breaks one thing only: the right address under an unknown root, a trusted root with
  // the wrong name, then a good certificate on a server held to TLS 1.1.
  const FakeSefaz::Tls cases[] = {
      {stranger.certificate, stranger.key, pki().client_ca_bundle, 0},
      {misnamed.certificate, misnamed.key, pki().client_ca_bundle, 0},
      {pki().server.certificate, pki().server.key, pki().client_ca_bundle, TLS1_1_VERSION},
  };
  for (const auto& tls : cases) {
    FakeSefaz fake(tls);
    const auto client = client_for(fake, pki().modern);
    auto body = post(client);
    ASSERT_FALSE(body.ok()) << tls.certificate;
    EXPECT_EQ(body.error().kind(), FiscalErrorKind::Network);
    // The refusal comes during the handshake, so the SOAP body never reaches a server that failed
    // the check.
    EXPECT_TRUE(fake.requests().empty());
  }
}

TEST(SefazClient, OneSoapContentTypeAndNoSoapAction) {
  FakeSefaz fake(sefaz_tls());
  const auto client = client_for(fake, pki().modern);
  // SOAP 1.2 carries the action as a parameter of Content-Type, while the separate SOAPAction
  // header belongs to SOAP 1.1. Hence the action is expected inside the one header and nowhere
  // else.
  const std::string action = soap_action_nfe(service_info(SefazService::RecepcaoEvento));
  ASSERT_TRUE(run_async(post_soap(client, "https://x/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx",
                                  action, "<e/>"))
                  .ok());
  const auto request = fake.requests().at(0);
  EXPECT_EQ(request.path, "/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx");
  EXPECT_EQ(request.body, "<e/>");
  // curl gives a POST a form Content-Type of its own unless told otherwise, so the count matters
  // as well as the value.
  EXPECT_EQ(request.headers.count("Content-Type"), 1u);
  EXPECT_EQ(request.headers.find("Content-Type")->second,
            "application/soap+xml;charset=utf-8;action=\"" + action + "\"");
  EXPECT_EQ(request.headers.count("SOAPAction"), 0u);
  EXPECT_EQ(request.headers.count("Expect"), 0u);
}

TEST(SefazClient, AnswersThatAreNotSuccess) {
  FakeSefaz fake(sefaz_tls());
  const auto client = client_for(fake, pki().modern);
  struct Case {
    ScriptedReply reply;
    std::string display;  // empty: only the prefix is checked
    std::string prefix;
  };
  // The first two replies are complete, and their status and body end up in the message; 599 has
  // no standard reason phrase and gets a placeholder. The last two break off after 8 and 4 bytes,
  // and there the read failure wins over the status: the cut 503 is not reported as HTTP 503.
  const Case cases[] = {
      {{500, "text/xml", "<soap:Fault>boom</soap:Fault>", {}},
       "Network error: SEFAZ returned HTTP 500 Internal Server Error: "
       "<soap:Fault>boom</soap:Fault>",
       ""},
      {{599, "text/plain", "odd", {}},
       "Network error: SEFAZ returned HTTP 599 <unknown status code>: odd",
       ""},
      {{200, "text/xml", "<partial", 100}, "", "Network error: Failed to read response body: "},
      {{503, "text/xml", "<cut", 100}, "", "Network error: Failed to read response body: "},
  };
  for (const auto& c : cases) {
    fake.reply_with([&](const auto&) { return c.reply; });
    auto body = post(client);
    ASSERT_FALSE(body.ok());
    if (!c.display.empty()) {
      EXPECT_EQ(body.error().display(), c.display);
    } else {
      EXPECT_TRUE(body.error().display().starts_with(c.prefix)) << body.error().display();
    }
  }
}

TEST(SefazClient, ReplyBodyOverTheCapIsAReadFailure) {
  FakeSefaz fake(sefaz_tls());
  auto options = options_for(fake);
  options.max_body_bytes = 1024;
  const auto bytes = pki().modern.bytes();
  auto client = new_sefaz_http_client(bytes, pki().modern.passphrase, options);
  ASSERT_TRUE(client.ok());
  // The cap is inclusive: a body of exactly 1024 bytes passes, and one byte more fails the whole
  // request instead of returning a shortened body.
  for (const std::size_t size : {1024u, 1025u}) {
    fake.reply_with([size](const auto&) {
      return ScriptedReply{200, "text/xml", std::string(size, 'x'), {}};
    });
    auto body = post(*client);
    if (size == 1024) {
      EXPECT_TRUE(body.ok()) << body.error().display();
      continue;
    }
    ASSERT_FALSE(body.ok());
    EXPECT_EQ(body.error().display(),
              "Network error: Failed to read response body: response body exceeds 1024 bytes");
  }
}

TEST(SefazClient, InvalidUtf8ArrivesReplaced) {
  FakeSefaz fake(sefaz_tls());
  const auto client = client_for(fake, pki().modern);
  fake.reply_with([](const auto&) {
    // The literal is split because a hex escape takes every hex digit that follows: "\xFFb" would
    // be read as one escape that is too large. The byte FF occurs nowhere in valid UTF-8.
    return ScriptedReply{200,
                         "text/xml",
                         "a\xFF"
                         "b",
                         {}};
  });
  auto body = post(client);
  ASSERT_TRUE(body.ok());
  // The bad byte becomes U+FFFD, which is EF BF BD in UTF-8, so three bytes arrive as five and
  // both neighbours survive.
  EXPECT_EQ(*body,
            "a\xEF\xBF\xBD"
            "b");
}

TEST(SefazClient, ServerThatNeverAnswersEndsInTheTimeout) {
  test_support::SilentServer silent;
  SefazClientOptions options;
  options.loop = shared_loop();
  options.base_url = "https://127.0.0.1:" + std::to_string(silent.port());
  // The server's certificate never arrives, so no authority is configured. Either limit may end
  // the wait, and the check below accepts both.
  options.connect_timeout = 300ms;
  options.total_timeout = 600ms;
  const auto bytes = pki().modern.bytes();
  auto client = new_sefaz_http_client(bytes, pki().modern.passphrase, options);
  ASSERT_TRUE(client.ok());
  auto body = post(*client);
  ASSERT_FALSE(body.ok());
  EXPECT_EQ(body.error().kind(), FiscalErrorKind::Network);
  EXPECT_TRUE(mentions_timeout(body.error().display())) << body.error().display();
}

TEST(SefazClient, BaseUrlReplacesOriginAndKeepsPath) {
  // A default client is enough here, since resolving an address needs no certificate, loop or
  // server. Without a base URL the address comes back unchanged.
  SefazClient client;
  EXPECT_EQ(resolve_sefaz_address(client, "https://a.b/P/Q.asmx"), "https://a.b/P/Q.asmx");
  // The trailing slash is there on purpose: it must be dropped, or the joined address would hold
  // "//P/Q.asmx". With an empty address the base also comes back without it.
  client.base_url = "https://127.0.0.1:9443/";
  EXPECT_EQ(resolve_sefaz_address(client, "https://www1.nfe.fazenda.gov.br/P/Q.asmx"),
            "https://127.0.0.1:9443/P/Q.asmx");
  EXPECT_EQ(resolve_sefaz_address(client, ""), "https://127.0.0.1:9443");
}

// No server is started, because both archives must be rejected while the client is built. The kind
// is Certificate, which lets a caller tell a bad archive from a network failure.
TEST(SefazClient, BadArchivesFailAtBuildTime) {
  SefazClientOptions options;
  options.loop = shared_loop();
  const auto bytes = pki().modern.bytes();
  auto wrong = new_sefaz_http_client(bytes, "not-the-passphrase", options);
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().kind(), FiscalErrorKind::Certificate);
  // The passphrase is the right one here, so the failure comes from the absent private key and not
  // from opening the archive.
  const auto without_key = pki().without_key.bytes();
  auto keyless = new_sefaz_http_client(without_key, pki().without_key.passphrase, options);
  ASSERT_FALSE(keyless.ok());
  EXPECT_EQ(keyless.error().kind(), FiscalErrorKind::Certificate);
}

}  // namespace
}  // namespace fiscal::sefaz

namespace fiscal::sefaz {
namespace {

TEST(HttpTransport, ProxiesServeOtherHostsButNeverLoopback) {
  // Alike whether the connection comes from the common cache or a pool kept per identity.
  for (const auto reuse : {http::ConnectionReuse::shared, http::ConnectionReuse::per_identity}) {
    SCOPED_TRACE(reuse == http::ConnectionReuse::shared ? "shared" : "per identity");
    test_support::FakeSefaz fake(sefaz_tls({}));
    // A proxy that does not exist: a loopback target must not try it.
    HttpClientSettings settings;
    settings.reuse = reuse;
    settings.extra_ca_file = pki().ca.certificate.string();
    settings.proxies.https = "http://127.0.0.1:1";
    settings.proxies.all = "http://127.0.0.1:1";
    HttpRequest direct;
    direct.url = fake.base_url() + "/direct";
    auto answer = run_async(http_exchange(*shared_loop(), settings, direct));
    ASSERT_TRUE(answer.ok()) << answer.error().description;
    EXPECT_EQ(fake.requests().size(), 1u);

    // Another host goes through the proxy, which is asked for a tunnel and never answers.
    const test_support::SilentServer proxy;
    // Only the https entry moves to the silent server; `all` still names the dead port. A time-out
    // therefore also shows that the https entry is preferred, as the dead port would refuse the
    // connection at once.
    settings.proxies.https = "http://127.0.0.1:" + std::to_string(proxy.port());
    // Shortened only now, so that the direct request above keeps the default limits and a slow
    // machine does not fail it.
    settings.connect_timeout = std::chrono::milliseconds(500);
    settings.total_timeout = std::chrono::milliseconds(800);
    HttpRequest proxied;
    proxied.url = "https://sefaz.invalid/x";
    auto through_proxy = run_async(http_exchange(*shared_loop(), settings, proxied));
    ASSERT_FALSE(through_proxy.ok());
    // The silent proxy accepted the connection and never answered the tunnel request: the
    // failure is a time-out, not a failed name lookup of the target.
    EXPECT_TRUE(mentions_timeout(through_proxy.error().description))
        << through_proxy.error().description;
  }
}

}  // namespace
}  // namespace fiscal::sefaz
