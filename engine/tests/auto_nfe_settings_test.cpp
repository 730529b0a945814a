/*
 * Checks the pure functions beneath the automatic cycle: reading its settings from an environment,
 * building the consult path from a branch id, and turning a count and a unit into a wait length.
 * No server, loop or timer is involved, so each case is a plain input with its expected result.
 */
#include "engine/auto_nfe_settings.hpp"

#include <gtest/gtest.h>

#include "engine/branch_consult.hpp"
#include "engine/path_segment.hpp"
#include "engine/saturating_wait.hpp"

namespace engine {
namespace {

constexpr std::string_view kGap = "FISCAL_DOCUMENTS_AUTO_COMPANY_GAP_SECONDS";

TEST(AutoNfeSettings, NumbersParseOrFallBack) {
  struct Case {
    std::string value;
    std::uint64_t expected;
  };
  // The fallback is 2, so an expected 2 means that the value was refused. Zero is refused like
  // text is, one leading plus is allowed, and blanks are trimmed at the ends but not inside. A
  // number too large for 64 bits gives the maximum instead of the fallback.
  const Case cases[] = {
      {"+30", 30},
      {" 30 ", 30},
      {"\u00A030\t", 30},
      {"007", 7},
      {"18446744073709551615", 18446744073709551615u},
      {"0", 2},
      {"+0", 2},
      {"-5", 2},
      {"3.5", 2},
      {"30s", 2},
      {"3 0", 2},
      {"+", 2},
      {"++3", 2},
      {"", 2},
      {"   ", 2},
      {"18446744073709551616", 18446744073709551615u},
      {"99999999999999999999999", 18446744073709551615u},
      {"\xFF"
       "5",
       2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(env_u64_or(MapEnvironment{{std::string(kGap), c.value}}, kGap, 2), c.expected)
        << "'" << c.value << "'";
  }
  // An unset variable falls back just like an empty one.
  EXPECT_EQ(env_u64_or(MapEnvironment{}, kGap, 2), 2u);
}

TEST(AutoNfeSettings, FourValuesAndTheirDefaults) {
  const AutoNfeSettings defaults = AutoNfeSettings::read(MapEnvironment{});
  EXPECT_EQ(defaults.interval_minutes, 60u);
  EXPECT_EQ(defaults.empty_retry_seconds, 300u);
  EXPECT_EQ(defaults.error_retry_seconds, 60u);
  EXPECT_EQ(defaults.start_delay_seconds, 15u);
  EXPECT_EQ(auto_nfe_company_gap_seconds(MapEnvironment{}), 2u);

  // Four different values, so that two settings read from each other's variable would show.
  const AutoNfeSettings set = AutoNfeSettings::read(MapEnvironment{
      {"FISCAL_DOCUMENTS_AUTO_INTERVAL_MINUTES", "1"},
      {"FISCAL_DOCUMENTS_AUTO_EMPTY_RETRY_SECONDS", "2"},
      {"FISCAL_DOCUMENTS_AUTO_ERROR_RETRY_SECONDS", "3"},
      {"FISCAL_DOCUMENTS_AUTO_START_DELAY_SECONDS", "4"},
  });
  EXPECT_EQ(set.interval_minutes, 1u);
  EXPECT_EQ(set.empty_retry_seconds, 2u);
  EXPECT_EQ(set.error_retry_seconds, 3u);
  EXPECT_EQ(set.start_delay_seconds, 4u);
}

TEST(AutoNfeSettings, DisabledSwitch) {
  for (std::string on : {" TRUE ", "Sim", "1", "yes", "true", "SIM\u00A0"})
    EXPECT_TRUE(auto_nfe_disabled(MapEnvironment{{"FISCAL_DOCUMENTS_AUTO_DISABLED", on}})) << on;
  // "1 1" has its blank inside, where trimming does not reach, and "s\xFF" is not valid UTF-8.
  for (std::string off : {"false", "0", "on", "", "no", "1 1", "s\xFF"})
    EXPECT_FALSE(auto_nfe_disabled(MapEnvironment{{"FISCAL_DOCUMENTS_AUTO_DISABLED", off}})) << off;
  EXPECT_FALSE(auto_nfe_disabled(MapEnvironment{}));
}

TEST(BranchConsultPath, BranchIdIsOneEncodedSegment) {
  struct Case {
    std::string branch_id;
    std::string segment;
  };
  // Dots are encoded only when the whole id is "." or "..", the two segments that have a meaning
  // in a path; "..." and "filial.1" keep theirs. Other characters are encoded byte by byte, so "ç"
  // becomes %C3%A7.
  const Case cases[] = {
      {"a/b?c#d%e", "a%2Fb%3Fc%23d%25e"},
      {"..", "%2E%2E"},
      {".", "%2E"},
      {"...", "..."},
      {"filial.1-A_b~", "filial.1-A_b~"},
      {"loja 3", "loja%203"},
      {"ação", "a%C3%A7%C3%A3o"},
      {"a+b=c&d;e", "a%2Bb%3Dc%26d%3Be"},
      {"\\..\\", "%5C..%5C"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encode_path_segment(c.branch_id), c.segment) << c.branch_id;
    EXPECT_EQ(branch_consult_path(c.branch_id),
              "/api/monitor/fiscal-documents/branches/" + c.segment + "/consult");
  }
}

TEST(SaturatingWait, HugeSettingsSaturateInsteadOfWrapping) {
  using namespace std::chrono;
  // Times 60 this no longer fits in 64 bits, so the multiplication itself must be guarded as well
  // as the conversion to the clock's unit.
  constexpr std::uint64_t kMax = 18446744073709551615u;
  EXPECT_EQ(saturating_wait_length(15, 1), seconds(15));
  EXPECT_EQ(saturating_wait_length(60, 60), hours(1));
  EXPECT_EQ(saturating_wait_length(0, 60), seconds(0));
  EXPECT_EQ(saturating_wait_length(kMax, 1), steady_clock::duration::max());
  EXPECT_EQ(saturating_wait_length(kMax, 60), steady_clock::duration::max());
  // The first count whose minutes no longer fit in the clock, and the last that does.
  const std::uint64_t longest_minutes =
      static_cast<std::uint64_t>(duration_cast<seconds>(steady_clock::duration::max()).count()) /
      60;
  EXPECT_EQ(saturating_wait_length(longest_minutes + 1, 60), steady_clock::duration::max());
  EXPECT_EQ(saturating_wait_length(longest_minutes, 60),
            duration_cast<steady_clock::duration>(minutes(longest_minutes)));
  // Guards against a cap that is set too low. A clock of signed 64-bit nanoseconds reaches about
  // 292 years, which is 153722867 whole minutes.
  EXPECT_GT(saturating_wait_length(longest_minutes, 60), hours(24 * 365 * 250));
}

}  // namespace
}  // namespace engine
