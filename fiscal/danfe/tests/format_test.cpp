/*
 * Pins down the text forms of numbers, tax identifiers, dates and WinAnsi strings. Each test is a
 * list of inputs with the exact output expected, including input that does not have the usual
 * shape and must pass through or lose characters in a known way.
 */
#include "danfe/format.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace danfe {
namespace {

TEST(FormatDecimalBr, ExactValueRoundedToHundredthsTiesToEven) {
  struct Case {
    double value;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // 0.125 and 0.375 are exact in binary, so they are true ties: 12.5 hundredths go down to the
  // even 12, and 37.5 up to 38. Thousands are not grouped and large values get no exponent.
  const Case cases[] = {
      {0, "0,00"},
      {1234.5, "1234,50"},
      {0.125, "0,12"},
      {0.375, "0,38"},
      {-3.25, "-3,25"},
      {1234567.891, "1234567,89"},
      {2.5, "2,50"},
      {10.999, "11,00"},
      {1.005, "1,00"},  // 1.005 is stored just below the tie
      {1e15, "1000000000000000,00"},
      {inf, "inf"},
      {-inf, "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_decimal_br(c.value), c.text) << c.value;
}

TEST(FormatDecimalBr, IgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string behind the returned pointer.
  const std::string saved = previous ? previous : "C";
  // Both locales use a decimal comma. Where neither is installed, nothing is checked.
  if (std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_EQ(format_decimal_br(1234.5), "1234,50");
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// Punctuation is stripped before the digits are counted, so a CNPJ already masked comes out the
// same. Any count without a mask, such as 12 digits, is left bare.
TEST(FormatCnpjCpf, MasksOnlyExactDigitCounts) {
  EXPECT_EQ(format_cnpj("12.345.678/0001-95"), "12.345.678/0001-95");
  EXPECT_EQ(format_cnpj("12345678000195"), "12.345.678/0001-95");
  EXPECT_EQ(format_cnpj("123"), "123");
  EXPECT_EQ(format_cnpj("12345678909"), "12345678909");  // a CPF stays bare under "CNPJ"
  EXPECT_EQ(format_cnpj_cpf("12345678909"), "123.456.789-09");
  EXPECT_EQ(format_cnpj_cpf("12345678000195"), "12.345.678/0001-95");
  EXPECT_EQ(format_cnpj_cpf("123456789012"), "123456789012");
  EXPECT_EQ(format_cnpj_cpf("1234"), "1234");
}

TEST(FormatDatetimeShort, DateAndHoursMinutes) {
  EXPECT_EQ(format_datetime_short("2024-03-15T10:20:30-03:00"), "2024-03-15 10:20");
  EXPECT_EQ(format_datetime_short("2024-03-15"), "2024-03-15");
  // A time shorter than five characters is kept as far as it goes; seconds and offset are cut off
  // without converting the zone.
  EXPECT_EQ(format_datetime_short("2024-03-15T9"), "2024-03-15 9");
}

TEST(ToWinAnsi, KeepsTypographicCharactersDropsTheRest) {
  EXPECT_EQ(to_winansi("€…—‘’“”"), "\x80\x85\x97\x91\x92\x93\x94");
  EXPECT_EQ(to_winansi("ção º"), "\xE7\xE3o \xBA");
  // Windows-1252 has codes for the no-break space and the soft hyphen, yet both are dropped, as
  // are control characters, with no space put in their place.
  EXPECT_EQ(to_winansi("a\u00A0b\u00ADc"), "abc");
  EXPECT_EQ(to_winansi("x中文y"), "xy");
  EXPECT_EQ(to_winansi("l1\nl2\tz\x7f"), "l1l2z");
  EXPECT_EQ(to_winansi("–•™Ÿ"), "\x96\x95\x99\x9F");
}

}  // namespace
}  // namespace danfe
