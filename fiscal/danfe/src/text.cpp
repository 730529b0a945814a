/*
 * Measures, wraps and shortens UTF-8 text by Unicode scalars, not bytes. Decoding goes through
 * next_scalar throughout, so counting, wrapping and cutting agree on the length of a text with
 * invalid bytes.
 */
#include "danfe/text.hpp"

#include "fiscal_core/text.hpp"

namespace danfe {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEllipsis = 0x2026;

// Decodes one scalar at `i` and advances past it. Unlike the lossy decoder of fiscal-core, an
// invalid sequence is taken one byte at a time, so each invalid byte shows as its own U+FFFD.
char32_t next_scalar(std::string_view s, std::size_t& i) {
  const fiscal::Utf8Step step = fiscal::decode_utf8_at(s, i);
  i += step.valid ? step.length : 1;
  return step.valid ? step.scalar : kReplacement;
}

}  // namespace

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) out += next_scalar(text, i);
  return out;
}

std::string encode_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) fiscal::append_utf8(out, c);
  return out;
}

std::size_t char_count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) next_scalar(text, i);
  return n;
}

std::vector<std::string> wrap_text(std::string_view text, std::size_t max_chars) {
  const std::u32string chars = decode_utf8(text);
  std::vector<std::string> lines;
  std::u32string current;
  std::size_t i = 0;
  while (i < chars.size()) {
    while (i < chars.size() && fiscal::is_white_space(chars[i])) ++i;
    const std::size_t start = i;
    while (i < chars.size() && !fiscal::is_white_space(chars[i])) ++i;
    if (start == i) break;
    const std::u32string_view word(chars.data() + start, i - start);
    // Each piece of a long word gets its own line, and even a short last piece is not joined by
    // the next word. max_chars must be at least 1, as it is the step of the loop.
    if (word.size() > max_chars) {
      if (!current.empty()) lines.push_back(encode_utf8(current));
      current.clear();
      for (std::size_t p = 0; p < word.size(); p += max_chars)
        lines.push_back(encode_utf8(word.substr(p, max_chars)));
    } else if (current.empty()) {
      current = word;
    } else if (current.size() + 1 + word.size() <= max_chars) {
      // This space is the 1 in the test above: with a limit of 5, "aa" and "bb" share a line as 2
      // + 1 + 2.
      current += U' ';
      current += word;
    } else {
      lines.push_back(encode_utf8(current));
      current = word;
    }
  }
  if (!current.empty()) lines.push_back(encode_utf8(current));
  // An empty or blank text still yields one empty line.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

// Text that fits comes back byte for byte. Otherwise the ellipsis counts towards the limit, so
// "abcdef" at 4 gives "abc…"; at 0 the ellipsis alone is still returned for a text that is not
// empty.
std::string ellipsize(std::string_view text, std::size_t max_chars) {
  if (char_count(text) <= max_chars) return std::string(text);
  std::u32string chars = decode_utf8(text);
  chars.resize(max_chars == 0 ? 0 : max_chars - 1);
  chars += kEllipsis;
  return encode_utf8(chars);
}

// Asking for two characters fewer than the line has forces a cut, and the ellipsis takes one more
// place: 40 characters become 37 and the ellipsis. Lines of one to three become the ellipsis
// alone; an empty line stays empty.
std::string mark_cut_line(std::string_view line) {
  const std::size_t n = char_count(line);
  return ellipsize(line, n >= 2 ? n - 2 : 0);
}

}  // namespace danfe
