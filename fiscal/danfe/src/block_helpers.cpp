/*
 * Helpers shared by the blocks: the box is stroked first and the texts follow, at page positions
 * of their own rather than offsets from the box.
 */
#include "blocks.hpp"
#include "danfe/draw.hpp"

namespace danfe {

void draw_title_strip(Canvas& canvas, float top, std::string_view title) {
  draw_box(canvas, kStripX, top, kStripWidth, kStripHeight);
  draw_text(canvas, Font::Bold, 5.0f, 0.3f, top + 0.06f, title);
}

void draw_field(Canvas& canvas, Box box, std::string_view label, TextAt label_at,
                std::string_view value, TextAt value_at) {
  draw_box(canvas, box.x, box.y, box.w, box.h);
  draw_text(canvas, label_at.font, label_at.size, label_at.x, label_at.y, label);
  draw_text(canvas, value_at.font, value_at.size, value_at.x, value_at.y, value);
}

// A present but empty text stays empty; only an absent one becomes the dash.
std::string or_dash(const OptionalText& text) {
  return text ? *text : std::string("-");
}

}  // namespace danfe
