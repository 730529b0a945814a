/*
 * Turns positions in centimetres from the top-left corner of the page into PDF points and canvas
 * calls. Text widths are estimated from the character count and the font size, not from font
 * metrics. Wrapping, centring and right alignment rest on such estimates, so the constants here
 * and the limits used by the blocks have to change together.
 */
#include "danfe/draw.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "danfe/text.hpp"

namespace danfe {
namespace {

constexpr float kCharWidthMmPerPt = 0.26f;
constexpr float kBaselineMmPerPt = 0.28f;
constexpr float kHeadingSize = 3.25f;
constexpr float kHeadingLineHeight = 0.108f;
constexpr float kHeadingCharMm = 0.845f;  // 3.25 pt at 0.26 mm per point
constexpr float kBoxTextMargin = 0.35f;

}  // namespace

float estimated_width_cm(std::size_t chars, float size) {
  // Ten characters at 4 pt count as 10 × 4 × 0.26 / 10 = 1.04 cm.
  return std::min(static_cast<float>(chars) * size * kCharWidthMmPerPt / 10.0f, 30.0f);
}

std::size_t chars_per_line(float width_cm, float char_mm) {
  const float fit = std::floor(width_cm * 10.0f / char_mm);
  // The negated comparison also sends a NaN here. Otherwise 11.2 cm at 1.04 mm per character gives
  // floor(107.69) = 107.
  if (!(fit >= 5.0f)) return 4;
  return static_cast<std::size_t>(std::min(fit, 200.0f));
}

void draw_box(Canvas& canvas, float x, float y, float w, float h) {
  // `y` grows downwards but PDF coordinates grow upwards, so `y + h` is the lower edge.
  const std::array<PdfPoint, 4> corners{{
      {x_to_points(x), y_to_points(y + h)},
      {x_to_points(x + w), y_to_points(y + h)},
      {x_to_points(x + w), y_to_points(y)},
      {x_to_points(x), y_to_points(y)},
  }};
  canvas.stroke_path(corners, true);
}

void draw_rule(Canvas& canvas, float x1, float y1, float x2, float y2) {
  const std::array<PdfPoint, 2> ends{
      {{x_to_points(x1), y_to_points(y1)}, {x_to_points(x2), y_to_points(y2)}}};
  canvas.stroke_path(ends, false);
}

void draw_text(Canvas& canvas, Font font, float size, float x, float y, std::string_view text) {
  // `y` is the top of the line; the baseline lies 0.28 mm per point lower, which is 2.8 mm at 10
  // pt.
  const PdfPoint baseline{x_to_points(x),
                          (kPageHeightMm - 10.0f * y - kBaselineMmPerPt * size) * kPointsPerMm};
  canvas.show_text(font, size, baseline, text);
}

// Writes at most two lines and returns the `y` below the last one, for the caller to stack the
// next text. The left position is fixed at 0.35 cm from the page edge, so this serves only boxes
// that start at the left of the page.
float draw_text_in_box(Canvas& canvas, Font font, float size, float y, std::string_view text,
                       float width, float line_height) {
  std::vector<std::string> lines = wrap_text(text, chars_per_line(width, char_width_mm(size)));
  if (lines.size() > 2) {
    lines.resize(2);
    lines[1] = mark_cut_line(lines[1]);
  }
  for (std::size_t i = 0; i < lines.size(); ++i)
    draw_text(canvas, font, size, kBoxTextMargin, y + static_cast<float>(i) * line_height,
              lines[i]);
  return y + static_cast<float>(lines.size()) * line_height;
}

void draw_centered_lines(Canvas& canvas, Font font, float x, float width, float y,
                         std::string_view text, std::size_t max_lines) {
  std::vector<std::string> lines = wrap_text(text, chars_per_line(width, kHeadingCharMm));
  const bool cut = lines.size() > max_lines;
  if (cut) lines.resize(max_lines);
  if (cut && !lines.empty()) lines.back() = mark_cut_line(lines.back());
  if (lines.empty()) lines.emplace_back();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float line_width = estimated_width_cm(char_count(lines[i]), kHeadingSize);
    // A line estimated wider than the column starts at `x` instead of left of it.
    const float left = x + std::max(width - std::min(width, line_width), 0.0f) * 0.5f;
    draw_text(canvas, font, kHeadingSize, left, y + static_cast<float>(i) * kHeadingLineHeight,
              lines[i]);
  }
}

}  // namespace danfe
