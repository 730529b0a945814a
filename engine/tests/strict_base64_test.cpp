/*
 * Checks the strict Base64 decoder in both directions: canonical text gives the exact bytes, and
 * anything else gives an exact error text.
 */
#include "engine/strict_base64.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(StrictBase64, DecodesCanonicalText) {
  const std::pair<const char*, const char*> good[] = {
      {"", ""},        {"QQ==", "A"},        {"QUI=", "AB"},
      {"QUJD", "ABC"}, {"QUJDRA==", "ABCD"}, {"+/+/", "\xFB\xFF\xBF"}};
  for (const auto& [text, bytes] : good) {
    auto decoded = decode_base64_strict(text);
    // Stops the test on a refusal, so the lines below never dereference a result without a value.
    ASSERT_TRUE(decoded.ok()) << text << ": " << decoded.error();
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), bytes);
  }
}

TEST(StrictBase64, RefusesWithItsFourTexts) {
  // A foreign symbol is reported ahead of a wrong length, as in "QU=JD". Trailing "=" do not count
  // towards the length: "QUI==" is a padding error, "QUJDR" a length error. In "QR==" the R is
  // 010001, and its last four bits, which no byte uses, are not zero.
  const std::pair<const char*, const char*> bad[] = {
      {"QUJD\nRA==", "Invalid symbol 10, offset 4."},
      {"QU JD", "Invalid symbol 32, offset 2."},
      {"QU=JD", "Invalid symbol 61, offset 2."},
      {"QUJD-_", "Invalid symbol 45, offset 4."},
      {"QUJDR", "Invalid input length: 5"},
      {"QUJDRA", "Invalid padding"},
      {"QUI", "Invalid padding"},
      {"QUI==", "Invalid padding"},
      {"QQ===", "Invalid padding"},
      {"QR==", "Invalid last symbol 82, offset 1."},
      {"QUJ=", "Invalid last symbol 74, offset 2."},
  };
  for (const auto& [text, message] : bad) {
    auto decoded = decode_base64_strict(text);
    ASSERT_FALSE(decoded.ok()) << text;
    EXPECT_EQ(decoded.error(), message) << text;
  }
}

}  // namespace
}  // namespace engine
