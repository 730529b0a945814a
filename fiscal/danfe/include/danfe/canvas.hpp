#pragma once

#include <span>
#include <string_view>

namespace danfe {

enum class Font { Regular, Bold };  // Times-Roman, Times-Bold

// A point in PDF space: points from the lower-left corner of the page.
struct PdfPoint {
  float x;
  float y;
};

// The drawing target of the page. Everything is black; strokes are 0.2 pt wide. The PDF writer
// and the recorder of the tests are its two implementations.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void stroke_path(std::span<const PdfPoint> points, bool closed) = 0;
  virtual void fill_rectangle(PdfPoint lower_left, float width, float height) = 0;
  // `text` is UTF-8; the writer shows it in WinAnsiEncoding with its baseline at `baseline`.
  virtual void show_text(Font font, float size, PdfPoint baseline, std::string_view text) = 0;
};

}  // namespace danfe
