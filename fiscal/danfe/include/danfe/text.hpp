#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace danfe {

// Unicode scalar values of a UTF-8 text; a byte that starts no valid sequence becomes U+FFFD.
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view text);

// Length in characters (Unicode scalar values), never bytes.
std::size_t char_count(std::string_view text);

// The text broken into lines of at most `max_chars` characters at White_Space runs; a word
// longer than a line is cut into pieces of its own. Always at least one (possibly empty) line.
std::vector<std::string> wrap_text(std::string_view text, std::size_t max_chars);

// The text cut to at most `max_chars` characters, the last being U+2026 when it was cut.
std::string ellipsize(std::string_view text, std::size_t max_chars);

// The last kept line of a text that had more lines than shown: it loses its last three
// characters to the ellipsis.
std::string mark_cut_line(std::string_view line);

}  // namespace danfe
