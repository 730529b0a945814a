// The normalised archive is what the HTTPS client presents; a TLS stack without the legacy
// algorithms (curl here) must accept it although it refuses the RC2-40 original.
#include <gtest/gtest.h>

#include <httplib.h>

#include <thread>

#include "fiscal_crypto/certificate/pfx.hpp"
#include "test_pki/command.hpp"
#include "test_pki/test_pki.hpp"

namespace fiscal {
namespace {

using test::quoted_path;
using test::shell_quote;

// An HTTPS server on a free loopback port that requires a client certificate from the test CA.
class ClientCertificateServer {
 public:
  explicit ClientCertificateServer(const test::TestPki& pki)
      : server_(pki.server.certificate.c_str(), pki.server.key.c_str(),
                pki.client_ca_bundle.c_str()) {
    server_.Get("/", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("client certificate accepted", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Bound before the thread starts: connections wait in the backlog until it accepts.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ClientCertificateServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  httplib::SSLServer server_;
  int port_ = -1;
  std::thread thread_;
};

TEST(PfxTls, CurlPresentsTheNormalizedArchiveButRefusesTheLegacyOriginal) {
  const auto& pki = test::TestPki::shared();
  const test::TempDir dir;
  const auto normalized = normalize_pfx(pki.legacy.bytes(), pki.legacy.passphrase);
  ASSERT_TRUE(normalized) << normalized.error().display();
  const auto normalized_file = dir / "normalized.p12";
  test::write_bytes(normalized_file, normalized->value());

  ClientCertificateServer server(pki);
  ASSERT_GT(server.port(), 0);
  const std::string curl = "curl --silent --show-error --noproxy '*' --max-time 20 --cacert " +
                           quoted_path(pki.ca.certificate) +
                           " https://127.0.0.1:" + std::to_string(server.port()) + "/";
  const auto with = [&](const std::filesystem::path& archive) {
    return test::run_command(curl + " --cert-type P12 --cert " + quoted_path(archive) + " --pass " +
                             shell_quote(pki.legacy.passphrase));
  };

  const auto accepted = with(normalized_file);
  EXPECT_EQ(accepted.exit_code, 0) << accepted.output;
  EXPECT_EQ(accepted.output, "client certificate accepted");

  const auto legacy = with(pki.legacy.file);
  EXPECT_EQ(legacy.exit_code, 58) << legacy.output;  // problem with the local certificate

  const auto anonymous = test::run_command(curl);
  EXPECT_NE(anonymous.exit_code, 0) << "the server must require a client certificate";
}

}  // namespace
}  // namespace fiscal
