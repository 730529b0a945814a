/*
 * Reads a JSON body into records in one pass over Boost.JSON parser events, without building a
 * document tree. EventHandler forwards the events to one of two sinks: RecordReader fills the
 * records and remembers the first shape fault by its event number, while EventCounter only counts.
 * After a parser error or a shape fault, locate parses the text again to find the byte offset,
 * which position_text turns into line and column. Both sinks must count the same events, or the
 * reported position would be wrong.
 */
#include "engine/json_record.hpp"

#include <openssl/crypto.h>

#include <boost/json/basic_parser_impl.hpp>
#include <limits>

namespace engine {
namespace {

namespace json = boost::json;
using json::error_code;

// Final (non-partial) parser events are numbered in document order; the numbering does not
// depend on how the input is split, which lets a fault found in one fast pass be located
// exactly by a second, slower pass.
enum class EventKind { Other, Number };

// Adapts the callbacks that basic_parser requires to the smaller interface of a sink, which is
// borrowed and must outlive the parser. The start and end of the document and the parts of a text
// are not numbered as events.
template <class Sink>
struct EventHandler {
  // The parser requires these constants. The largest size_t leaves lengths and counts unlimited,
  // so nesting depth is the one limit set here.
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);

  Sink* sink;
  explicit EventHandler(Sink* s) : sink(s) {}

  bool on_document_begin(error_code&) { return true; }
  bool on_document_end(error_code&) { return true; }
  bool on_array_begin(error_code& ec) { return sink->array_begin(ec); }
  bool on_array_end(std::size_t, error_code& ec) { return sink->container_end(ec); }
  bool on_object_begin(error_code& ec) { return sink->object_begin(ec); }
  bool on_object_end(std::size_t, error_code& ec) { return sink->container_end(ec); }
  bool on_string_part(json::string_view s, std::size_t, error_code&) {
    sink->text_part(s);
    return true;
  }
  bool on_string(json::string_view s, std::size_t, error_code& ec) { return sink->string(s, ec); }
  bool on_key_part(json::string_view s, std::size_t, error_code&) {
    sink->text_part(s);
    return true;
  }
  bool on_key(json::string_view s, std::size_t, error_code& ec) { return sink->key(s, ec); }
  bool on_number_part(json::string_view s, error_code&) {
    sink->text_part(s);
    return true;
  }
  bool on_int64(std::int64_t i, json::string_view s, error_code& ec) {
    return sink->integer(i, false, s, ec);
  }
  bool on_uint64(std::uint64_t u, json::string_view s, error_code& ec) {
    // Boost reports an unsigned integer only when it is too large for int64, so the cast wraps.
    // The true flag tells the sink to refuse the value without looking at the number.
    return sink->integer(static_cast<std::int64_t>(u), true, s, ec);
  }
  bool on_double(double, json::string_view s, error_code& ec) { return sink->floating(s, ec); }
  bool on_bool(bool b, error_code& ec) { return sink->boolean(b, ec); }
  bool on_null(error_code& ec) { return sink->null(ec); }
  bool on_comment_part(json::string_view, error_code&) { return true; }
  bool on_comment(json::string_view, error_code&) { return true; }
};

// Counts events and stops the parser when the wanted one fires.
struct EventCounter {
  std::size_t target;
  std::size_t count = 0;
  bool reached = false;
  bool reached_on_number = false;

