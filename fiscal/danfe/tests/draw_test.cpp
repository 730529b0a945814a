/*
 * Checks the drawing helpers through what they leave on a recording canvas. They take centimetres
 * from the top-left of the page, while the canvas records points from the bottom-left, so expected
 * values are converted by hand (28.34646 points to a centimetre) or read back with the cm helpers.
 */
#include "danfe/draw.hpp"

#include <gtest/gtest.h>

#include "canvas_reading.hpp"

namespace danfe {
namespace {

using test::cm_x;
using test::cm_y;
using test::text_top_cm;

TEST(DrawBox, ClosedPathLowerLeftFirstInPoints) {
  RecordingCanvas canvas;
  draw_box(canvas, 0.25f, 0.42f, 16.1f, 0.85f);
  ASSERT_EQ(canvas.strokes.size(), 1u);
  const auto& s = canvas.strokes[0];
  EXPECT_TRUE(s.closed);
  ASSERT_EQ(s.points.size(), 4u);
  EXPECT_NEAR(s.points[0].x, 0.25 * 28.34646, 1e-3);
  // The lower edge is 0.42 + 0.85 = 1.27 cm, or 12.7 mm, below the top of the 297 mm page. The
  // corners then run to the lower right, upper right and upper left.
  EXPECT_NEAR(s.points[0].y, (297 - 12.7) * 2.834646, 1e-3);
  EXPECT_NEAR(s.points[1].x, 16.35 * 28.34646, 1e-3);
  EXPECT_NEAR(s.points[2].y, (297 - 4.2) * 2.834646, 1e-3);
  EXPECT_NEAR(s.points[3].x, 0.25 * 28.34646, 1e-3);
}

TEST(DrawText, BaselineBelowTheGivenTop) {
  RecordingCanvas canvas;
  draw_text(canvas, Font::Bold, 9.0f, 16.45f, 0.5f, "DANFE");
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_NEAR(canvas.texts[0].baseline.x, 16.45 * 28.34646, 1e-3);
  // The baseline lies 0.28 mm per point of size below the given top: 2.52 mm at 9 pt.
  EXPECT_NEAR(canvas.texts[0].baseline.y, (297 - 5 - 0.28 * 9) * 2.834646, 1e-3);
}

TEST(DrawTextInBox, ThreeLinesBecomeTwoWithEllipsis) {
  RecordingCanvas canvas;
  // 7.71 cm at 6.8 pt holds 43 characters a line.
  const std::string text =
      std::string(40, 'a') + " " + std::string(40, 'b') + " " + std::string(40, 'c');
  const float next = draw_text_in_box(canvas, Font::Regular, 6.8f, 6.8f, text, 7.71f, 0.19f);
  ASSERT_EQ(canvas.texts.size(), 2u);
  EXPECT_EQ(canvas.texts[0].text, std::string(40, 'a'));
  // Two words of 40 do not fit in 43 characters, so each takes a line. The third is dropped, and
  // the second gives up three letters to show the cut.
  EXPECT_EQ(canvas.texts[1].text, std::string(37, 'b') + "…");
  EXPECT_NEAR(next, 6.8f + 2 * 0.19f, 1e-5);
  EXPECT_NEAR(cm_x(canvas.texts[1].baseline.x), 0.35, 1e-4);
  EXPECT_NEAR(text_top_cm(canvas.texts[1]), 6.99, 1e-4);

  RecordingCanvas empty;
  // An empty text still draws one empty line and moves down by one line height.
  EXPECT_NEAR(draw_text_in_box(empty, Font::Regular, 7, 2, "", 5.17f, 0.31f), 2.31f, 1e-5);
  EXPECT_EQ(empty.texts.size(), 1u);
}

TEST(CharsPerLine, WidthsOfThePage) {
  EXPECT_EQ(chars_per_line(5.17f, char_width_mm(9)), 22u);
  EXPECT_EQ(chars_per_line(5.17f, char_width_mm(7)), 28u);
  EXPECT_EQ(chars_per_line(7.71f, char_width_mm(6.8f)), 43u);
  EXPECT_EQ(chars_per_line(0.1f, char_width_mm(9)), 4u);
  EXPECT_EQ(chars_per_line(100.0f, char_width_mm(1)), 200u);
}

TEST(DrawCenteredLines, CentredByEstimateAndCut) {
  RecordingCanvas canvas;
  draw_centered_lines(canvas, Font::Bold, 15.54f, 0.77f, 17.92f, "VALOR UNITÁRIO", 3);
  ASSERT_EQ(canvas.texts.size(), 2u);
  EXPECT_EQ(canvas.texts[0].text, "VALOR");
  EXPECT_EQ(canvas.texts[1].text, "UNITÁRIO");
  // "VALOR": 5 · 3.25 · 0.26 / 10 = 0.4225 cm wide, so it starts (0.77 − 0.4225) / 2 in.
  EXPECT_NEAR(cm_x(canvas.texts[0].baseline.x), 15.54 + (0.77 - 0.4225) / 2, 1e-4);
  EXPECT_NEAR(text_top_cm(canvas.texts[1]), 17.92 + 0.108, 1e-4);

  RecordingCanvas cut;
  // At 3.25 pt, 0.4 cm holds four characters, so the text needs three lines where two are allowed.
  draw_centered_lines(cut, Font::Bold, 1, 0.4f, 2, "aaaa bbbb cccc", 2);
  ASSERT_EQ(cut.texts.size(), 2u);
  EXPECT_EQ(cut.texts[1].text, "b…");  // "bbbb" loses its last three characters
}

}  // namespace
}  // namespace danfe
