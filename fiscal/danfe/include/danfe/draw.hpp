#pragma once

#include <cstddef>
#include <string_view>

#include "danfe/canvas.hpp"

namespace danfe {

// Layout units: centimetres from the top-left corner of the A4 page, x right, y down.
inline constexpr float kPointsPerMm = 2.834646f;
inline constexpr float kPageHeightMm = 297.0f;

inline float x_to_points(float x_cm) {
  return x_cm * 10.0f * kPointsPerMm;
}
inline float y_to_points(float y_cm) {
  return (kPageHeightMm - y_cm * 10.0f) * kPointsPerMm;
}

// Text widths are estimated, never measured: one character of an s-point font is 0.26 s mm.
float estimated_width_cm(std::size_t chars, float size);

// Characters `char_mm` wide that fit in `width_cm`: at least 4, at most 200.
std::size_t chars_per_line(float width_cm, float char_mm);

// Estimated width in millimetres of one character of an s-point font.
inline float char_width_mm(float size) {
  return 0.26f * size;
}

// Outline of the box (x, y, w, h); its lower edge lies at y + h.
void draw_box(Canvas& canvas, float x, float y, float w, float h);

// An open line from (x1, y1) to (x2, y2).
void draw_rule(Canvas& canvas, float x1, float y1, float x2, float y2);

// One line of text whose top-left corner is (x, y).
void draw_text(Canvas& canvas, Font font, float size, float x, float y, std::string_view text);

// The text wrapped to at most two lines at x 0.35 (the second ellipsized when more were
// needed); returns the y below the last line written.
float draw_text_in_box(Canvas& canvas, Font font, float size, float y, std::string_view text,
                       float width, float line_height);

// The text wrapped and centred within a column at 3.25 pt, at most `max_lines` lines.
void draw_centered_lines(Canvas& canvas, Font font, float x, float width, float y,
                         std::string_view text, std::size_t max_lines);

}  // namespace danfe
