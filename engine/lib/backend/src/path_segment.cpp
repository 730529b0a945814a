/*
 * Encodes byte by byte, copying unreserved bytes and writing the others as a percent sign and two
 * hex digits.
 */
#include "engine/path_segment.hpp"

namespace engine {
namespace {

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string encode_path_segment(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const bool dot_segment = text == "." || text == "..";
  std::string encoded;
  encoded.reserve(text.size());
  for (unsigned char c : text) {
    if (is_unreserved(c) && !dot_segment) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      // "/" is 0x2F, so its halves 2 and 15 give "%2F". The unsigned byte keeps the index within 0
      // to 15.
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0xF];
    }
  }
  return encoded;
}

}  // namespace engine
