#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <type_traits>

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
// The key's text, or none when it is absent, null or no text.
std::optional<QString> optionalText(const Json& object, std::string_view key);
// The key's ISO date and time in local time (the backend writes them with "Z", an offset or
// neither), or none when it is absent or no date.
std::optional<QDateTime> localDateTime(const Json& object, std::string_view key);
bool isLiteralTrue(const Json& object, std::string_view key);
QStringList textListField(const Json& object, std::string_view key);

// An object unchanged; a text that is not blank decoded, when it holds an object; an empty object
// for anything else (none, a blank text, a text that is no JSON or holds no object, other kinds).
Json decodeJsonObject(const Json& value);

// Strict readers for records that must refuse a wrongly typed field: none gives the fallback, a
// value of the wrong kind fails (a real where an integer is required is the wrong kind).
Result<QString> textOrAbsent(const Json& object, std::string_view key, QString fallback = {});
Result<bool> boolOrAbsent(const Json& object, std::string_view key, bool fallback = false);
Result<qint64> intOrAbsent(const Json& object, std::string_view key, qint64 fallback = 0);

// The text form of the first key whose value is not blank once trimmed, else `fallback`.
QString firstText(const Json& object, std::initializer_list<std::string_view> keys,
                  const QString& fallback = {});

// What the list reader gives for a value that is no JSON array.
enum class ListPolicy {
  EmptyIfNotAList,  // an empty list
  NoneIfNotAList,   // none, so that the caller keeps what it has
};

namespace list_detail {
template <class Read>
struct Fallible : std::false_type {};
template <class T>
struct Fallible<Result<T>> : std::true_type {};
template <class T>
auto read(const Json& object) {
  if constexpr (std::is_same_v<T, Json>)
    return object;
  else
    return T::fromJson(object);
}

}  // namespace list_detail

// The one list reader: the elements of a JSON array that are objects, in order, each read by
// `T::fromJson` (`Json` keeps them as they are); the other elements are skipped. A value that is
// no array gives what `policy` says: a `QList<T>`, or a `std::optional<QList<T>>` for
// `NoneIfNotAList`. When `T::fromJson` gives a `Result`, so does the list, failing with the first
// object that cannot be read.
template <class T = Json, ListPolicy policy = ListPolicy::EmptyIfNotAList>
auto objectList(const Json& value) {
  using Read = decltype(list_detail::read<T>(value));
  using List = QList<T>;
  using Shown = std::conditional_t<policy == ListPolicy::NoneIfNotAList, std::optional<List>, List>;
  using Out = std::conditional_t<list_detail::Fallible<Read>::value, Result<Shown>, Shown>;
  if (!value.is_array()) return Out(Shown());
  List items;
  for (const Json& element : value) {
    if (!element.is_object()) continue;
    if constexpr (list_detail::Fallible<Read>::value) {
      Read item = list_detail::read<T>(element);
      if (!item) return Out(item.failure());
      items.append(std::move(item).value());
    } else {
      items.append(list_detail::read<T>(element));
    }
  }
  return Out(Shown(std::move(items)));
}

}  // namespace json_read
