/*
 * Stands in for the PDF writer and stores the arguments of each call in a public list for its
 * kind, in call order. The order between calls of different kinds is not kept.
 */
#pragma once

#include <string>
#include <vector>

#include "danfe/canvas.hpp"

namespace danfe {

// Keeps every drawing call as it came, for tests that check exact positions.
class RecordingCanvas final : public Canvas {
 public:
  struct Stroke {
    // Owned copy, because the span passed in may refer to points that are gone after the call.
    std::vector<PdfPoint> points;
    bool closed;
  };
  struct Rectangle {
    PdfPoint lower_left;
    float width;
    float height;
  };
  struct Text {
    Font font;
    float size;
    PdfPoint baseline;
    // Also a copy, still in UTF-8 as the caller passed it.
    std::string text;
  };

  void stroke_path(std::span<const PdfPoint> points, bool closed) override {
    strokes.push_back({{points.begin(), points.end()}, closed});
  }
  void fill_rectangle(PdfPoint lower_left, float width, float height) override {
    rectangles.push_back({lower_left, width, height});
  }
  void show_text(Font font, float size, PdfPoint baseline, std::string_view text) override {
    texts.push_back({font, size, baseline, std::string(text)});
  }

  std::vector<Stroke> strokes;
  std::vector<Rectangle> rectangles;
  std::vector<Text> texts;
};

}  // namespace danfe
