/*
 * Draws the access key twice, as a Code 128 bar code and below it as digits in groups of four. The
 * key is first reduced to its ASCII digits; a count other than 44 or an encoder error ends the
 * block with a Portuguese message. Boxes and texts are placed in centimetres from the top of the
 * page, the bars in millimetres from its bottom.
 */
#include "blocks.hpp"
#include "danfe/code128.hpp"
#include "danfe/draw.hpp"
#include "danfe/text.hpp"
#include "fiscal_core/text.hpp"

namespace danfe {
namespace {

// The symbol's extent in millimetres from the lower-left corner of the page.
constexpr float kBarsLeftMm = 86.2f;
constexpr float kBarsWidthMm = 115.0f;
constexpr float kBarsBottomMm = 262.0f;
constexpr float kBarsTopMm = 269.2f;

// Each dark module is a filled rectangle of its own, adjacent ones included.
void draw_bars(Canvas& canvas, const std::vector<bool>& modules) {
  // The 44 digits encode to 277 modules, so one module is 115 / 277, about 0.415 mm, wide.
  const float module = kBarsWidthMm / static_cast<float>(modules.size());
  const float bottom = kBarsBottomMm * kPointsPerMm;
  const float height = kBarsTopMm * kPointsPerMm - bottom;
  float x = kBarsLeftMm;
  for (bool dark : modules) {
    if (dark) {
      const float left = x * kPointsPerMm;
      // The right edge is computed just as the next module's left edge will be, so neighbouring
      // dark modules meet.
      canvas.fill_rectangle({left, bottom}, (x + module) * kPointsPerMm - left, height);
    }
    x += module;
  }
}

}  // namespace

fiscal::Result<Drawn, std::string> draw_access_key(Canvas& canvas, std::string_view access_key) {
  draw_box(canvas, 8.12f, 2.54f, 12.7f, 1.48f);
  const std::string digits = fiscal::keep_ascii_digits(access_key);
  if (digits.size() != 44)
    return fiscal::err("chave deve ter 44 dígitos, obtido " + std::to_string(digits.size()));
  auto modules = encode_code128_set_c(digits);
  if (!modules) return fiscal::err("Code128: " + modules.error());
  // draw_bars divides by the module count, so an empty list must not reach it.
  if (modules.value().empty()) return fiscal::err("padrão de código de barras vazio");
  draw_bars(canvas, modules.value());

  draw_box(canvas, 8.12f, 4.02f, 12.7f, 0.85f);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); i += 4) {
    if (i) grouped += ' ';
    grouped += digits.substr(i, 4);
  }
  // 44 digits and 10 spaces make 54 characters, 27 for each line, well below the limit of 77.
  const std::size_t half = (grouped.size() + 1) / 2;
  draw_text(canvas, Font::Bold, 6.2f, 8.22f, 4.08f, ellipsize(grouped.substr(0, half), 77));
  draw_text(canvas, Font::Bold, 6.2f, 8.22f, 4.38f, ellipsize(grouped.substr(half), 77));
  return Drawn{};
}

}  // namespace danfe
