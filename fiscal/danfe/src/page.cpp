/*
 * Draws the blocks of the DANFE in a fixed order on a canvas, and wraps that in opening a PDF and
 * saving it to bytes.
 */
#include "danfe/page.hpp"

#include "blocks.hpp"
#include "danfe/pdf_canvas.hpp"

namespace danfe {

fiscal::Result<Drawn, std::string> draw_danfe_blocks(const DanfeModel& model, Canvas& canvas) {
  draw_receipt_strip(canvas, model);
  draw_issuer_box(canvas, model.emit);
  draw_title_box(canvas, model);
  // The one block here that can fail. Returning at this point leaves the earlier blocks on the
  // canvas, so callers must discard it; draw_danfe_page does so by not saving.
  if (auto key = draw_access_key(canvas, model.chNFe); !key) return key;
  draw_document_data(canvas, model);
  draw_registrations(canvas, model.emit);
  if (model.dest) draw_recipient(canvas, model);
  draw_invoice_strip(canvas);
  draw_tax_totals(canvas, model);
  if (model.transp) draw_carrier(canvas, *model.transp);
  draw_item_table(canvas, model.det);
  if (model.ISSQNtot) draw_issqn(canvas, *model.ISSQNtot);
  draw_additional_data(canvas, model);
  draw_footer(canvas);
  return Drawn{};
}

fiscal::Result<std::string, std::string> draw_danfe_page(const DanfeModel& model) {
  auto pdf = PdfCanvas::open();
  if (!pdf) return fiscal::err(pdf.error());
  if (auto drawn = draw_danfe_blocks(model, *pdf.value()); !drawn)
    return fiscal::err(drawn.error());
  return pdf.value()->save();
}

}  // namespace danfe
