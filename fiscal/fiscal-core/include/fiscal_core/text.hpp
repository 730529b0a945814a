#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fiscal {

// The characters "0" to "9" of a text, in order; digits of other scripts are dropped.
std::string keep_ascii_digits(std::string_view text);

// The ASCII letters of a text, in order, case kept; accented letters are dropped.
std::string keep_ascii_letters(std::string_view text);

// The first n characters (Unicode scalar values) of a UTF-8 text, or all of it, with no mark
// added. A byte that does not start a valid sequence counts as one character.
std::string first_chars(std::string_view text, std::size_t n);

// The text without leading and trailing Unicode White_Space (the no-break space among it).
std::string_view trim_white_space(std::string_view text);

// Byte offset of the first Unicode White_Space character, or npos when there is none.
std::size_t find_white_space(std::string_view text);

// One step of a UTF-8 decoder that follows the Unicode rules for maximal subparts.
struct Utf8Step {
  char32_t scalar;     // meaningful only when valid
  std::size_t length;  // bytes taken; for an invalid sequence, its maximal valid prefix (>= 1)
  bool valid;
};

// The step that starts at byte `at`, which must lie inside `bytes`.
Utf8Step decode_utf8_at(std::string_view bytes, std::size_t at);

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& out, char32_t scalar);

// Unicode White_Space property (the no-break space among it).
bool is_white_space(char32_t c);

bool is_valid_utf8(std::string_view bytes);

// Valid UTF-8 unchanged; every maximal invalid subsequence becomes U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// Case folding of ASCII letters only.
std::string ascii_lowercase(std::string_view text);
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);

}  // namespace fiscal
