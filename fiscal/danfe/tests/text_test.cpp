/*
 * Pins the text helpers of danfe with tables of inputs and expected results: wrapping, UTF-8
 * decoding and encoding, character counts and shortening. Limits are in characters, not bytes.
 * Decoding here yields one U+FFFD for each invalid byte, unlike fiscal::decode_utf8_lossy, which
 * yields one for each maximal invalid sequence.
 */
#include "danfe/text.hpp"

#include <gtest/gtest.h>

namespace danfe {
namespace {

using Lines = std::vector<std::string>;

TEST(WrapText, CasesOfThePage) {
  struct Case {
    std::string text;
    std::size_t max;
    Lines lines;
  };
  // An overlong word is cut into pieces of max, and its last piece stays alone: twelve y at max 5
  // give 5, 5 and 2, and "c" starts a new line although "yy c" would fit.
  const Case cases[] = {
      {"", 10, {""}},
      {"   \t ", 10, {""}},
      {"ab  cd", 10, {"ab cd"}},
      {std::string(25, 'x'), 10, {std::string(10, 'x'), std::string(10, 'x'), "xxxxx"}},
      {std::string(25, 'x') + " ab",
       10,
       {std::string(10, 'x'), std::string(10, 'x'), "xxxxx", "ab"}},
      {"ab " + std::string(12, 'y') + " c", 5, {"ab", "yyyyy", "yyyyy", "yy", "c"}},
      {"UNID\u00A0.", 4, {"UNID", "."}},
      {"UNID\u00A0.", 6, {"UNID ."}},
      {"um\ndois\u2003tr\u00EAs", 20, {"um dois três"}},
      {"VALOR UNITÁRIO", 9, {"VALOR", "UNITÁRIO"}},
      {"aa bb cc", 5, {"aa bb", "cc"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_text(c.text, c.max), c.lines) << c.text;
}

TEST(DecodeUtf8, EachInvalidByteIsItsOwnReplacement) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  constexpr char32_t r = 0xFFFD;
  const Case cases[] = {
      {"a\u00E7\u20AC\U0001F600", U"a\u00E7\u20AC\U0001F600"},
      {"\xE2\x82", {r, r}},  // truncated three-byte sequence: a replacement a byte
      {"\xE2\x82x", {r, r, U'x'}},
      {"\xF0\x9F\x98", {r, r, r}},
      {"\xED\xA0\x80", {r, r, r}},  // surrogate code point
      {"\xC0\xAF", {r, r}},         // overlong
      {"\xF4\x90\x80\x80", {r, r, r, r}},
      {"\x80\xC3\xA7", {r, U'\u00E7'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_utf8(c.in), c.out) << c.in;
    EXPECT_EQ(char_count(c.in), c.out.size()) << c.in;
  }
  // The samples sit on the borders between one, two, three and four byte forms.
  EXPECT_EQ(encode_utf8(U"\u007F\u0080\u07FF\u0800\uFFFD\U00010000\U0010FFFF"),
            "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF");
}

TEST(Ellipsize, CountsCharactersNotBytes) {
  // The mark counts towards the limit: four letters plus "…" make 5.
  EXPECT_EQ(ellipsize("ABCDEFGHIJ", 5), "ABCD…");
  EXPECT_EQ(ellipsize("ABCDEFGHIJ", 10), "ABCDEFGHIJ");
  EXPECT_EQ(ellipsize("AB", 0), "…");
  EXPECT_EQ(ellipsize("ÇÃÕÉÍ", 5), "ÇÃÕÉÍ");
  EXPECT_EQ(ellipsize("ÇÃÕÉÍÚ", 5), "ÇÃÕÉ…");
}

}  // namespace
}  // namespace danfe
