/*
 * Checks the status helpers as plain functions, without a server: the average response time, the
 * metadata payload, the choice of paths to measure and the choice of API base URL. JSON results
 * are compared as written text, so number format and key order count too.
 */
#include "engine/status_endpoints.hpp"

#include <gtest/gtest.h>

#include "engine/app_state.hpp"
#include "engine/request_metrics.hpp"

namespace engine {
namespace {

TEST(StatusEndpoints, AverageRoundsToOneDecimalHalvesAwayFromZero) {
  struct Case {
    std::uint64_t total_ms, count;
    const char* written;
  };
  // 0/0 must give 0.0 instead of dividing by zero. 1/4 is 0.25 and becomes 0.3, where rounding
  // halves to even would give 0.2.
  const Case cases[] = {{0, 0, "0.0"}, {5, 3, "1.7"}, {1, 4, "0.3"}, {36, 3, "12.0"},
                        {1, 3, "0.3"}, {7, 2, "3.5"}, {3, 40, "0.1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(nlohmann::json(average_response_ms(c.total_ms, c.count)).dump(), c.written)
        << c.total_ms << "/" << c.count;
  }
}

TEST(StatusEndpoints, MetaPayloadAlwaysCarriesTheStatusServiceKey) {
  EXPECT_EQ(meta_payload().dump(),
            R"({"service":"tolvara-fiscal-documents-engine","version":"0.1.0",)"
            R"("sefaz_feature":true,"fiscal_core_homologation":"Homologation",)"
            R"("nfe_status_servico_homolog_url":""})");
}

TEST(StatusEndpoints, MeasuredPaths) {
  for (const char* path : {"/health/", "/healthz", "/api/v1/meta", "/", "/api/metric"})
    EXPECT_TRUE(is_measured_path(path)) << path;
  // "/health" is excluded only as an exact path, while anything that begins with "/api/metrics" is
  // excluded.
  for (const char* path : {"/health", "/api/metrics", "/api/metricsx", "/api/metrics/summary"})
    EXPECT_FALSE(is_measured_path(path)) << path;
}

TEST(AppState, BaseUrlPrecedenceTakesTheFirstSetValueAsItStands) {
  EXPECT_EQ(select_api_base_url(MapEnvironment{}), "http://127.0.0.1:5038");
  // An empty value counts as set, so it wins over the later variable.
  EXPECT_EQ(select_api_base_url(
                MapEnvironment{{"TOLVARA_API_BASE_URL", ""}, {"PORTAL_API_BASE_URL", "http://p"}}),
            "");
  EXPECT_EQ(select_api_base_url(MapEnvironment{{"PELMONTE_API_BASE_URL", " http://x/ "},
                                               {"PORTAL_API_BASE_URL", "http://p"}}),
            " http://x/ ");
  EXPECT_EQ(select_api_base_url(MapEnvironment{{"PORTAL_API_BASE_URL", "http://p/"}}), "http://p/");
}

}  // namespace
}  // namespace engine
