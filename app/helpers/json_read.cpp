/*
 * Reads JSON values into Qt types without letting parser exceptions out of decode. Most keyed
 * readers go through member, which answers a missing key with a shared null, so absent and null
 * are handled alike. Number readers try a stored integer first and fall back to the text form,
 * checked by parseWholeNumber. Lenient readers give none or a fallback for what they cannot read,
 * while the OrAbsent ones return a Failure naming the field.
 */
#include "app/helpers/json_read.h"

#include <cmath>
#include <limits>

#include "app/helpers/app_helpers.h"
#include "app/helpers/date_text.h"
#include "app/helpers/text_form.h"

using namespace Qt::StringLiterals;

namespace json_read {

namespace {

// Lives at namespace scope because member returns it by reference, which must stay valid after the
// call.
const Json kNull;

// Both integer kinds of the parser (it stores non-negative integers as unsigned).
std::optional<qint64> integerValue(const Json& value) {
  // Unsigned is tested first because is_number_integer is also true for unsigned values. Reading
  // 9223372036854775808 as signed would wrap to a negative number, so anything above the qint64
  // maximum gives none.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
    return qint64(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

// Drops the fraction toward zero: 12.9 gives 12 and -12.9 gives -12. The limits are 2^63, which a
// qint64 cannot hold, and -2^63, which it can, hence >= on one side and < on the other. The check
// must precede the cast, which is undefined for values out of range.
std::optional<qint64> truncated(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double whole = std::trunc(value);
  if (whole >= 9.2233720368547758e18 || whole < -9.2233720368547758e18) return std::nullopt;
  return qint64(whole);
}

QString keyText(std::string_view key) {
  return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

Failure wrongKind(std::string_view key, const char* expected) {
  return Failure::format(u"O campo \""_s + keyText(key) + u"\" deveria ser "_s +
                         QString::fromLatin1(expected) + u'.');
}

}  // namespace

// Catches the library's base exception, since a number such as 1e999 raises an out-of-range error
// rather than a parse error.
Result<Json> decode(const QByteArray& bytes) {
  try {
    return Json::parse(bytes.cbegin(), bytes.cend());
  } catch (const Json::exception& error) {
    // The parser's message without its "[json.exception.parse_error.101] " tag.
    QString message = QString::fromUtf8(error.what());
    if (message.startsWith(u'[')) {
      const auto close = message.indexOf(u"] "_s);
      if (close >= 0) message = message.mid(close + 2);
    }
    return Failure::format(message);
  }
}

QByteArray encode(const Json& value) {
  const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  return QByteArray(text.data(), qsizetype(text.size()));
}

// The reference points into the object, so the object must outlive it and stay unmodified while it
// is used.
const Json& member(const Json& object, std::string_view key) {
  if (!object.is_object()) return kNull;
  const auto found = object.find(key);
  return found == object.end() ? kNull : *found;
}

std::optional<QString> asText(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return textForm(value);
}

std::optional<qint64> parseWholeNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  const qsizetype sign = trimmed.startsWith(u'+') || trimmed.startsWith(u'-') ? 1 : 0;
  const QStringView digits = QStringView(trimmed).sliced(sign);
  // isAllDigits accepts an empty text, so a lone "+" or "-" needs the separate empty check. The
  // digits are checked without the sign but converted with it: " -12 " gives -12, "12.0" none. A
  // number beyond 64 bits fails in toLongLong.
  if (digits.isEmpty() || !isAllDigits(digits)) return std::nullopt;
  bool ok = false;
  const qint64 number = trimmed.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return number;
}

qint64 readPricingInt(const Json& value) {
  if (const auto integer = integerValue(value)) return *integer;
  return parseWholeNumber(asText(value).value_or(QString())).value_or(0);
}

// A key holding 0 counts as found and ends the search, so the caller cannot tell it from the final
// 0.
qint64 jsonInt(const Json& object, std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) {
    const Json& value = member(object, key);
    if (const auto integer = integerValue(value)) return *integer;
    if (value.is_number_float()) {
      if (const auto whole = truncated(value.get<double>())) return *whole;
      // A real outside the 64-bit range gives way to the next key.
      continue;
    }
    if (const auto parsed = parseWholeNumber(textForm(value))) return *parsed;
  }
  return 0;
}

std::optional<qint64> readNullableInt(const Json& value) {
  if (value.is_null()) return std::nullopt;
  if (const auto integer = integerValue(value)) return integer;
  return parseWholeNumber(textForm(value));
}

// Truncates a real, 2.9 to 2, where readNullableInt sends it to the whole-number text check.
std::optional<qint64> readIntPayload(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  if (value.is_null()) return std::nullopt;
  if (const auto integer = integerValue(value)) return integer;
  if (value.is_number_float()) return truncated(value.get<double>());
  return parseWholeNumber(textForm(value));
}

std::optional<qint64> spedNullableInt(const Json& value) {
  if (const auto integer = integerValue(value)) return integer;
  if (value.is_null()) return std::nullopt;
  return parseWholeNumber(textForm(value).trimmed());
}

std::optional<double> readDouble(const Json& value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_number()) return value.get<double>();
  QString text = asText(value).value_or(QString()).trimmed();
  // "12,5" gives 12.5, but "1.234,56" becomes "1.234.56", which is no number, and gives none.
  text.replace(u',', u'.');
  bool ok = false;
  const double number = text.toDouble(&ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number;
}

double readPricingDouble(const Json& value) {
  return readDouble(value).value_or(0.0);
}

Result<QString> textOrAbsent(const Json& object, std::string_view key, QString fallback) {
  const Json& value = member(object, key);
  if (value.is_null()) return fallback;
  if (!value.is_string()) return wrongKind(key, "texto");
  return textForm(value);
}

Result<bool> boolOrAbsent(const Json& object, std::string_view key, bool fallback) {
  const Json& value = member(object, key);
  if (value.is_null()) return fallback;
  if (!value.is_boolean()) return wrongKind(key, "verdadeiro ou falso");
  return value.get<bool>();
}

// Integers above the qint64 maximum are refused with the same message as a wrong type, because
// integerValue gives none for both.
Result<qint64> intOrAbsent(const Json& object, std::string_view key, qint64 fallback) {
  const Json& value = member(object, key);
  if (value.is_null()) return fallback;
  const auto integer = integerValue(value);
  if (!integer) return wrongKind(key, "um numero inteiro");
  return *integer;
}

QString textField(const Json& object, std::string_view key, const QString& fallback) {
  return asText(member(object, key)).value_or(fallback);
}

std::optional<QString> optionalText(const Json& object, std::string_view key) {
  return asText(member(object, key));
}

std::optional<QDateTime> localDateTime(const Json& object, std::string_view key) {
  const auto text = optionalText(object, key);
  return text ? parseIsoToLocal(*text) : std::nullopt;
}

// Unwraps one level only: a text holding another quoted JSON text gives the empty object. Decoding
// errors are dropped, so the caller cannot tell them from an empty object.
Json decodeJsonObject(const Json& value) {
  if (value.is_object()) return value;
  if (!value.is_string()) return Json::object();
  const QByteArray text = QByteArray::fromStdString(value.get<std::string>());
  if (QString::fromUtf8(text).trimmed().isEmpty()) return Json::object();
  Result<Json> decoded = decode(text);
  if (!decoded || !decoded->is_object()) return Json::object();
  return std::move(decoded).value();
}

bool isLiteralTrue(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  // The type is tested first because get<bool> throws on any other kind; 1 and "true" therefore
  // give false.
  return value.is_boolean() && value.get<bool>();
}

QStringList textListField(const Json& object, std::string_view key) {
  QStringList texts;
  const Json& value = member(object, key);
  if (!value.is_array()) return texts;
  // No element is skipped, so positions match the array's.
  for (const Json& item : value) texts.append(textForm(item));
  return texts;
}

QString firstText(const Json& object, std::initializer_list<std::string_view> keys,
                  const QString& fallback) {
  for (const std::string_view key : keys) {
    const Json& value = member(object, key);
    if (value.is_null()) continue;
    // Trimming serves only the test; the text is returned with its surrounding blanks.
    if (QString text = textForm(value); !text.trimmed().isEmpty()) return text;
  }
  return fallback;
}

}  // namespace json_read
