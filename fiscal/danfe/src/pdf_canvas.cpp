/*
 * Implements the canvas on top of libharu and returns the finished PDF as bytes in memory. open()
 * creates the document, its single page and two fonts; the drawing calls then write to that page,
 * and save() serialises it. Drawing calls report nothing themselves: the error handler records the
 * first failure, and save() checks it before writing.
 */
#include "danfe/pdf_canvas.hpp"

#include <hpdf.h>

#include <cstdio>

#include "danfe/format.hpp"

namespace danfe {
namespace {

// A4 in points, at 72 per inch: 210 mm / 25.4 × 72 = 595.2756 and 297 mm / 25.4 × 72 = 841.8898.
constexpr float kPageWidthPt = 595.2756f;
constexpr float kPageHeightPt = 841.8898f;
constexpr float kLineWidthPt = 0.2f;

}  // namespace

// libharu keeps the address of this object as its handler's user data, so it must stay where it is
// for as long as the document lives; holding it by unique_ptr ensures that.
struct PdfCanvas::Writer {
  HPDF_Doc doc = nullptr;
  HPDF_Page page = nullptr;
  HPDF_Font regular = nullptr;
  HPDF_Font bold = nullptr;
  HPDF_STATUS error = HPDF_OK;
  HPDF_STATUS detail = 0;
  // Everything is black with 0.2 pt lines: the state is set once, before its first use, which
  // keeps the content stream (and its compression) small.
  bool stroke_state_set = false;
  bool fill_state_set = false;
  // The text font and size persist between text objects; libharu's calls are not cheap.
  HPDF_Font current_font = nullptr;
  float current_size = 0;

  ~Writer() {
    // The page and the fonts belong to the document and are released with it.
    if (doc) HPDF_Free(doc);
  }

  // libharu reports through this handler and then returns an error code; it never jumps.
  static void on_error(HPDF_STATUS error, HPDF_STATUS detail, void* user) {
    auto* self = static_cast<Writer*>(user);
    // Keeps the first error, since later ones are often just consequences of it.
    if (self->error == HPDF_OK) {
      self->error = error;
      self->detail = detail;
    }
  }

  std::string error_text() const {
    char text[64];
    std::snprintf(text, sizeof text, "libharu 0x%04X (detalhe %u)", static_cast<unsigned>(error),
                  static_cast<unsigned>(detail));
    return text;
  }
};

PdfCanvas::PdfCanvas(std::unique_ptr<Writer> writer) : writer_(std::move(writer)) {}
// Defined here because destroying the unique_ptr needs the complete Writer type.
PdfCanvas::~PdfCanvas() = default;

fiscal::Result<std::unique_ptr<PdfCanvas>, std::string> PdfCanvas::open() {
  auto w = std::make_unique<Writer>();
  w->doc = HPDF_New(&Writer::on_error, w.get());
  if (!w->doc) return fiscal::err("fonte: libharu sem memória");
  HPDF_SetCompressionMode(w->doc, HPDF_COMP_ALL);
  HPDF_SetInfoAttr(w->doc, HPDF_INFO_TITLE, "DANFE");
  w->page = HPDF_AddPage(w->doc);
  if (w->page) {
    HPDF_Page_SetWidth(w->page, kPageWidthPt);
    HPDF_Page_SetHeight(w->page, kPageHeightPt);
  }
  w->regular = HPDF_GetFont(w->doc, "Times-Roman", "WinAnsiEncoding");
  w->bold = HPDF_GetFont(w->doc, "Times-Bold", "WinAnsiEncoding");
  // On this return the Writer's destructor frees the partly built document.
  if (!w->page || !w->regular || !w->bold) return fiscal::err("fonte: " + w->error_text());
  return std::unique_ptr<PdfCanvas>(new PdfCanvas(std::move(w)));
}

void PdfCanvas::stroke_path(std::span<const PdfPoint> points, bool closed) {
  // The first point is read without a check further down, so an empty path must end here.
  if (points.empty()) return;
  HPDF_Page page = writer_->page;
  if (!writer_->stroke_state_set) {
    HPDF_Page_SetRGBStroke(page, 0, 0, 0);
    HPDF_Page_SetLineWidth(page, kLineWidthPt);
    writer_->stroke_state_set = true;
  }
  // A box drawn lower left, lower right, upper right, upper left is exactly the path of "re".
  if (closed && points.size() == 4 && points[0].y == points[1].y && points[1].x == points[2].x &&
      points[2].y == points[3].y && points[3].x == points[0].x && points[1].x > points[0].x &&
      points[2].y > points[1].y) {
    // One rectangle operator replaces a move, three lines and a close. The test above admits only
    // boxes with positive width and height, in that corner order; any other path is drawn line by
    // line.
    HPDF_Page_Rectangle(page, points[0].x, points[0].y, points[1].x - points[0].x,
                        points[2].y - points[1].y);
    HPDF_Page_Stroke(page);
    return;
  }
  HPDF_Page_MoveTo(page, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) HPDF_Page_LineTo(page, points[i].x, points[i].y);
  if (closed)
    HPDF_Page_ClosePathStroke(page);
  else
    HPDF_Page_Stroke(page);
}

void PdfCanvas::fill_rectangle(PdfPoint lower_left, float width, float height) {
  HPDF_Page page = writer_->page;
  set_black_fill();
  HPDF_Page_Rectangle(page, lower_left.x, lower_left.y, width, height);
  HPDF_Page_Fill(page);
}

// Text is converted to WinAnsi to match the encoding the fonts were opened with.
void PdfCanvas::show_text(Font font, float size, PdfPoint baseline, std::string_view text) {
  HPDF_Page page = writer_->page;
  const std::string encoded = to_winansi(text);
  set_black_fill();
  HPDF_Page_BeginText(page);
  HPDF_Font chosen = font == Font::Bold ? writer_->bold : writer_->regular;
  // The cache is valid only while every font change goes through this function, so new code must
  // not set a font directly.
  if (chosen != writer_->current_font || size != writer_->current_size) {
    HPDF_Page_SetFontAndSize(page, chosen, size);
    writer_->current_font = chosen;
    writer_->current_size = size;
  }
  // The move is relative, but a new text object starts at the origin, so the baseline acts as an
  // absolute position.
  HPDF_Page_MoveTextPos(page, baseline.x, baseline.y);
  if (!encoded.empty()) HPDF_Page_ShowText(page, encoded.c_str());
  HPDF_Page_EndText(page);
}

void PdfCanvas::set_black_fill() {
  if (writer_->fill_state_set) return;
  HPDF_Page_SetRGBFill(writer_->page, 0, 0, 0);
  writer_->fill_state_set = true;
}

// Call it after all drawing. An error from any earlier call surfaces here, so a damaged page is
// not returned as a success.
fiscal::Result<std::string, std::string> PdfCanvas::save() {
  HPDF_Doc doc = writer_->doc;
  if (writer_->error != HPDF_OK) return fiscal::err("salvar PDF: " + writer_->error_text());
  if (HPDF_SaveToStream(doc) != HPDF_OK) return fiscal::err("salvar PDF: " + writer_->error_text());
  std::string bytes(HPDF_GetStreamSize(doc), '\0');
  // Passed in as the room available and set by the call to the number of bytes read, which the
  // resize below relies on.
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  const HPDF_STATUS read =
      HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
  // Reaching the end of the stream is the normal outcome of reading all of it, so it is not an
  // error.
  if (read != HPDF_OK && read != HPDF_STREAM_EOF)
    return fiscal::err("salvar PDF: " + writer_->error_text());
  bytes.resize(size);
  return bytes;
}

}  // namespace danfe
