/*
 * Turns an even number of digits into the dark and light modules of a Code 128 symbol in set C,
 * where one symbol value holds two digits. The start pattern, one pattern per pair, the check
 * pattern and the stop pattern are appended in that order to one vector with an entry per module.
 * Empty input is accepted and gives a symbol of start, check and stop alone.
 */
#include "danfe/code128.hpp"

#include <array>
#include <cstdint>

namespace danfe {
namespace {

// Widths of bar, space, bar, space, bar, space for the symbol values 0 to 105.
constexpr std::array<std::uint32_t, 106> kPatterns = {
    212222, 222122, 222221, 121223, 121322, 131222, 122213, 122312, 132212, 221213, 221312, 231212,
    112232, 122132, 122231, 113222, 123122, 123221, 223211, 221132, 221231, 213212, 223112, 312131,
    311222, 321122, 321221, 312212, 322112, 322211, 212123, 212321, 232121, 111323, 131123, 131321,
    112313, 132113, 132311, 211313, 231113, 231311, 112133, 112331, 132131, 113123, 113321, 133121,
    313121, 211331, 231131, 213113, 213311, 213131, 311123, 311321, 331121, 312113, 312311, 332111,
    314111, 221411, 431111, 111224, 111422, 121124, 121421, 141122, 141221, 112214, 112412, 122114,
    122411, 142112, 142211, 241211, 221114, 413111, 241112, 134111, 111242, 121142, 121241, 114212,
    124112, 124211, 411212, 421112, 421211, 212141, 214121, 412121, 111143, 111341, 131141, 114113,
    114311, 411113, 411311, 113141, 114131, 311141, 411131, 211412, 211214, 211232};
constexpr std::uint32_t kStop = 2331112;  // seven elements, 13 modules
constexpr int kStartC = 105;

// Appends the elements of a pattern, most significant digit first, starting with a bar.
void append_pattern(std::vector<bool>& modules, std::uint32_t pattern) {
  std::array<int, 7> widths{};
  int count = 0;
  // Digits come off from the right, so `widths` holds them reversed and is read backwards below;
  // kStop fills its seven places.
  for (; pattern; pattern /= 10) widths[count++] = static_cast<int>(pattern % 10);
  // A six-element pattern ends with a space, so the next one can start with a bar again.
  bool dark = true;
  for (int i = count - 1; i >= 0; --i, dark = !dark) modules.insert(modules.end(), widths[i], dark);
}

}  // namespace

fiscal::Result<std::vector<bool>, std::string> encode_code128_set_c(std::string_view digits) {
  for (char c : digits)
    if (c < '0' || c > '9') return fiscal::err("o conjunto C codifica apenas dígitos");
  if (digits.size() % 2 != 0) return fiscal::err("o conjunto C exige um número par de dígitos");

  std::vector<bool> modules;
  // Start, pairs and check take 11 modules each and the stop 13: 44 digits need 24 × 11 + 13 =
  // 277.
  modules.reserve((digits.size() / 2 + 2) * 11 + 13);
  append_pattern(modules, kPatterns[kStartC]);
  std::uint32_t checksum = kStartC;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int value = (digits[i] - '0') * 10 + (digits[i + 1] - '0');
    // Pairs are weighted from 1: "1234" gives 105 + 12 × 1 + 34 × 2 = 185, and 185 mod 103 = 82
    // selects the check pattern.
    checksum += static_cast<std::uint32_t>(value) * static_cast<std::uint32_t>(i / 2 + 1);
    append_pattern(modules, kPatterns[value]);
  }
  append_pattern(modules, kPatterns[checksum % 103]);
  append_pattern(modules, kStop);
  return modules;
}

}  // namespace danfe
