#include "blocks.hpp"
#include "danfe/draw.hpp"
#include "danfe/text.hpp"

namespace danfe {

Expected<Drawn> draw_access_key(Canvas& canvas, std::string_view access_key) {
  draw_box(canvas, 8.12f, 2.54f, 12.7f, 1.48f);
  const std::string digits = keep_ascii_digits(access_key);
  if (digits.size() != 44)
    return fail("chave deve ter 44 dígitos, obtido " + std::to_string(digits.size()));

  draw_box(canvas, 8.12f, 4.02f, 12.7f, 0.85f);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); i += 4) {
    if (i) grouped += ' ';
    grouped += digits.substr(i, 4);
  }
  const std::size_t half = (grouped.size() + 1) / 2;
  draw_text(canvas, Font::Bold, 6.2f, 8.22f, 4.08f, ellipsize(grouped.substr(0, half), 77));
  draw_text(canvas, Font::Bold, 6.2f, 8.22f, 4.38f, ellipsize(grouped.substr(half), 77));
  return Drawn{};
}

}  // namespace danfe