  bool event(error_code& ec, EventKind kind) {
    if (++count != target) return true;
    reached = true;
    reached_on_number = kind == EventKind::Number;
    // A callback that returns false must also set an error, and that is how locate notices the
    // stop. `reached` tells this stop from a real syntax error.
    ec = json::error::exception;
    return false;
  }
  bool array_begin(error_code& ec) { return event(ec, EventKind::Other); }
  bool object_begin(error_code& ec) { return event(ec, EventKind::Other); }
  bool container_end(error_code& ec) { return event(ec, EventKind::Other); }
  void text_part(json::string_view) {}
  bool string(json::string_view, error_code& ec) { return event(ec, EventKind::Other); }
  bool key(json::string_view, error_code& ec) { return event(ec, EventKind::Other); }
  bool integer(std::int64_t, bool, json::string_view, error_code& ec) {
    return event(ec, EventKind::Number);
  }
  bool floating(json::string_view, error_code& ec) { return event(ec, EventKind::Number); }
  bool boolean(bool, error_code& ec) { return event(ec, EventKind::Other); }
  bool null(error_code& ec) { return event(ec, EventKind::Other); }
};

// Events are counted from 1, so a target of 0 never matches and the parser runs on to a syntax
// error or to the end.
constexpr std::size_t kNoEvent = 0;

// Deep enough for any body or list the engine reads; deeper input is refused as malformed.
json::parse_options parse_options() {
  json::parse_options options;
  options.max_depth = 128;
  return options;
}

// Byte offset at which event `target` fires (just past its last byte), or, with kNoEvent, at
// which the first syntax error is met. Whole chunks are fed up to the chunk where it happens,
// then single bytes, so the cost stays close to one parse.
std::size_t locate(std::string_view text, std::size_t target) {
  // For a 10000-byte text with its error at offset 5000, the first pass stops in the chunk that
  // starts at 4096. The second feeds bytes 0 to 4095 as one chunk, then single bytes from 4096 on.
  constexpr std::size_t kChunk = 4096;
  const auto run = [&](std::size_t byte_wise_from, bool& stopped) -> std::size_t {
    EventCounter counter{target};
    // Each pass needs a new parser and counter: a parser cannot go on after an error, and event
    // numbers count from the start of the document.
    json::basic_parser<EventHandler<EventCounter>> parser(parse_options(), &counter);
    error_code ec;
    std::size_t offset = 0;
    while (offset < text.size()) {
      const std::size_t step =
          offset >= byte_wise_from ? 1 : std::min(kChunk, text.size() - offset);
      parser.write_some(true, text.data() + offset, step, ec);
      if (ec) {
        stopped = true;
        if (step != 1) return offset;  // the chunk where it happens
        // A number ends only when the byte after it is seen, so that byte's offset is already just
        // past the number. In {"a":12} the event fires on the brace at offset 7. Other events fire
        // on their own last byte, hence the added one.
        if (counter.reached) return counter.reached_on_number ? offset : offset + 1;
        return offset;
      }
      offset += step;
    }
    // This empty last write tells the parser that the text is over. It completes a number that
    // ends the text and reports a document cut short; in both cases the position is the end of the
    // text.
    parser.write_some(false, nullptr, 0, ec);
    stopped = static_cast<bool>(ec);
    return text.size();
  };
  bool stopped = false;
  const std::size_t chunk_start = run(std::numeric_limits<std::size_t>::max(), stopped);
  if (!stopped || chunk_start == text.size()) return chunk_start;
  return run(chunk_start, stopped);
}

// Lines count from 1. With `at_character` the column is that of the character at `offset`; without
// it, that of the last byte before. On a single line, offset 7 gives column 8 or 7.
std::string position_text(std::string_view text, std::size_t offset, bool at_character) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  const std::size_t column = offset - line_start + (at_character ? 1 : 0);
  return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

std::string_view expected_text(JsonFieldType type) {
  switch (type) {
    case JsonFieldType::Int32:
      return "i32";
    case JsonFieldType::UInt32:
      return "u32";
    default:
      return "a string";
  }
}

// Reads records from the parser events: one record at the top, or every element of a top-level
// array, handing each accepted value to the sink, which fills the record's member. Values below
// a record's fields are only checked for syntax, never stored, so memory stays bounded by the
// records themselves.
class RecordReader {
 public:
  // Depth is the number of containers open. A single record opens at depth 0 and has its fields at
  // depth 1; in a list these are 1 and 2. The sink and the record name are borrowed for the
  // reader's whole life.
  RecordReader(detail::JsonRecordSink& sink, std::string_view record_name, bool accepts_array,
               bool list)
      : sink_(sink),
        record_name_(record_name),
        accepts_array_(accepts_array),
        record_depth_(list ? 1 : 0),
        list_(list) {
    start_record();
  }
  // The scratch buffer held every text read, secrets among them: it is wiped with its whole
  // capacity. The body itself belongs to the caller.
  ~RecordReader() {
    // Resizing to the capacity does not reallocate, and it brings the unused tail, where longer
    // earlier texts may remain, within the wiped size.
    scratch_.resize(scratch_.capacity());
    OPENSSL_cleanse(scratch_.data(), scratch_.size());
  }

  bool array_begin(error_code&) { return begin_container("sequence", true); }
  bool object_begin(error_code&) { return begin_container("map", false); }

  bool container_end(error_code&) {
    ++events_;
    if (--depth_ == record_depth_) finish_record();
    return true;
  }

  void text_part(json::string_view s) {
    // The parser may deliver one text in several parts, the last of them with string(), key() or a
    // number event. The parts gather in scratch_ until then; text below the fields is dropped
    // here.
    if (depth_ <= field_depth()) fiscal::append_wiping(scratch_, s);
  }

  bool key(json::string_view s, error_code&) {
    ++events_;
    // Only keys of the record itself are looked up. An unknown name leaves current_field_ at -1,
    // and its value is then ignored.
    if (depth_ == field_depth() && !record_is_array_) {
      fiscal::append_wiping(scratch_, s);
      current_field_ = find_field(scratch_);
      if (current_field_ >= 0 && seen_[current_field_])
        shape_fault("duplicate field `" + scratch_ + "`", false);
    }
    scratch_.clear();
    return true;
  }

