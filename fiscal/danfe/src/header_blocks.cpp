/*
 * Draws the upper part of the page: receipt strip, issuer, document title, document data and
 * registrations. Positions are fixed, and neighbouring boxes share edges, so changing a width
 * means moving the box beside it; only the issuer's texts flow downwards from one another.
 * Single-line texts of variable length are mostly limited by ellipsize, with limits matched to the
 * box width and the font size.
 */
#include <cstdio>

#include "blocks.hpp"
#include "danfe/draw.hpp"
#include "danfe/format.hpp"
#include "danfe/text.hpp"

namespace danfe {
namespace {

constexpr Font B = Font::Bold;
constexpr Font R = Font::Regular;

// Any value of `tpNF` other than 0 counts as outgoing.
std::string operation_type(const DanfeModel& model) {
  return model.tpNF == 0 ? "ENTRADA" : "SAÍDA";
}

// Pads with zeros but does not shorten: 42 at width 9 gives "000000042", 1234 at width 3 stays
// "1234". The buffer holds 15 characters, enough for the widths used here and for any 32-bit
// value.
std::string padded(unsigned value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*u", width, value);
  return text;
}

}  // namespace

void draw_receipt_strip(Canvas& canvas, const DanfeModel& model) {
  draw_box(canvas, 0.25f, 0.42f, 16.1f, 0.85f);
  draw_text(canvas, B, 5.0f, 0.35f, 0.52f,
            ellipsize("RECEBEMOS DE ... OS PRODUTOS CONSTANTES DA NOTA FISCAL ELETRÔNICA INDICADA "
                      "AO LADO",
                      122));
  draw_box(canvas, 16.35f, 0.42f, 4.47f, 1.7f);
  draw_text(canvas, B, 9.0f, 16.45f, 0.5f, "DANFE");
  draw_text(canvas, R, 4.8f, 16.45f, 0.92f, ellipsize("DOC. AUXILIAR DA NF-e", 34));
  draw_text(canvas, B, 6.5f, 16.45f, 1.28f,
            ellipsize(operation_type(model) + " Nº " + padded(model.nNF, 9), 25));
  draw_text(canvas, B, 6.5f, 16.45f, 1.62f, ellipsize("SÉRIE " + padded(model.serie, 3), 25));
  draw_text(canvas, R, 5.5f, 16.45f, 1.95f, ellipsize("Folha 1/1", 30));
  draw_box(canvas, 0.25f, 1.27f, 4.1f, 0.85f);
  draw_text(canvas, B, 5.0f, 0.35f, 1.32f, "DATA DE RECEBIMENTO");
  draw_box(canvas, 4.35f, 1.27f, 12.0f, 0.85f);
  draw_text(canvas, B, 5.0f, 4.45f, 1.32f,
            ellipsize("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 91));
}

void draw_issuer_box(Canvas& canvas, const DanfeIssuer& emit) {
  // Text starts at 0.35, so this width ends it at 5.52, just inside the right edge at 5.58.
  constexpr float kWidth = 5.17f;
  draw_box(canvas, 0.25f, 2.54f, 5.33f, 3.92f);
  // `y` runs down the box. With two-line name, address and city, and a trade name, the phone
  // starts at 4.98, still above the bottom at 6.46.
  float y = draw_text_in_box(canvas, B, 9.0f, 2.62f, emit.xNome, kWidth, 0.33f) + 0.04f;
  if (emit.xFant && !emit.xFant->empty()) {
    draw_text(canvas, R, 7.5f, 0.35f, y, ellipsize(*emit.xFant, 26));
    y += 0.34f;
  }
  y = draw_text_in_box(canvas, R, 7.0f, y, emit.xEnder, kWidth, 0.31f);
  y = draw_text_in_box(canvas, R, 7.0f, y + 0.04f,
                       emit.xMun + " - " + emit.UF + " - CEP " + emit.CEP, kWidth, 0.31f);
  if (emit.fone) draw_text(canvas, R, 7.0f, 0.35f, y + 0.04f, ellipsize("FONE: " + *emit.fone, 28));
}

void draw_title_box(Canvas& canvas, const DanfeModel& model) {
  draw_box(canvas, 5.58f, 2.54f, 2.54f, 3.92f);
  draw_text(canvas, B, 11.0f, 5.68f, 2.62f, ellipsize("DANFE", 8));
  draw_text(canvas, R, 5.5f, 5.68f, 2.95f, ellipsize("DOC. AUXILIAR", 16));
  draw_text(canvas, R, 5.5f, 5.68f, 3.18f, ellipsize("DA NF-e", 16));
  draw_text(canvas, B, 7.5f, 5.68f, 3.42f, ellipsize(operation_type(model), 12));
}

void draw_document_data(Canvas& canvas, const DanfeModel& model) {
  draw_box(canvas, 0.25f, 6.46f, 7.87f, 0.85f);
  draw_text(canvas, B, 5.5f, 0.35f, 6.52f, "NATUREZA DA OPERAÇÃO");
  // Two lines of 0.19 from 6.8 end at 7.18, above the bottom of the box at 7.31.
  draw_text_in_box(canvas, R, 6.8f, 6.8f, model.natOp, 7.71f, 0.19f);

  std::string line = "Nº " + padded(model.nNF, 9) + "  Série " + padded(model.serie, 3) +
                     "  Emissão: " + format_datetime_short(model.dhEmi);
  if (model.nProt) {
    line += "  Prot.: " + *model.nProt;
    // The receipt time appears only together with a protocol number, and unlike `dhEmi` it is
    // written unshortened.
    if (model.dhRecbto) line += " (" + *model.dhRecbto + ")";
  }
  // ellipsize cuts from the end, so the receipt time is the first part to go. 77 characters at 6.2
  // pt are estimated at 12.41 cm, within the box of 12.7 cm.
  draw_field(canvas, {8.12f, 6.46f, 12.7f, 0.85f}, "DADOS DA NF-e", {B, 5.5f, 8.22f, 6.52f},
             ellipsize(line, 77), {R, 6.2f, 8.22f, 6.84f});
}

// Three boxes side by side: 0.25 + 6.86 = 7.11, 7.11 + 6.86 = 13.97, and 13.97 + 6.85 = 20.82, the
// right edge of the page frame.
void draw_registrations(Canvas& canvas, const DanfeIssuer& emit) {
  draw_field(canvas, {0.25f, 7.31f, 6.86f, 0.85f}, "INSCRIÇÃO ESTADUAL", {B, 5.5f, 0.35f, 7.37f},
             ellipsize(or_dash(emit.IE), 32), {R, 8.0f, 0.35f, 7.71f});
  draw_field(canvas, {7.11f, 7.31f, 6.86f, 0.85f}, "INSCRIÇÃO ESTADUAL DO SUBST. TRIBUTÁRIO",
             {B, 4.8f, 7.21f, 7.37f}, ellipsize(or_dash(emit.IEST), 34), {R, 7.5f, 7.21f, 7.71f});
  draw_field(canvas, {13.97f, 7.31f, 6.85f, 0.85f}, "CNPJ", {B, 5.5f, 14.07f, 7.37f},
             format_cnpj(emit.CNPJCPF), {B, 8.5f, 14.07f, 7.71f});
}

}  // namespace danfe
