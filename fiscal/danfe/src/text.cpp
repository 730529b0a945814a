#include "danfe/text.hpp"

#include <cstdint>

namespace danfe {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEllipsis = 0x2026;

// Decodes one scalar at `i`; advances `i` past it (one byte for an invalid sequence).
char32_t next_scalar(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t need;
  char32_t scalar;
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    scalar = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    scalar = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    scalar = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + need >= s.size()) {
    ++i;
    return kReplacement;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    const std::uint8_t b = byte(i + k);
    const bool in_range = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
    if (!in_range) {
      ++i;
      return kReplacement;
    }
    scalar = (scalar << 6) | (b & 0x3F);
  }
  i += need + 1;
  return scalar;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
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
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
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
    while (i < chars.size() && is_white_space(chars[i])) ++i;
    const std::size_t start = i;
    while (i < chars.size() && !is_white_space(chars[i])) ++i;
    if (start == i) break;
    const std::u32string_view word(chars.data() + start, i - start);
    if (word.size() > max_chars) {
      if (!current.empty()) lines.push_back(encode_utf8(current));
      current.clear();
      for (std::size_t p = 0; p < word.size(); p += max_chars)
        lines.push_back(encode_utf8(word.substr(p, max_chars)));
    } else if (current.empty()) {
      current = word;
    } else if (current.size() + 1 + word.size() <= max_chars) {
      current += U' ';
      current += word;
    } else {
      lines.push_back(encode_utf8(current));
      current = word;
    }
  }
  if (!current.empty()) lines.push_back(encode_utf8(current));
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::string ellipsize(std::string_view text, std::size_t max_chars) {
  if (char_count(text) <= max_chars) return std::string(text);
  std::u32string chars = decode_utf8(text);
  chars.resize(max_chars == 0 ? 0 : max_chars - 1);
  chars += kEllipsis;
  return encode_utf8(chars);
}

std::string mark_cut_line(std::string_view line) {
  const std::size_t n = char_count(line);
  return ellipsize(line, n >= 2 ? n - 2 : 0);
}

}  // namespace danfe