  bool string(json::string_view s, error_code&) {
    return scalar(Scalar{Scalar::Kind::String, 0, false}, s);
  }
  bool integer(std::int64_t n, bool is_unsigned, json::string_view s, error_code&) {
    return scalar(Scalar{Scalar::Kind::Integer, n, is_unsigned}, s);
  }
  bool floating(json::string_view s, error_code&) {
    return scalar(Scalar{Scalar::Kind::Float, 0, false}, s);
  }
  bool boolean(bool b, error_code&) {
    return scalar(Scalar{Scalar::Kind::Boolean, 0, false}, b ? "true" : "false");
  }
  bool null(error_code&) { return scalar(Scalar{Scalar::Kind::Null, 0, false}, {}); }

  // `event` is the number locate searches for; `field` is -1 when the fault is not tied to one
  // field's value.
  struct Fault {
    std::string message;
    std::size_t event;
    int field;
  };
  const std::optional<Fault>& fault() const { return fault_; }

 private:
  struct Scalar {
    enum class Kind { String, Integer, Float, Boolean, Null, Container } kind;
    std::int64_t number;
    bool is_unsigned;
  };

  std::size_t field_depth() const { return record_depth_ + 1; }
  std::size_t field_count() const { return sink_.field_count(); }

  void start_record() {
    seen_.assign(field_count(), false);
    elements_ = 0;
    current_field_ = -1;
    record_is_array_ = false;
  }

  int find_field(std::string_view name) const {
    for (std::size_t i = 0; i < field_count(); ++i)
      if (sink_.field_name(i) == name) return static_cast<int>(i);
    return -1;
  }

  std::string describe(const Scalar& v) const {
    switch (v.kind) {
      case Scalar::Kind::String:
        return "string \"" + scratch_ + "\"";
      case Scalar::Kind::Integer:
        return "integer `" + scratch_ + "`";
      case Scalar::Kind::Float:
        return "floating point `" + scratch_ + "`";
      case Scalar::Kind::Boolean:
        return "boolean `" + scratch_ + "`";
      case Scalar::Kind::Null:
        return "null";
      default:
        return std::string(container_kind_);
    }
  }

  std::string expected_record() const { return "struct " + std::string(record_name_); }

  // Keeps the first fault only and lets parsing go on, so a syntax error further along is still
  // found and takes precedence. Values after the fault may still reach the sink.
  void shape_fault(std::string message, bool with_field) {
    if (!fault_) fault_ = Fault{std::move(message), events_, with_field ? current_field_ : -1};
  }

  bool scalar(const Scalar& v, json::string_view text) {
    ++events_;
    if (depth_ <= field_depth()) {
      fiscal::append_wiping(scratch_, text);
      value(v);
    }
    // Cleared after every scalar, at whatever depth, so that the next key or value starts empty.
    scratch_.clear();
    return true;
  }

  bool begin_container(std::string_view kind, bool is_array) {
    ++events_;
    container_kind_ = kind;
    // The depth before the container opens decides its role: the list itself, a record, or a value
    // in a field's place. Anything deeper only moves the depth.
    if (list_ && depth_ == 0) {
      if (!is_array)
        shape_fault("invalid type: map, expected a sequence of " + expected_record(), false);
    } else if (depth_ == record_depth_) {
      start_record();
      sink_.begin_record();
      record_is_array_ = is_array;
      if (is_array && !accepts_array_)
        shape_fault("invalid type: sequence, expected " + expected_record(), false);
    } else if (depth_ == field_depth()) {
      value(Scalar{Scalar::Kind::Container, 0, false});
    }
    ++depth_;
    return true;
  }

