#pragma once

#include <optional>
#include <string_view>

#include "danfe/draw.hpp"
#include "danfe/recording_canvas.hpp"

namespace danfe::test {

// Layout coordinates (cm from the top-left) of what the recorder saw.
inline float cm_x(float points) {
  return points / kPointsPerMm / 10.0f;
}
inline float cm_y(float points) {
  return (kPageHeightMm - points / kPointsPerMm) / 10.0f;
}
// The top of a text line from its baseline.
inline float text_top_cm(const RecordingCanvas::Text& t) {
  return (kPageHeightMm - t.baseline.y / kPointsPerMm - 0.28f * t.size) / 10.0f;
}

inline const RecordingCanvas::Text* find_text(const RecordingCanvas& canvas,
                                              std::string_view text) {
  for (const auto& t : canvas.texts)
    if (t.text == text) return &t;
  return nullptr;
}

inline const RecordingCanvas::Text* find_text_starting(const RecordingCanvas& canvas,
                                                       std::string_view prefix) {
  for (const auto& t : canvas.texts)
    if (t.text.rfind(prefix, 0) == 0) return &t;
  return nullptr;
}

// Whether a closed box (x, y, w, h) in layout units was stroked.
inline bool has_box(const RecordingCanvas& canvas, float x, float y, float w, float h) {
  for (const auto& s : canvas.strokes) {
    if (!s.closed || s.points.size() != 4) continue;
    const float eps = 0.002f;
    if (std::abs(cm_x(s.points[0].x) - x) < eps && std::abs(cm_y(s.points[0].y) - (y + h)) < eps &&
        std::abs(cm_x(s.points[2].x) - (x + w)) < eps && std::abs(cm_y(s.points[2].y) - y) < eps)
      return true;
  }
  return false;
}

}  // namespace danfe::test
