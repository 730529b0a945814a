/*
 * Gives endpoint tests an engine whose outside services are both local fakes. The constructor
 * writes the fakes' addresses into the environment and scripts one company, the server starts at
 * the first post(), and a test can change the backend's answers before or between requests.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "company_rows.hpp"
#include "engine/engine_routes.hpp"
#include "fake_backend.hpp"
#include "fake_sefaz.hpp"
#include "http_exchange.hpp"
#include "in_process_server.hpp"
#include "test_pki/test_pki.hpp"

namespace engine {

inline const std::string kKey = "segredo-interno";

// The engine in-process with the fake monitor backend and the fake SEFAZ, trusted through
// FISCAL_SEFAZ_CA_FILE. The backend answers the company list with the rows served and any
// POST (the state report) with the reply set for it, 204 unless told.
class SefazEndpointTest : public ::testing::Test {
 public:
  // The fakes are members built before this body runs, so their base URLs can be read here.
  SefazEndpointTest()
      : sefaz_({fiscal::test::TestPki::shared().server.certificate,
                fiscal::test::TestPki::shared().server.key,
                fiscal::test::TestPki::shared().client_ca_bundle, 0}),
        env_(std::make_shared<MapEnvironment>()) {
    env_->set("FISCAL_INTERNAL_API_KEY", kKey);
    env_->set("TOLVARA_API_BASE_URL", backend_.base_url());
    env_->set("FISCAL_SEFAZ_BASE_URL", sefaz_.base_url());
    env_->set("FISCAL_SEFAZ_CA_FILE", fiscal::test::TestPki::shared().ca.certificate.string());
    serve_companies({test_support::company_row(7, fiscal::test::TestPki::shared().modern)});
  }

  void start() {
    // Later calls, including the one in each post(), keep the server already running.
    if (server_) return;
    server_ = std::make_unique<test_support::InProcessServer>(
        build_router, test_support::InProcessServer::Options{.loops = 4, .env = env_});
  }

  void serve_companies(nlohmann::json rows) {
    companies_ = rows.dump();
    script_backend();
  }
  void answer_state_with(test_support::BackendReply reply) {
    state_reply_ = std::move(reply);
    script_backend();
  }

  // key_headers is appended as raw header text, so each header in it must end with CRLF; an empty
  // string sends the request without a key.
  test_support::HttpResponse post(const std::string& path, const std::string& body,
                                  const std::string& key_headers = "X-Fiscal-Internal-Key: " +
                                                                   kKey + "\r\n") {
    start();
    return test_support::http_request(server_->port(), "POST", path, body,
                                      "Content-Type: application/json\r\n" + key_headers);
  }

  // Members are destroyed in reverse order, so the server goes before the environment and the
  // fakes it uses.
  test_support::FakeBackend backend_;
  test_support::FakeSefaz sefaz_;
  std::shared_ptr<MapEnvironment> env_;
  std::unique_ptr<test_support::InProcessServer> server_;

 private:
  void script_backend() {
    // The handler holds copies, so a changed companies_ or state_reply_ takes effect only when
    // this runs again, as both setters ensure.
    backend_.reply_with([companies = companies_, state = state_reply_](const auto& request) {
      return request.method == "POST" ? state : test_support::BackendReply::json(200, companies);
    });
  }

  std::string companies_;
  test_support::BackendReply state_reply_{.status = 204, .content_type = {}, .body = {}};
};

}  // namespace engine
