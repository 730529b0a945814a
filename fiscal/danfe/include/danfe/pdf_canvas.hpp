#pragma once

#include <memory>
#include <string>

#include "danfe/canvas.hpp"
#include "fiscal_core/result.hpp"

namespace danfe {

// One A4 page of a PDF 1.3 document titled "DANFE", drawn with the standard fonts Times-Roman
// and Times-Bold in WinAnsiEncoding (not embedded). Output is deterministic.
class PdfCanvas final : public Canvas {
 public:
  // Fails with "fonte: {}" when the writer refuses a font.
  static fiscal::Result<std::unique_ptr<PdfCanvas>, std::string> open();
  ~PdfCanvas() override;
  PdfCanvas(const PdfCanvas&) = delete;
  PdfCanvas& operator=(const PdfCanvas&) = delete;

  void stroke_path(std::span<const PdfPoint> points, bool closed) override;
  void fill_rectangle(PdfPoint lower_left, float width, float height) override;
  void show_text(Font font, float size, PdfPoint baseline, std::string_view text) override;

  // The whole file; fails with "salvar PDF: {}".
  fiscal::Result<std::string, std::string> save();

  struct Writer;

 private:
  explicit PdfCanvas(std::unique_ptr<Writer> writer);
  void set_black_fill();
  std::unique_ptr<Writer> writer_;
};

}  // namespace danfe
