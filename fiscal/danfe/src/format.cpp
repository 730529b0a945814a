/*
 * Turns identifiers, times, amounts and texts into their printed form. Identifiers with an
 * unexpected number of digits and times without a 'T' come back unchanged, so odd input is shown
 * as it stands rather than reported. to_winansi maps UTF-8 to the single-byte codes of
 * WinAnsiEncoding and drops characters that have none.
 */
#include "danfe/format.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "danfe/text.hpp"
#include "fiscal_core/text.hpp"

namespace danfe {

std::string format_cnpj(std::string_view text) {
  const std::string d = fiscal::keep_ascii_digits(text);
  if (d.size() != 14) return std::string(text);
  // "12345678000195" becomes "12.345.678/0001-95".
  return d.substr(0, 2) + '.' + d.substr(2, 3) + '.' + d.substr(5, 3) + '/' + d.substr(8, 4) + '-' +
         d.substr(12, 2);
}

std::string format_cnpj_cpf(std::string_view text) {
  const std::string d = fiscal::keep_ascii_digits(text);
  if (d.size() == 11)
    return d.substr(0, 3) + '.' + d.substr(3, 3) + '.' + d.substr(6, 3) + '-' + d.substr(9, 2);
  if (d.size() == 14) return format_cnpj(d);
  return std::string(text);
}

std::string format_datetime_short(std::string_view text) {
  const std::size_t t = text.find('T');
  if (t == std::string_view::npos) return std::string(text);
  // The text is cut, not converted: "YYYY-MM-DDThh:mm:ss-03:00" becomes "YYYY-MM-DD hh:mm", with
  // the offset ignored. A shorter time part is taken as far as it goes.
  std::string out(text.substr(0, t));
  out += ' ';
  out += text.substr(t + 1, 5);
  return out;
}

std::string format_decimal_br(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The largest double has 309 integer digits.
  std::array<char, 400> buffer;
  // std::to_chars ignores the locale and writes a point, which is then replaced: 1234.5 becomes
  // "1234,50", without thousands separators.
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, 2);
  std::string out(buffer.data(), ec == std::errc() ? end : buffer.data());
  const std::size_t point = out.find('.');
  if (point != std::string::npos) out[point] = ',';
  return out;
}

namespace {

// Codes 128 to 159 of WinAnsiEncoding; 0 marks a code the encoding leaves unused.
constexpr std::array<char32_t, 32> kWinAnsiHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int winansi_code(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return static_cast<int>(c);
  // U+00A0 and U+00AD have no code of their own: 160 and 173 are the space and hyphen again.
  if (c >= 0xA1 && c <= 0xFF && c != 0xAD) return static_cast<int>(c);
  // The index is the offset from 128: U+2014 stands at 23 and gives 151. Testing `c != 0` keeps
  // U+0000 from matching an unused slot.
  for (std::size_t i = 0; i < kWinAnsiHigh.size(); ++i)
    if (kWinAnsiHigh[i] == c && c != 0) return static_cast<int>(0x80 + i);
  return -1;
}

}  // namespace

std::string to_winansi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  bool ascii = true;
  for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // Gives the same result as the general path without decoding. Control characters vanish in both
  // and leave no space, so "A", a tab and "B" become "AB".
  if (ascii) {
    for (char c : utf8)
      if (c >= 0x20 && c <= 0x7E) out += c;
    return out;
  }
  for (char32_t c : decode_utf8(utf8)) {
    const int code = winansi_code(c);
    if (code >= 0) out += static_cast<char>(code);
  }
  return out;
}

}  // namespace danfe