  void value(const Scalar& v) {
    if (depth_ < record_depth_ || (list_ && depth_ == 0)) {
      shape_fault("invalid type: " + describe(v) + ", expected a sequence of " + expected_record(),
                  false);
      return;
    }
    if (depth_ == record_depth_) {
      shape_fault("invalid type: " + describe(v) + ", expected " + expected_record(), false);
      return;
    }
    if (record_is_array_) {
      // In an array the position names the field. With two fields, a third element has index 2 and
      // is refused as "invalid length 3".
      current_field_ = static_cast<int>(elements_++);
      if (current_field_ >= static_cast<int>(field_count())) {
        current_field_ = -1;
        shape_fault(
            "invalid length " + std::to_string(elements_) + ", expected fewer elements in array",
            false);
        return;
      }
    }
    if (current_field_ < 0) return;
    const auto field = static_cast<std::size_t>(current_field_);
    const JsonFieldType type = sink_.field_type(field);
    // Set before the type checks, so a field with a wrong or null value still counts as present.
    seen_[field] = true;
    const auto type_fault = [&] {
      shape_fault("invalid type: " + describe(v) + ", expected " + std::string(expected_text(type)),
                  true);
    };
    switch (type) {
      case JsonFieldType::Int32:
      case JsonFieldType::UInt32: {
        if (v.kind != Scalar::Kind::Integer) return type_fault();
        const bool is_i32 = type == JsonFieldType::Int32;
        const std::int64_t lo = is_i32 ? std::numeric_limits<std::int32_t>::min() : 0;
        const std::int64_t hi = is_i32 ? std::numeric_limits<std::int32_t>::max()
                                       : std::numeric_limits<std::uint32_t>::max();
        // is_unsigned is tested first because the number has wrapped in that case. For u32,
        // 4294967295 passes and 4294967296 does not.
        if (v.is_unsigned || v.number < lo || v.number > hi) {
          shape_fault("invalid value: integer `" + scratch_ + "`, expected " +
                          std::string(expected_text(type)),
                      true);
          return;
        }
        return sink_.fill(field, v.number, {});
      }
      case JsonFieldType::OptionalString:
        // Null leaves an optional field unfilled; for the other types it is a type fault.
        if (v.kind == Scalar::Kind::Null) return;
        [[fallthrough]];
      case JsonFieldType::String:
        if (v.kind != Scalar::Kind::String) return type_fault();
        // scratch_ is cleared as soon as value() returns, so the sink has to take its own copy of
        // the text.
        return sink_.fill(field, 0, scratch_);
    }
  }

  // Runs when the record's container closes. An object must have shown every field that is not
  // optional; an array is judged by its length alone.
  void finish_record() {
    current_field_ = -1;
    if (!record_is_array_) {
      for (std::size_t i = 0; i < field_count(); ++i) {
        if (!seen_[i] && sink_.field_type(i) != JsonFieldType::OptionalString) {
          shape_fault("missing field `" + std::string(sink_.field_name(i)) + "`", false);
          return;
        }
      }
      return;
    }
    // Only trailing optional fields may be left out of an array. With string, optional, string,
    // optional, `required` is 3: three elements pass, two do not.
    std::size_t required = 0;
    for (std::size_t i = 0; i < field_count(); ++i)
      if (sink_.field_type(i) != JsonFieldType::OptionalString) required = i + 1;
    if (elements_ < required)
      shape_fault("invalid length " + std::to_string(elements_) + ", expected " +
                      expected_record() + " with " + std::to_string(field_count()) + " elements",
                  false);
  }

  detail::JsonRecordSink& sink_;
  const std::string_view record_name_;
  const bool accepts_array_;
  const std::size_t record_depth_;
  const bool list_;
  std::vector<bool> seen_;
  std::optional<Fault> fault_;
  std::string scratch_;
  std::string_view container_kind_;
  std::size_t depth_ = 0;
  std::size_t events_ = 0;
  std::size_t elements_ = 0;
  int current_field_ = -1;
  bool record_is_array_ = false;
};

}  // namespace

namespace detail {

// Returns the first problem by rank: a parser error, then trailing characters, then a shape fault.
// After an error the sink may hold partly filled records, so the caller must not use them.
fiscal::Result<void, BodyFault> read_json_records(std::string_view body,
                                                  std::string_view record_name, bool accepts_array,
                                                  bool list, JsonRecordSink& sink) {
  RecordReader reader(sink, record_name, accepts_array, list);
  json::basic_parser<EventHandler<RecordReader>> parser(parse_options(), &reader);
  error_code ec;
  // The whole body goes in at once, and `false` says nothing follows, so an unfinished document is
  // an error. Characters after a complete document are not one, which is why `consumed` is checked
  // below.
  const std::size_t consumed = parser.write_some(false, body.data(), body.size(), ec);

  if (ec) {
    const std::size_t at = locate(body, kNoEvent);
    // When the error lies at the end of the body there is no character to point at, so the column
    // is that of the last byte.
    return fiscal::err(BodyFault{BodyFault::Kind::Syntax,
                                 ec.message() + position_text(body, at, at < body.size())});
  }
  if (consumed < body.size()) {
    return fiscal::err(BodyFault{BodyFault::Kind::Syntax,
                                 "trailing characters" + position_text(body, consumed, true)});
  }
  if (const auto& fault = reader.fault()) {
    std::string where = "struct " + std::string(record_name);
    if (fault->field >= 0)
      where +=
          ", field `" + std::string(sink.field_name(static_cast<std::size_t>(fault->field))) + "`";
    return fiscal::err(BodyFault{
        BodyFault::Kind::Shape,
        where + ": " + fault->message + position_text(body, locate(body, fault->event), false)});
  }
  return {};
}

}  // namespace detail
}  // namespace engine
