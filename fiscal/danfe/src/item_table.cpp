/*
 * Draws the product table: a title strip, a grid with a two-level heading, and as many item rows
 * as the single page holds. Column positions come from make_layout, and draw_heading returns where
 * the rows may begin. Items are first laid out into Row values, whose heights decide how many are
 * drawn; only then is any row written, because the limit depends on whether every item fits. Items
 * left out are counted in a notice at the bottom.
 */
#include <algorithm>
#include <array>

#include "blocks.hpp"
#include "danfe/draw.hpp"
#include "danfe/format.hpp"
#include "danfe/text.hpp"
#include "fiscal_core/text.hpp"

namespace danfe {
namespace {

constexpr std::size_t kColumns = 14;
// The widths add up to 20.57, the width of the frame; a change to one has to be balanced by
// another. Headings and cells follow the same column order.
constexpr std::array<float, kColumns> kWidths = {0.7f,  11.36f, 1.15f, 0.38f, 0.5f,  0.42f, 0.68f,
                                                 0.93f, 0.93f,  0.86f, 0.74f, 0.74f, 0.59f, 0.59f};
constexpr std::array<const char*, kColumns> kHeadings = {
    "CÓD.",         "DESCRIÇÃO DOS PRODUTOS / SERVIÇOS",
    "NCM/SH",       "CST",
    "CFOP",         "UNID\u00A0.",
    "QUANT\u00A0.", "VALOR UNITÁRIO",
    "VALOR TOTAL",  "B.CALC ICMS",
    "VALOR ICMS",   "VALOR I.P.I.",
    "ICMS",         "IPI"};
// Spans the last two columns, above their own headings.
constexpr const char* kGroupHeading = "ALÍQUOTAS";

constexpr float kTableTop = 17.87f;
constexpr float kTableBottom = 24.64f;
constexpr float kHeadingTop = 17.92f;
constexpr float kHeadingSize = 3.25f;
constexpr float kHeadingLine = 0.108f;
constexpr float kHeadingCharMm = 0.845f;
constexpr float kRowSize = 4.0f;
constexpr float kRowLine = 0.24f;
constexpr float kRowCharMm = 1.04f;  // 4 pt at 0.26 mm per point
// Further lines of a description are dropped without an ellipsis.
constexpr std::size_t kMaxDescriptionLines = 5;

// Rows stop before they would pass this line; when some items are left out they stop earlier,
// above the band of the continuation notice, so that the notice never covers a row.
constexpr float kRowsLimit = 24.52f;
constexpr float kRowsLimitWithNotice = 24.32f;
constexpr float kNoticeTop = 24.19f;

struct Column {
  float margin;  // left edge + 0.1
  float usable;  // width for text
};

// `edges` has one entry more than there are columns, the last being the right side of the table at
// 20.82.
struct Layout {
  std::array<float, kColumns + 1> edges;
  std::array<Column, kColumns> columns;
};

Layout make_layout() {
  Layout layout{};
  layout.edges[0] = 0.25f;
  for (std::size_t c = 0; c < kColumns; ++c) layout.edges[c + 1] = layout.edges[c] + kWidths[c];
  for (std::size_t c = 0; c < kColumns; ++c) {
    const float margin = layout.edges[c] + 0.1f;
    // Leaves 0.06 free on the right. The description column gets 11.36 - 0.1 - 0.06 = 11.2 cm; the
    // floor of 0.12 would only matter for a column narrower than 0.28.
    layout.columns[c] = {margin, std::max(layout.edges[c + 1] - margin - 0.06f, 0.12f)};
  }
  return layout;
}

// Uses the same character width as draw_centered_lines, so the height reserved for a heading
// matches the lines drawn later.
std::size_t line_count(std::string_view text, float usable, std::size_t most) {
  return std::min(wrap_text(text, chars_per_line(usable, kHeadingCharMm)).size(), most);
}

// Frame, rules and the two-level heading; returns the heading's bottom B.
float draw_heading(Canvas& canvas, const Layout& layout) {
  draw_box(canvas, 0.25f, kTableTop, 20.57f, kTableBottom - kTableTop);
  for (std::size_t c = 1; c < kColumns; ++c)
    draw_rule(canvas, layout.edges[c], kTableTop, layout.edges[c], kTableBottom);

  // The first twelve headings set the height `H`. "VALOR UNITÁRIO" has 14 characters for a line of
  // 9, so it takes two lines, and `H` is 2 with the present headings.
  std::size_t lines = 1;
  for (std::size_t c = 0; c < 12; ++c)
    lines = std::max(lines, line_count(kHeadings[c], layout.columns[c].usable, 3));
  const float H = static_cast<float>(lines);
  const float group_x = layout.edges[12] + 0.1f;
  const float group_u = std::max(layout.edges[14] - group_x - 0.06f, 0.12f);
  const float A = static_cast<float>(line_count(kGroupHeading, group_u, 2));

  for (std::size_t c = 0; c < 12; ++c)
    draw_centered_lines(canvas, Font::Bold, layout.columns[c].margin, layout.columns[c].usable,
                        kHeadingTop, kHeadings[c], 3);

  // `U` divides the group heading from the two headings under it: one line gives 17.92 + 0.108 +
  // 0.024 = 18.052.
  const float U = kHeadingTop + A * kHeadingLine + 0.024f;
  draw_box(canvas, layout.edges[12], kTableTop, layout.edges[14] - layout.edges[12], U - kTableTop);
  draw_centered_lines(canvas, Font::Bold, group_x, group_u,
                      kHeadingTop + std::max(U - kHeadingTop - A * kHeadingLine, 0.0f) * 0.5f,
                      kGroupHeading, 2);

  // The heading must clear both the tallest single heading and the two-level group. Here these are
  // 18.136 and 18.225, so `B` is 18.225 + 0.055 = 18.28.
  const float B = std::max(kHeadingTop + H * kHeadingLine, U + kHeadingLine + 0.065f) + 0.055f;
  const float d = B - U;
  // Offset of the lower headings within their boxes. With `d` = 0.228 the second case applies:
  // 0.42 × 0.228 - 0.027, about 0.069.
  const float e = d <= 0.218f ? 0.038f : std::max(0.42f * d - 0.027f, 0.035f);
  for (std::size_t c = 12; c < kColumns; ++c) {
    draw_box(canvas, layout.edges[c], U, layout.edges[c + 1] - layout.edges[c], d);
    const Column& col = layout.columns[c];
    const float width = estimated_width_cm(char_count(kHeadings[c]), kHeadingSize);
    draw_text(canvas, Font::Bold, kHeadingSize,
              col.margin + std::max(col.usable - std::min(width, col.usable), 0.0f) * 0.5f, U + e,
              kHeadings[c]);
  }
  draw_rule(canvas, 0.25f, B, 20.82f, B);
  return B;
}

std::string without_white_space(std::string_view text) {
  std::u32string kept;
  for (char32_t c : decode_utf8(text))
    if (!fiscal::is_white_space(c)) kept += c;
  return encode_utf8(kept);
}

// One row as it will be drawn: its wrapped texts and its height.
struct Row {
  std::vector<std::string> description;
  std::vector<std::string> code;
  float height;
};

Row lay_out_row(const DanfeItem& item, const Layout& layout) {
  Row row;
  row.description = wrap_text(item.xProd, chars_per_line(layout.columns[1].usable, kRowCharMm));
  if (row.description.size() > kMaxDescriptionLines) row.description.resize(kMaxDescriptionLines);
  row.code = wrap_text(item.cProd, chars_per_line(layout.columns[0].usable, kRowCharMm));
  const std::size_t code_lines = row.code.size() < 2 ? 1 : 2;
  if (row.code.size() > 2) {
    row.code.resize(2);
    row.code[1] = mark_cut_line(row.code[1]);
  }
  const std::size_t lines = std::max(row.description.size(), code_lines);
  // wrap_text gives at least one line, so `lines - 1` cannot wrap around. Five lines need 4 × 0.24
  // + 0.22 = 1.18, still below the cap of 1.35.
  row.height = std::min(static_cast<float>(lines - 1) * kRowLine + 0.22f, 1.35f);
  return row;
}

// Aligns by estimated width: "1234,50" counts as 0.728 cm and fits the 0.77 cm of a value column.
// A wider text keeps its right end and starts left of the margin.
void draw_right_aligned(Canvas& canvas, const Column& col, float y, const std::string& text) {
  draw_text(canvas, Font::Regular, kRowSize,
            col.margin + col.usable - estimated_width_cm(char_count(text), kRowSize), y, text);
}

void draw_row(Canvas& canvas, const Layout& layout, const DanfeItem& item, const Row& row,
              float y) {
  const Column& code = layout.columns[0];
  for (std::size_t i = 0; i < row.code.size(); ++i) {
    const float width = estimated_width_cm(char_count(row.code[i]), kRowSize);
    draw_text(canvas, Font::Regular, kRowSize,
              code.margin + code.usable - std::min(code.usable, width),
              y + static_cast<float>(i) * kRowLine, row.code[i]);
  }
  for (std::size_t i = 0; i < row.description.size(); ++i)
    draw_text(canvas, Font::Regular, kRowSize, layout.columns[1].margin,
              y + static_cast<float>(i) * kRowLine, row.description[i]);

  // The order must match kHeadings from the third column on, since cell `c - 2` goes under heading
  // `c`.
  const std::array<std::string, 12> cells = {without_white_space(item.NCM),
                                             item.CST ? *item.CST : std::string("-"),
                                             item.CFOP,
                                             item.uCom,
                                             format_decimal_br(item.qCom),
                                             format_decimal_br(item.vUnCom),
                                             format_decimal_br(item.vProd),
                                             format_decimal_br(item.vBC),
                                             format_decimal_br(item.vICMS),
                                             format_decimal_br(item.vIPI),
                                             format_decimal_br(item.pICMS),
                                             format_decimal_br(item.pIPI)};
  for (std::size_t c = 2; c < kColumns; ++c)
    draw_right_aligned(canvas, layout.columns[c], y, cells[c - 2]);
}

// How many rows fit from `top` when rows must end by `limit` (the first misfit ends the table).
std::size_t rows_that_fit(const std::vector<Row>& rows, float top, float limit) {
  float y = top;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (y + rows[i].height > limit) return i;
    y += rows[i].height + 0.04f;
  }
  return rows.size();
}

}  // namespace

