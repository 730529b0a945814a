/*
 * Converts number text from the document into values without depending on the process locale.
 * parse_decimal is lenient and turns unusable text into 0, while parse_unsigned is strict and
 * returns no value, leaving the decision to its caller.
 */
#include "danfe/numbers.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace danfe {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Only `a` is folded, so `b` must be given in lower case.
bool equals_ascii_ci(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

// Whether `s` (sign already taken off) is digits with at most one point and at least one
// digit, then an optional exponent with digits.
bool is_decimal_literal(std::string_view s) {
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." alone
  // does not.
  std::size_t i = 0, digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < s.size() && is_digit(s[i])) ++i;
    if (i == start) return false;
  }
  return i == s.size();
}

}  // namespace

// Accepts a comma or a point as the decimal mark: "12,5" gives 12.5. Grouped text such as
// "1.234,56" becomes "1.234.56", has two points and gives 0.
double parse_decimal(std::optional<std::string_view> text) {
  if (!text) return 0;
  std::string s(*text);
  for (char& c : s)
    if (c == ',') c = '.';
  std::string_view body = s;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  // The sign is applied by hand because std::from_chars does not accept a leading "+".
  const double sign = negative ? -1.0 : 1.0;
  if (equals_ascii_ci(body, "inf") || equals_ascii_ci(body, "infinity"))
    return sign * std::numeric_limits<double>::infinity();
  if (equals_ascii_ci(body, "nan"))
    return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
  if (!is_decimal_literal(body)) return 0;

  double value = 0;
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range of double: the nearest value is infinity or zero.
    const std::size_t e = body.find_first_of("eE");
    // "1e-400" has a negative exponent and becomes zero, while "1e400" becomes infinity.
    const bool tiny = e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-';
    return sign * (tiny ? 0.0 : std::numeric_limits<double>::infinity());
  }
  if (ec != std::errc() || end != body.data() + body.size()) return 0;
  return sign * value;
}

// Accepts one leading "+" and then digits only; empty text or a lone "+" gives no value. `max`
// must be at least 9, or the subtraction below could wrap.
std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so nothing overflows. With max 255 and value 25, digit 5 gives a
    // limit of 25 and passes, while digit 6 gives 24 and is refused.
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace danfe
