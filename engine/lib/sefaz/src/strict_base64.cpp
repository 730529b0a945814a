/*
 * Decodes base64 in two passes: symbols, length and padding are checked first, then each symbol
 * adds six bits to an accumulator that gives up a byte whenever it holds eight. Empty text decodes
 * to no bytes.
 */
#include "engine/strict_base64.hpp"

#include <array>

namespace engine {
namespace {

constexpr int kNotBase64 = -1;

constexpr std::array<int, 256> make_table() {
  std::array<int, 256> table{};
  table.fill(kNotBase64);
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i)
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  return table;
}

constexpr auto kTable = make_table();

std::string symbol_fault(std::string_view what, unsigned char byte, std::size_t offset) {
  return std::string(what) + " " + std::to_string(byte) + ", offset " + std::to_string(offset) +
         ".";
}

}  // namespace

fiscal::Result<std::vector<unsigned char>, std::string> decode_base64_strict(
    std::string_view text) {
  // Only trailing "=" count as padding; one further in stays among the symbols and is refused as
  // byte 61.
  std::size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  const std::size_t symbols = text.size() - padding;

  for (std::size_t i = 0; i < symbols; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (kTable[byte] == kNotBase64) return fiscal::err(symbol_fault("Invalid symbol", byte, i));
  }
  // A lone leftover symbol carries 6 bits, too few for a byte.
  if (symbols % 4 == 1) return fiscal::err("Invalid input length: " + std::to_string(symbols));
  // "TWE=" has 3 symbols and needs 1 "="; "TQ==" has 2 and needs 2. The outer % 4 makes a full
  // group need 0, not 4.
  if (padding > 2 || padding != (4 - symbols % 4) % 4)
    return fiscal::err(std::string("Invalid padding"));

  std::vector<unsigned char> bytes;
  bytes.reserve(symbols / 4 * 3 + 2);
  std::uint32_t accumulator = 0;
  int bits = 0;
  for (std::size_t i = 0; i < symbols; ++i) {
    // Bits already written out drop off the top of the unsigned value; at most the low 12 still
    // matter.
    accumulator = (accumulator << 6) |
                  static_cast<std::uint32_t>(kTable[static_cast<unsigned char>(text[i])]);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<unsigned char>((accumulator >> bits) & 0xFF));
    }
  }
  // Bits of the last symbol beyond the decoded bytes must be zero, or two texts would decode
  // to the same bytes.
  if (bits > 0 && (accumulator & ((1u << bits) - 1)) != 0) {
    // "TR==" ends here: R is 17, its low four bits are 0001, so symbol 82 at offset 1 is named.
    const std::size_t last = symbols - 1;
    return fiscal::err(
        symbol_fault("Invalid last symbol", static_cast<unsigned char>(text[last]), last));
  }
  return bytes;
}

}  // namespace engine
