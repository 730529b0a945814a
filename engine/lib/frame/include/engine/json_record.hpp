#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal_core/result.hpp"
#include "fiscal_crypto/certificate/secret.hpp"

namespace engine {

// Why a JSON body was not accepted: not JSON at all (Syntax, answered 400) or JSON of the
// wrong shape (Shape, answered 422). The description names the fault and its line and column.
struct BodyFault {
  enum class Kind { Syntax, Shape };
  Kind kind;
  std::string description;
};

// What a field's JSON value must be. Every type but OptionalString is required; an
// OptionalString may be absent or null.
enum class JsonFieldType { Int32, UInt32, String, OptionalString };

// One field of a record: its JSON key, the type its value must have, and the member it fills.
// Made with json_field, which takes the type from the member.
template <class Record>
struct JsonField {
  std::string_view name;
  JsonFieldType type;
  // Stores an accepted value: the integer for Int32 and UInt32 (already range-checked), the
  // text for the string types. Not called for an absent or null OptionalString.
  void (*fill)(Record& record, std::int64_t number, std::string_view text);
};

// A flat record read strictly from a JSON object: a field given twice is refused, other keys are
// skipped whatever they hold. With accepts_array the same record may also come as an array of
// its fields in the order of `fields`.
template <class Record>
struct JsonRecordLayout {
  std::string_view name;
  std::span<const JsonField<Record>> fields;
  bool accepts_array = false;
};

namespace detail {

template <class Value>
struct JsonMember;
template <>
struct JsonMember<std::int32_t> {
  static constexpr JsonFieldType type = JsonFieldType::Int32;
  static void store(std::int32_t& member, std::int64_t number, std::string_view) {
    member = static_cast<std::int32_t>(number);
  }
};
template <>
struct JsonMember<std::uint32_t> {
  static constexpr JsonFieldType type = JsonFieldType::UInt32;
  static void store(std::uint32_t& member, std::int64_t number, std::string_view) {
    member = static_cast<std::uint32_t>(number);
  }
};
template <>
struct JsonMember<std::string> {
  static constexpr JsonFieldType type = JsonFieldType::String;
  static void store(std::string& member, std::int64_t, std::string_view text) {
    member.assign(text);
  }
};
template <>
struct JsonMember<std::optional<std::string>> {
  static constexpr JsonFieldType type = JsonFieldType::OptionalString;
  static void store(std::optional<std::string>& member, std::int64_t, std::string_view text) {
    member.emplace(text);
  }
};
// Copied straight into the secret's own storage.
template <>
struct JsonMember<fiscal::SecretText> {
  static constexpr JsonFieldType type = JsonFieldType::String;
  static void store(fiscal::SecretText& member, std::int64_t, std::string_view text) {
    member = fiscal::SecretText(text.begin(), text.end());
  }
};

template <class Pointer>
struct MemberOf;
template <class Record, class Value>
struct MemberOf<Value Record::*> {
  using record = Record;
  using value = Value;
};

// The reader itself, shared by every record type: it hands each accepted value to the sink.
class JsonRecordSink {
 public:
  virtual ~JsonRecordSink() = default;
  virtual std::size_t field_count() const = 0;
  virtual std::string_view field_name(std::size_t field) const = 0;
  virtual JsonFieldType field_type(std::size_t field) const = 0;
  // A new record starts; the following values fill it.
  virtual void begin_record() = 0;
  virtual void fill(std::size_t field, std::int64_t number, std::string_view text) = 0;
};

// One record at the top, or (with `list`) a top-level array of records.
fiscal::Result<void, BodyFault> read_json_records(std::string_view body,
                                                  std::string_view record_name, bool accepts_array,
                                                  bool list, JsonRecordSink& sink);

template <class Record>
class RecordListSink final : public JsonRecordSink {
 public:
  RecordListSink(const JsonRecordLayout<Record>& layout, std::vector<Record>& records)
      : layout_(layout), records_(records) {}
  std::size_t field_count() const override { return layout_.fields.size(); }
  std::string_view field_name(std::size_t field) const override {
    return layout_.fields[field].name;
  }
  JsonFieldType field_type(std::size_t field) const override { return layout_.fields[field].type; }
  void begin_record() override { records_.emplace_back(); }
  void fill(std::size_t field, std::int64_t number, std::string_view text) override {
    layout_.fields[field].fill(records_.back(), number, text);
  }

 private:
  const JsonRecordLayout<Record>& layout_;
  std::vector<Record>& records_;
};

}  // namespace detail

// The field called `name` fills the member `Member` (a pointer to a data member); the JSON type
// follows from the member's type: std::int32_t, std::uint32_t, std::string (or SecretText), or
// std::optional<std::string>.
template <auto Member>
constexpr auto json_field(std::string_view name) {
  using Traits = detail::MemberOf<decltype(Member)>;
  using Record = typename Traits::record;
  using Value = detail::JsonMember<typename Traits::value>;
  return JsonField<Record>{name, Value::type,
                           [](Record& record, std::int64_t number, std::string_view text) {
                             Value::store(record.*Member, number, text);
                           }};
}

// The layout's fields without the one called `name` (which must be there): the same record read
// by a caller that ignores that key like any unnamed one.
template <class Record, std::size_t N>
constexpr std::array<JsonField<Record>, N - 1> json_fields_without(
    const std::array<JsonField<Record>, N>& fields, std::string_view name) {
  std::array<JsonField<Record>, N - 1> kept{};
  std::size_t next = 0;
  for (const auto& field : fields) {
    if (field.name == name) continue;
    if (next == N - 1) throw "json_fields_without: no such field";
    kept[next++] = field;
  }
  return kept;
}

// A top-level JSON array of such records, in order; one unfit record fails the whole list.
template <class Record>
fiscal::Result<std::vector<Record>, BodyFault> decode_json_record_list(
    std::string_view body, const JsonRecordLayout<Record>& layout) {
  std::vector<Record> records;
  detail::RecordListSink<Record> sink(layout, records);
  auto read = detail::read_json_records(body, layout.name, layout.accepts_array, true, sink);
  if (!read) return fiscal::err(std::move(read).error());
  return records;
}

// One record, the whole body. An accepted body always began exactly one record.
template <class Record>
fiscal::Result<Record, BodyFault> decode_json_record(std::string_view body,
                                                     const JsonRecordLayout<Record>& layout) {
  std::vector<Record> records;
  detail::RecordListSink<Record> sink(layout, records);
  auto read = detail::read_json_records(body, layout.name, layout.accepts_array, false, sink);
  if (!read) return fiscal::err(std::move(read).error());
  return std::move(records.front());
}

}  // namespace engine
