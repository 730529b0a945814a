#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "danfe/canvas.hpp"
#include "danfe/model.hpp"
#include "danfe/page.hpp"
#include "fiscal_core/result.hpp"

namespace danfe {

// Where and how a text of a block is written: font, size and the top-left corner of its line.
struct TextAt {
  Font font;
  float size;
  float x;
  float y;
};

struct Box {
  float x, y, w, h;
};

inline constexpr float kStripX = 0.25f;
inline constexpr float kStripWidth = 20.57f;
inline constexpr float kStripHeight = 0.42f;

// A 20.57 × 0.42 title strip at `top` with its title in bold 5 pt.
void draw_title_strip(Canvas& canvas, float top, std::string_view title);

// A field box with its label and value.
void draw_field(Canvas& canvas, Box box, std::string_view label, TextAt label_at,
                std::string_view value, TextAt value_at);

// An optional text, or "-" when absent.
std::string or_dash(const OptionalText& text);

void draw_receipt_strip(Canvas& canvas, const DanfeModel& model);
void draw_issuer_box(Canvas& canvas, const DanfeIssuer& emit);
void draw_title_box(Canvas& canvas, const DanfeModel& model);
fiscal::Result<Drawn, std::string> draw_access_key(Canvas& canvas, std::string_view access_key);
void draw_document_data(Canvas& canvas, const DanfeModel& model);
void draw_registrations(Canvas& canvas, const DanfeIssuer& emit);
void draw_recipient(Canvas& canvas, const DanfeModel& model);
void draw_invoice_strip(Canvas& canvas);
void draw_tax_totals(Canvas& canvas, const DanfeModel& model);
void draw_carrier(Canvas& canvas, const DanfeTransport& transp);
void draw_item_table(Canvas& canvas, const std::vector<DanfeItem>& items);
void draw_issqn(Canvas& canvas, const DanfeIssqnTotals& issqn);
void draw_additional_data(Canvas& canvas, const DanfeModel& model);
void draw_footer(Canvas& canvas);

}  // namespace danfe