void draw_item_table(Canvas& canvas, const std::vector<DanfeItem>& items) {
  static_assert(kRowsLimitWithNotice < kRowsLimit);
  draw_title_strip(canvas, 17.45f, "DADOS DOS PRODUTOS / SERVIÇOS");
  const Layout layout = make_layout();
  const float top = draw_heading(canvas, layout) + 0.06f;

  // Rows past the page's capacity are never wrapped: laying out stops one past the limit.
  std::vector<Row> rows;
  float y = top;
  for (const DanfeItem& item : items) {
    rows.push_back(lay_out_row(item, layout));
    // The misfit has already been stored, so `rows` can be as long as `items` although the last
    // one does not fit. That is why the fit is tested again below instead of comparing the sizes.
    if (y + rows.back().height > kRowsLimit) break;
    y += rows.back().height + 0.04f;
  }
  const bool all_fit = rows_that_fit(rows, top, kRowsLimit) == items.size();
  // Six items of five lines show the difference: five rows would end by 24.52, but the notice
  // lowers the limit to 24.32, so four are drawn and the notice counts two. Exactly five such
  // items are drawn in full.
  const std::size_t drawn = all_fit ? rows.size() : rows_that_fit(rows, top, kRowsLimitWithNotice);

  y = top;
  // `rows[i]` belongs to `items[i]`, as rows were stored in item order without gaps.
  for (std::size_t i = 0; i < drawn; ++i) {
    draw_row(canvas, layout, items[i], rows[i], y);
    y += rows[i].height + 0.04f;
  }
  // An empty item list gives neither rows nor a notice.
  if (drawn < items.size())
    draw_text(canvas, Font::Bold, 6.0f, 0.3f, kNoticeTop,
              "CONTINUA: " + std::to_string(items.size() - drawn) +
                  " itens adicionais — consulte XML ou próxima versão com folhas extras.");
}

}  // namespace danfe
