/*
 * Draws the bottom of the page: ISSQN totals, additional data and the closing line. The first two
 * compete for the position 24.64: draw_additional_data moves down when the model has ISSQN totals,
 * so draw_issqn belongs on the page for exactly those models; otherwise the strips overlap or
 * leave a gap. Free text is cut by character count into lines, and what exceeds seven lines is not
 * drawn.
 */
#include "blocks.hpp"
#include "danfe/draw.hpp"
#include "danfe/format.hpp"
#include "danfe/text.hpp"

namespace danfe {
namespace {

constexpr Font B = Font::Bold;
constexpr Font R = Font::Regular;

// Where the footer sends readers to check the document.
constexpr std::string_view kNationalPortalUrl = "https://www.nfe.fazenda.gov.br/portal";
constexpr std::string_view kHomologationNotice = "SEM VALOR FISCAL — ambiente de homologação. ";

constexpr int kMaxPieces = 7;

// The text in fixed runs of `piece_chars` characters (words are not kept whole), seven at most.
void draw_pieces(Canvas& canvas, std::string_view text, std::size_t piece_chars, float x,
                 float top) {
  // Cutting decoded characters instead of bytes keeps a multi-byte letter such as "Ç" whole at the
  // end of a piece. An empty text draws nothing.
  const std::u32string chars = decode_utf8(text);
  for (int i = 0; i < kMaxPieces; ++i) {
    const std::size_t start = static_cast<std::size_t>(i) * piece_chars;
    if (start >= chars.size()) break;
    draw_text(canvas, R, 6.0f, x, top + 0.4f + 0.35f * static_cast<float>(i),
              encode_utf8(std::u32string_view(chars).substr(start, piece_chars)));
  }
}

}  // namespace

void draw_issqn(Canvas& canvas, const DanfeIssqnTotals& issqn) {
  draw_title_strip(canvas, 24.64f, "CÁLCULO DO ISSQN");
  draw_field(canvas, {0.25f, 25.06f, 5.08f, 0.85f}, "INSCRIÇÃO MUNICIPAL", {B, 6.0f, 0.3f, 25.12f},
             or_dash(issqn.IM), {R, 7.0f, 0.3f, 25.55f});
  draw_field(canvas, {5.33f, 25.06f, 5.08f, 0.85f}, "VALOR TOTAL DOS SERVIÇOS",
             {B, 6.0f, 5.38f, 25.12f}, format_decimal_br(issqn.vServ), {B, 8.0f, 5.38f, 25.55f});
  draw_field(canvas, {10.41f, 25.06f, 5.08f, 0.85f}, "BASE CÁLC. ISSQN", {B, 6.0f, 10.46f, 25.12f},
             format_decimal_br(issqn.vBC), {B, 8.0f, 10.46f, 25.55f});
  draw_field(canvas, {15.49f, 25.06f, 5.33f, 0.85f}, "VALOR DO ISSQN", {B, 6.0f, 15.55f, 25.12f},
             format_decimal_br(issqn.vISSQN), {B, 8.0f, 15.55f, 25.55f});
}

void draw_additional_data(Canvas& canvas, const DanfeModel& model) {
  // 25.91 is the bottom of the ISSQN fields, 25.06 + 0.85.
  const float t = model.ISSQNtot ? 25.91f : 24.64f;
  draw_title_strip(canvas, t, "DADOS ADICIONAIS");
  const float u = t + kStripHeight;

  // Standing first, the notice survives however long `infCpl` is. It takes 44 of the 7 × 92 = 644
  // characters that can be drawn.
  std::string complement = model.tpAmb == 2 ? std::string(kHomologationNotice) : std::string();
  if (model.infCpl) complement += *model.infCpl;
  // Reached for an absent and for an empty `infCpl`, but not when the notice is present.
  if (complement.empty()) complement = "-";
  draw_box(canvas, 0.25f, u, 12.95f, 3.07f);
  draw_text(canvas, B, 6.0f, 0.3f, u + 0.08f, "INFORMAÇÕES COMPLEMENTARES");
  draw_pieces(canvas, complement, 92, 0.3f, u);

  draw_box(canvas, 13.17f, u, 7.62f, 3.07f);
  draw_text(canvas, B, 6.0f, 13.22f, u + 0.08f, "RESERVADO AO FISCO");
  if (model.infAdFisco) draw_pieces(canvas, *model.infAdFisco, 55, 13.22f, u);
}

void draw_footer(Canvas& canvas) {
  draw_text(canvas, R, 7.0f, 0.3f, 29.0f,
            "Consulte a autenticidade em " + std::string(kNationalPortalUrl));
}

}  // namespace danfe
