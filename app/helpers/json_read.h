#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "app/helpers/result.h"

// The app's one JSON reader and the tolerant number readers the screens share. "None" below is
// an absent key or a JSON null. Integers are 64-bit, as the backend's counters are.
namespace json_read {

using Json = nlohmann::ordered_json;

// Parses a whole reply body; a body that is not JSON fails with the parser's own message.
Result<Json> decode(const QByteArray& bytes);

// Compact UTF-8 text of a value, invalid UTF-8 replaced.
QByteArray encode(const Json& value);

// The member `key` of an object, or a null value when `object` is no object or lacks it.
const Json& member(const Json& object, std::string_view key);

// None gives none; any other value its text form.
std::optional<QString> asText(const Json& value);

// A whole decimal number: optional sign, digits, surrounding blanks allowed; none otherwise.
std::optional<qint64> parseWholeNumber(const QString& text);

// An integer unchanged; otherwise the value's text form (none: the empty text) read as a whole
// number, else 0. A real such as 12.0 therefore gives 0.
qint64 readPricingInt(const Json& value);

// The first key giving a value: an integer unchanged, a real truncated toward zero, or a text
// form that reads as a whole number; 0 when none does.
qint64 jsonInt(const Json& object, std::initializer_list<std::string_view> keys);

// None gives none; an integer unchanged; otherwise the text form read as a whole number.
std::optional<qint64> readNullableInt(const Json& value);

// An integer unchanged; a real truncated toward zero; a text form read as a whole number; none
// for null, absent or anything unreadable.
std::optional<qint64> readIntPayload(const Json& object, std::string_view key);

// An integer unchanged; otherwise the text form, trimmed, read as a whole number.
std::optional<qint64> spedNullableInt(const Json& value);

// None gives none; a number as a double; otherwise the text form with every "," read as "."
// parsed as a finite number, none when it is not one ("inf", "nan" and "1e999" are none).
std::optional<double> readDouble(const Json& value);

// `readDouble`, 0 where it gives none.
double readPricingDouble(const Json& value);

// Lenient readers for records that are built whatever the reply holds: the text form of `key`
// (none: `fallback`), only the JSON literal true, the text forms of a list's elements (no list:
// none).
QString textField(const Json& object, std::string_view key, const QString& fallback = {});
bool isLiteralTrue(const Json& object, std::string_view key);
QStringList textListField(const Json& object, std::string_view key);

// An object unchanged; a text that is not blank decoded, when it holds an object; an empty object
// for anything else (none, a blank text, a text that is no JSON or holds no object, other kinds).
Json decodeJsonObject(const Json& value);

// Strict readers for models that must refuse a wrongly typed field: none gives the fallback, a
// value of the wrong kind fails (a real where an integer is required is the wrong kind).
Result<QString> textOrAbsent(const Json& object, std::string_view key, QString fallback = {});
Result<bool> boolOrAbsent(const Json& object, std::string_view key, bool fallback = false);
Result<qint64> intOrAbsent(const Json& object, std::string_view key, qint64 fallback = 0);

// The text form of the first key whose value is not blank once trimmed, else `fallback`.
QString firstText(const Json& object, std::initializer_list<std::string_view> keys,
                  const QString& fallback = {});

}  // namespace json_read
