/*
 * Turns JSON values into display text, walking lists and objects recursively. Reals take their own
 * path: they are first written in shortest scientific form, split into sign, digits and exponent,
 * and then laid out again in fixed or exponent notation.
 */
#include "app/helpers/text_form.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace {

QString utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

QString realText(double value) {
  if (std::isnan(value)) return u"NaN"_s;
  if (std::isinf(value)) return value < 0 ? u"-Infinity"_s : u"Infinity"_s;

  // The shortest digits that read back as the same double, as d.ddde±x.
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (error != std::errc()) return QString();
  const std::string scientific(buffer, end);
  const auto e = scientific.find('e');
  // The sign is read from the text, not from a comparison with zero, so that -0.0 keeps its minus.
  const bool negative = scientific.front() == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (scientific[i] != '.') digits += scientific[i];
  // The exponent arrives signed and with at least two digits; as a number, "-07" becomes -7 and is
  // later written without the padding.
  const int exponent = std::stoi(scientific.substr(e + 1));

  std::string text = negative ? "-" : "";
  const double magnitude = std::fabs(value);
  if (magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21)) {
    if (exponent >= 0) {
      // Digits before the point. For 100.25 the digits are 10025 and the exponent 2, so three go
      // before the point and 25 after it. For 1.2345678901234568e+20 there are 17 digits for 21
      // places, so four zeros are added.
      const std::size_t whole = std::size_t(exponent) + 1;
      std::string integer = digits.substr(0, std::min(whole, digits.size()));
      if (integer.size() < whole) integer.append(whole - integer.size(), '0');
      const std::string fraction = digits.size() > whole ? digits.substr(whole) : "0";
      text += integer + "." + fraction;
    } else {
      // For 1e-6 this puts 6 - 1 = 5 zeros ahead of the digit: 0.000001.
      text += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
  } else {
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += exponent < 0 ? "e-" : "e+";
    text += std::to_string(std::abs(exponent));
  }
  return utf8(text);
}

QString textForm(const nlohmann::ordered_json& value) {
  using Type = nlohmann::ordered_json::value_t;
  switch (value.type()) {
    case Type::string:
      return utf8(value.get_ref<const std::string&>());
    case Type::number_integer:
      return QString::number(value.get<std::int64_t>());
    case Type::number_unsigned:
      return QString::number(value.get<std::uint64_t>());
    case Type::number_float:
      return realText(value.get<double>());
    case Type::boolean:
      return value.get<bool>() ? u"true"_s : u"false"_s;
    case Type::array: {
      QStringList parts;
      for (const auto& element : value) parts.append(textForm(element));
      return u'[' + parts.join(u", "_s) + u']';
    }
    case Type::object: {
      QStringList parts;
      // Members come in the order the ordered JSON type holds them, not sorted by key.
      for (const auto& [key, element] : value.items())
        parts.append(utf8(key) + u": "_s + textForm(element));
      return u'{' + parts.join(u", "_s) + u'}';
    }
    case Type::binary:
    case Type::discarded:
    case Type::null:
      break;
  }
  return u"null"_s;
}
