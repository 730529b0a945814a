/*
 * Handles UTF-8 text by bytes and by characters. decode_utf8_at is the core: the functions that
 * must see whole characters call it at an offset and advance by the length it returns, which is at
 * least 1 even for invalid input, so their loops always end. The ASCII filters and case functions
 * work on single bytes instead, which is sound because every byte of a multi-byte character is
 * 0x80 or above.
 */
#include "fiscal_core/text.hpp"

#include <cstdint>

namespace fiscal {
namespace {

// Byte length of the white-space character that ends at `end`, or 0 when there is none.
std::size_t white_space_ending_at(std::string_view s, std::size_t end) {
  // Steps back over at most four bytes, the longest UTF-8 form, until it meets a byte that can
  // start a character.
  for (std::size_t len = 1; len <= 4 && len <= end; ++len) {
    const std::size_t start = end - len;
    if ((static_cast<std::uint8_t>(s[start]) & 0xC0) == 0x80) continue;  // continuation byte
    const Utf8Step d = decode_utf8_at(s, start);
    // The length must match exactly: for a space followed by a stray 0x80, the space decodes to 1
    // byte while len is 2, so nothing is trimmed.
    return d.valid && d.length == len && is_white_space(d.scalar) ? len : 0;
  }
  return 0;
}

}  // namespace

Utf8Step decode_utf8_at(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t lead = byte(i);
  if (lead < 0x80) return {lead, 1, true};

  std::size_t need;
  // Narrowing the second byte for certain leads rejects overlong forms (E0, F0), surrogates (ED)
  // and values above U+10FFFF (F4). For example, ED A0 80 would otherwise give U+D800.
  std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
  char32_t scalar;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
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
    return {0, 1, false};
  }

  std::size_t taken = 1;
  for (std::size_t k = 0; k < need; ++k, ++taken) {
    if (i + taken >= s.size()) return {0, taken, false};
    const std::uint8_t b = byte(i + taken);
    const bool in_range = k == 0 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
    // The offending byte is not counted, so the next step examines it afresh: E2 82 78 gives an
    // invalid step of length 2, then "x".
    if (!in_range) return {0, taken, false};
    // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
    scalar = (scalar << 6) | (b & 0x3F);
  }
  return {scalar, taken, true};
}

// The value is not checked, so callers must pass a scalar value; a surrogate would be written as
// three invalid bytes.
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

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string keep_ascii_digits(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string keep_ascii_letters(std::string_view text) {
  std::string out;
  for (char c : text)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += c;
  return out;
}

std::string first_chars(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t count = 0; count < n && i < text.size(); ++count)
    i += decode_utf8_at(text, i).length;
  return std::string(text.substr(0, i));
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Utf8Step d = decode_utf8_at(text, begin);
    // An invalid byte counts as content and ends the trimming.
    if (!d.valid || !is_white_space(d.scalar)) break;
    begin += d.length;
  }
  std::size_t end = text.size();
  // Text made only of white space leaves begin at the end, so this loop is skipped and the result
  // is empty.
  while (end > begin) {
    const std::size_t len = white_space_ending_at(text, end);
    if (len == 0) break;
    end -= len;
  }
  return text.substr(begin, end - begin);
}

std::size_t find_white_space(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step d = decode_utf8_at(text, i);
    if (d.valid && is_white_space(d.scalar)) return i;
    i += d.length;
  }
  return std::string_view::npos;
}

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step d = decode_utf8_at(bytes, i);
    if (!d.valid) return false;
    i += d.length;
  }
  return true;
}

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string out;
  // Only a first estimate: a lone FF grows from one byte to the three of U+FFFD.
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step d = decode_utf8_at(bytes, i);
    if (d.valid)
      out.append(bytes.substr(i, d.length));
    else
      out += "\xEF\xBF\xBD";
    i += d.length;
  }
  return out;
}

std::string ascii_lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
  // ASCII folding never changes the length, so different sizes settle the answer.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace fiscal
