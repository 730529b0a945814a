#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal_core/result.hpp"

namespace engine {

// Why a JSON body was not accepted: not JSON at all (Syntax, answered 400) or JSON of the
// wrong shape (Shape, answered 422). The description names the fault and its line and column.
struct BodyFault {
  enum class Kind { Syntax, Shape };
  Kind kind;
  std::string description;
};

enum class JsonFieldType { Int32, UInt32, String, OptionalString };

struct JsonFieldSpec {
  std::string_view name;
  JsonFieldType type;
};

// A flat record read strictly from a JSON object: every field but OptionalString is required,
// a field given twice is refused, other keys are skipped whatever they hold. With
// accepts_array the same record may come as an array of its fields in order.
struct JsonRecordSpec {
  std::string_view name;
  std::span<const JsonFieldSpec> fields;
  bool accepts_array = false;
};

struct JsonFieldValue {
  bool present = false;
  std::int64_t number = 0;          // Int32 and UInt32
  std::optional<std::string> text;  // String, OptionalString (nothing for null)
};

// One value per field of the record, in the record's field order.
fiscal::Result<std::vector<JsonFieldValue>, BodyFault> decode_json_record(
    std::string_view body, const JsonRecordSpec& spec);

// A top-level JSON array of such records, in order; one unfit record fails the whole list.
fiscal::Result<std::vector<std::vector<JsonFieldValue>>, BodyFault> decode_json_record_list(
    std::string_view body, const JsonRecordSpec& spec);

}  // namespace engine
