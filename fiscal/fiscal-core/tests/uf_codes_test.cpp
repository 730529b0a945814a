/*
 * Checks that the lookup is exact: known letters give their code, while unknown, lowercase, padded
 * or empty input fails with an error that repeats it unchanged.
 */
#include "fiscal_core/uf_codes.hpp"

#include <gtest/gtest.h>

namespace fiscal {
namespace {

TEST(UfCode, LooksUpExactLetters) {
  EXPECT_EQ(*uf_code("SP"), "35");
  EXPECT_EQ(*uf_code("AN"), "91");
  EXPECT_EQ(*uf_code("SVRS"), "92");
  EXPECT_EQ(*uf_code("TO"), "17");
  for (const char* bad : {"XX", "sp", " SP", ""}) {
    auto code = uf_code(bad);
    ASSERT_FALSE(code.ok()) << bad;
    EXPECT_EQ(code.error().kind(), FiscalErrorKind::InvalidStateCode);
    EXPECT_EQ(code.error().display(), std::string("Invalid state code: ") + bad);
  }
}

}  // namespace
}  // namespace fiscal
