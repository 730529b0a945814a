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

bool is_valid_utf8(std::string_view bytes);

// Valid UTF-8 unchanged; every maximal invalid subsequence becomes U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// Case folding of ASCII letters only.
std::string ascii_lowercase(std::string_view text);
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);

}  // namespace fiscal
