/*
 * Exercises the text helpers where bytes, characters and ASCII part ways: accented letters,
 * Unicode white space and invalid UTF-8. Filtering and case folding act on ASCII only, counting
 * and trimming go by whole characters, and positions are reported in bytes.
 */
#include "fiscal_core/text.hpp"

#include <gtest/gtest.h>

namespace fiscal {
namespace {

TEST(Text, KeepsAsciiDigitsAndLetters) {
  EXPECT_EQ(keep_ascii_digits("12.345.678/0001-90"), "12345678000190");
  EXPECT_EQ(keep_ascii_digits("١٢3"), "3");  // Arabic-Indic digits are not ASCII
  EXPECT_EQ(keep_ascii_digits("abc"), "");
  EXPECT_EQ(keep_ascii_digits("12.345/6-7 ٣"), "1234567");
  EXPECT_EQ(keep_ascii_letters(" s-P "), "sP");
  EXPECT_EQ(keep_ascii_letters("São"), "So");
}

TEST(Text, FirstCharsCountsScalarValues) {
  EXPECT_EQ(first_chars("ação", 2), "aç");
  EXPECT_EQ(first_chars("€€€", 2), "€€");
  EXPECT_EQ(first_chars("ab", 5), "ab");
  EXPECT_EQ(first_chars("", 3), "");
  // An invalid byte counts as one character, so "a" and 0xFF use up the two allowed. The literal
  // is split because "b" would otherwise be read as part of the hex escape.
  EXPECT_EQ(first_chars("a\xFF"
                        "b",
                        2),
            "a\xFF");
}

TEST(Text, TrimsUnicodeWhiteSpace) {
  EXPECT_EQ(trim_white_space("  x y\t\r\n"), "x y");
  EXPECT_EQ(trim_white_space("\u00A0\u2003x\u3000\u00A0"), "x");
  EXPECT_EQ(trim_white_space("\u200Bx"), "\u200Bx");  // zero-width space is not White_Space
  EXPECT_EQ(trim_white_space(" \u0085 "), "");
  EXPECT_EQ(trim_white_space("é "), "é");
  EXPECT_EQ(trim_white_space("\u00A0\t a b \u3000\n"), "a b");
  EXPECT_EQ(trim_white_space("\u2028"), "");
  EXPECT_EQ(trim_white_space("\uFEFFx"), "\uFEFFx");  // a byte order mark is not white space

  EXPECT_EQ(find_white_space("abc"), std::string_view::npos);
  EXPECT_EQ(find_white_space("a b"), 1u);
  EXPECT_EQ(find_white_space("\xFF\xC3\u00A0x"), 2u);  // two invalid bytes, then a no-break space
  // Offsets are in bytes: "x" takes one, the zero-width space three and "y" one, which puts the
  // ideographic space at 5.
  EXPECT_EQ(find_white_space("x\u200By\u3000"), 5u);
}

TEST(Text, LossyUtf8ReplacesMaximalSubparts) {
  struct Case {
    std::string in;
    std::string out;
  };
  // U+FFFD, the replacement character, in UTF-8.
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"ação", "ação"},
      {"a\xFF"
       "b",
       "a" + r + "b"},
      {"\xE2\x82", r},  // truncated three-byte sequence: one replacement
      {"\xE2\x82x", r + "x"},
      {"\xED\xA0\x80", r + r + r},          // surrogate code point: each byte replaced
      {"\xC0\xAF", r + r},                  // overlong
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_utf8_lossy(c.in), c.out);
    // Decoding changes a text only when it is invalid, so the same rows also test the validity
    // check.
    EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out);
  }
}

TEST(Text, AsciiCaseFolding) {
  EXPECT_EQ(ascii_lowercase("ProDUÇÃO"), "produÇÃo");
  EXPECT_TRUE(equals_ignore_ascii_case("Sim", "SIM"));
  EXPECT_FALSE(equals_ignore_ascii_case("sim", "sin"));
}

}  // namespace
}  // namespace fiscal
