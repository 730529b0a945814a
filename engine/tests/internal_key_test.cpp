/*
 * Checks the guard that compares a request's internal key header with the configured key, and the
 * reading of the SEFAZ client options from the environment. Both take their settings from a
 * MapEnvironment, so a case needs no change to the real process environment.
 */
#include "engine/internal_key.hpp"

#include <gtest/gtest.h>

#include "engine/sefaz_settings.hpp"

namespace engine {
namespace {

// Uses insert, which adds a field beside an existing one of the same name, where set would replace
// it. The fields keep the order of the list, and an empty list leaves the header out.
RequestHeader with_keys(std::initializer_list<std::string> values) {
  RequestHeader header;
  for (const auto& value : values) header.insert("X-Fiscal-Internal-Key", value);
  return header;
}

// The header is trimmed but the configured key is not: with "segredo " on both sides, the header
// becomes "segredo" and no longer matches. Of several headers the first decides. A key with a
// non-ASCII letter is refused even when both sides are equal, and an empty configured key counts
// as missing.
TEST(InternalKey, GuardTable) {
  struct Case {
    std::optional<std::string> configured;
    RequestHeader header;
    const char* code;  // nullptr: accepted
  };
  const Case cases[] = {
      {std::nullopt, with_keys({"k"}), "missing_fiscal_internal_api_key"},
      {"", with_keys({""}), "missing_fiscal_internal_api_key"},
      {"segredo", with_keys({"segredo"}), nullptr},
      {"segredo", with_keys({" \tsegredo \t"}), nullptr},
      {"segredo ", with_keys({"segredo "}), "unauthorized_internal"},
      {"segredo", with_keys({"SEGREDO"}), "unauthorized_internal"},
      {"segredo", with_keys({"errado", "segredo"}), "unauthorized_internal"},
      {"segredo", with_keys({"segredo", "errado"}), nullptr},
      {"segrédo", with_keys({"segrédo"}), "unauthorized_internal"},
      {"segredo", with_keys({}), "unauthorized_internal"},
      {"segredo", with_keys({"segred"}), "unauthorized_internal"},
  };
  for (const auto& c : cases) {
    MapEnvironment env;
    if (c.configured) env.set("FISCAL_INTERNAL_API_KEY", *c.configured);
    auto key = check_internal_key(c.header, env);
    if (c.code == nullptr) {
      ASSERT_TRUE(key.ok()) << c.configured.value_or("unset");
      // On success the guard hands back the key without the blanks around it.
      EXPECT_EQ(*key, *c.configured);
    } else {
      ASSERT_FALSE(key.ok()) << c.configured.value_or("unset");
      EXPECT_EQ(key.error().code, c.code);
    }
  }
}

TEST(SefazSettings, ReadFromTheEnvironment) {
  auto plain = sefaz_client_options(MapEnvironment{}, nullptr);
  EXPECT_FALSE(plain.extra_ca_file || plain.base_url || plain.proxies.https);
  auto set =
      sefaz_client_options(MapEnvironment{{"FISCAL_SEFAZ_CA_FILE", "/etc/icp.pem"},
                                          {"FISCAL_SEFAZ_BASE_URL", "https://127.0.0.1:9443"},
                                          {"https_proxy", "http://proxy:3128"},
                                          {"NO_PROXY", "fazenda.gov.br"}},
                           nullptr);
  EXPECT_EQ(set.extra_ca_file, "/etc/icp.pem");
  EXPECT_EQ(set.base_url, "https://127.0.0.1:9443");
  EXPECT_EQ(set.proxies.https, "http://proxy:3128");
  EXPECT_EQ(set.proxies.no_proxy, "fazenda.gov.br");
  // No timeout was set above, so these are the defaults.
  EXPECT_EQ(set.connect_timeout, std::chrono::seconds(30));
  EXPECT_EQ(set.total_timeout, std::chrono::seconds(90));
}

}  // namespace
}  // namespace engine
