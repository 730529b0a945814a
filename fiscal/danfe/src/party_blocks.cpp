/*
 * Draws the middle bands of the page: recipient, invoice title, tax totals and carrier. Each
 * function places its boxes at fixed coordinates and passes label, value and text positions to
 * draw_field. The bands share no state, but their coordinates are fitted to each other, so
 * changing the height of one means moving those after it.
 */
#include "blocks.hpp"
#include "danfe/draw.hpp"
#include "danfe/format.hpp"
#include "danfe/text.hpp"

namespace danfe {
namespace {

constexpr Font B = Font::Bold;
constexpr Font R = Font::Regular;

}  // namespace

// Requires model.dest to be set, as it is dereferenced at once; draw_danfe_blocks checks this
// before the call.
void draw_recipient(Canvas& canvas, const DanfeModel& model) {
  const DanfeRecipient& d = *model.dest;
  draw_title_strip(canvas, 8.16f, "DESTINATÁRIO / REMETENTE");
  // A box is x, y, width and height, and the boxes of a row touch: 0.25 + 12.32 = 12.57, where the
  // next one starts, and 17.9 + 2.92 = 20.82 is the right edge. The ellipsize limit suits this
  // width and font size, so change the three together.
  draw_field(canvas, {0.25f, 8.58f, 12.32f, 0.85f}, "NOME / RAZÃO SOCIAL", {B, 5.5f, 0.3f, 8.64f},
             ellipsize(d.xNome, 57), {B, 8.0f, 0.3f, 8.96f});
  draw_field(canvas, {12.57f, 8.58f, 5.33f, 0.85f}, "CNPJ / CPF", {B, 5.5f, 12.62f, 8.64f},
             format_cnpj_cpf(d.CNPJCPF), {B, 8.0f, 12.62f, 8.96f});
  draw_field(canvas, {17.9f, 8.58f, 2.92f, 0.85f}, "DATA DA EMISSÃO", {B, 5.5f, 17.95f, 8.64f},
             format_datetime_short(model.dhEmi), {R, 7.5f, 17.95f, 8.96f});

  // Each row starts one box height after the last: 8.58 + 0.85 = 9.43, then 9.43 + 0.85 = 10.28.
  draw_field(canvas, {0.25f, 9.43f, 10.16f, 0.85f}, "ENDEREÇO", {B, 5.5f, 0.3f, 9.49f},
             ellipsize(d.xEnder, 54), {R, 7.0f, 0.3f, 9.81f});
  // Fields that are optional in the model go through or_dash. Plain strings such as CEP and UF are
  // passed as they are, so a missing one leaves its box blank.
  draw_field(canvas, {10.41f, 9.43f, 4.83f, 0.85f}, "BAIRRO / DISTRITO", {B, 5.5f, 10.45f, 9.49f},
             ellipsize(or_dash(d.xBairro), 25), {R, 7.0f, 10.45f, 9.81f});
  draw_field(canvas, {15.24f, 9.43f, 2.67f, 0.85f}, "CEP", {B, 5.5f, 15.3f, 9.49f}, d.CEP,
             {R, 7.5f, 15.3f, 9.81f});
  // Both exit fields were copied into the recipient by the reader, unlike the issue date above,
  // which belongs to the model itself.
  draw_field(canvas, {17.91f, 9.43f, 2.91f, 0.85f}, "DATA ENTRADA/SAÍDA", {B, 5.0f, 17.95f, 9.49f},
             or_dash(d.dSaiEnt), {R, 7.0f, 17.95f, 9.81f});

  draw_field(canvas, {0.25f, 10.28f, 7.11f, 0.85f}, "MUNICÍPIO", {B, 5.5f, 0.3f, 10.34f},
             ellipsize(d.xMun, 35), {R, 7.5f, 0.3f, 10.66f});
  draw_field(canvas, {7.36f, 10.28f, 4.06f, 0.85f}, "FONE / FAX", {B, 5.5f, 7.4f, 10.34f},
             or_dash(d.fone), {R, 7.0f, 7.4f, 10.66f});
  draw_field(canvas, {11.42f, 10.28f, 1.14f, 0.85f}, "UF", {B, 5.5f, 11.48f, 10.34f}, d.UF,
             {B, 8.0f, 11.48f, 10.66f});
  draw_field(canvas, {12.56f, 10.28f, 5.33f, 0.85f}, "INSCRIÇÃO ESTADUAL",
             {B, 5.5f, 12.62f, 10.34f}, or_dash(d.IE), {R, 7.5f, 12.62f, 10.66f});
  draw_field(canvas, {17.89f, 10.28f, 2.93f, 0.85f}, "HORA ENTRADA/SAÍDA",
             {B, 4.8f, 17.95f, 10.34f}, or_dash(d.hSaiEnt), {R, 7.0f, 17.95f, 10.66f});
}

// Draws the title alone and takes no model, so the band looks the same for every note.
void draw_invoice_strip(Canvas& canvas) {
  draw_title_strip(canvas, 11.09f, "FATURA / DUPLICATAS");
}

// The values are the document's own totals as read, not sums over the items. They are listed in a
// table so that one loop can draw them all in the same way.
void draw_tax_totals(Canvas& canvas, const DanfeModel& m) {
  struct Total {
    Box box;
    const char* label;
    TextAt label_at;
    double value;
    TextAt value_at;
  };
  // Two rows that both end at 20.82: four boxes of 4.06 and one of 4.33, then five of 3.3 and one
  // of 4.07. The second row ends at 13.63 + 0.85 = 14.48, exactly where the carrier's title strip
  // begins. Long labels use a slightly smaller font to stay inside their box.
  const Total totals[] = {
      {{0.25f, 12.78f, 4.06f, 0.85f},
       "BASE DE CÁLC. DO ICMS",
       {R, 5.0f, 0.3f, 12.84f},
       m.vBC,
       {B, 8.0f, 0.3f, 13.18f}},
      {{4.31f, 12.78f, 4.06f, 0.85f},
       "VALOR DO ICMS",
       {R, 5.0f, 4.35f, 12.84f},
       m.vICMS,
       {B, 8.0f, 4.35f, 13.18f}},
      {{8.37f, 12.78f, 4.06f, 0.85f},
       "BASE DE CÁLC. ICMS ST",
       {R, 4.8f, 8.42f, 12.84f},
       m.vBCST,
       {B, 8.0f, 8.42f, 13.18f}},
      {{12.43f, 12.78f, 4.06f, 0.85f},
       "VALOR DO ICMS ST",
       {R, 5.0f, 12.48f, 12.84f},
       m.vST,
       {B, 8.0f, 12.48f, 13.18f}},
      {{16.49f, 12.78f, 4.33f, 0.85f},
       "V. PRODUTOS",
       {R, 5.0f, 16.55f, 12.84f},
       m.vProd,
       {B, 8.0f, 16.55f, 13.18f}},
      {{0.25f, 13.63f, 3.3f, 0.85f},
       "FRETE",
       {R, 5.0f, 0.3f, 13.69f},
       m.vFrete,
       {B, 8.0f, 0.3f, 14.03f}},
      {{3.55f, 13.63f, 3.3f, 0.85f},
       "SEGURO",
       {R, 5.0f, 3.6f, 13.69f},
       m.vSeg,
       {B, 8.0f, 3.6f, 14.03f}},
      {{6.85f, 13.63f, 3.3f, 0.85f},
       "DESCONTO",
       {R, 5.0f, 6.9f, 13.69f},
       m.vDesc,
       {B, 8.0f, 6.9f, 14.03f}},
      {{10.15f, 13.63f, 3.3f, 0.85f},
       "OUTRAS DESPESAS",
       {R, 4.8f, 10.2f, 13.69f},
       m.vOutro,
       {B, 8.0f, 10.2f, 14.03f}},
      {{13.45f, 13.63f, 3.3f, 0.85f},
       "IPI",
       {R, 5.0f, 13.5f, 13.69f},
       m.vIPI,
       {B, 8.0f, 13.5f, 14.03f}},
      {{16.75f, 13.63f, 4.07f, 0.85f},
       "VALOR TOTAL DA NOTA",
       {B, 5.5f, 16.8f, 13.69f},
       m.vNF,
       {B, 9.5f, 16.8f, 14.01f}},
  };
  draw_title_strip(canvas, 12.36f, "CÁLCULO DO IMPOSTO");
  // Zero amounts are formatted and printed like the others, so no box in this band is skipped.
  for (const Total& t : totals)
    draw_field(canvas, t.box, t.label, t.label_at, format_decimal_br(t.value), t.value_at);
}

// Takes the transport group itself, so the caller must check that the note has one. Within it most
// fields are optional and show a dash when unset.
void draw_carrier(Canvas& canvas, const DanfeTransport& t) {
  draw_title_strip(canvas, 14.48f, "TRANSPORTADOR / VOLUMES TRANSPORTADOS");
  // The formatter works on a present value, so the unset case is handled here and gets the same
  // kind of dash as the other fields.
  const std::string document = t.CNPJCPF ? format_cnpj_cpf(*t.CNPJCPF) : std::string("-");
  draw_field(canvas, {0.25f, 14.9f, 9.02f, 0.85f}, "RAZÃO SOCIAL", {B, 5.5f, 0.3f, 14.96f},
             ellipsize(or_dash(t.xNome), 48), {R, 7.0f, 0.3f, 15.3f});
  // The limit fits the short labels of freight_mode_label: "1 – Destinatário" has 16 characters.
  // Longer ones, such as "4 – Próprio destinatário", exceed it and are shortened.
  draw_field(canvas, {9.27f, 14.9f, 2.79f, 0.85f}, "FRETE POR CONTA", {B, 5.0f, 9.32f, 14.96f},
             ellipsize(t.xModFrete, 16), {R, 6.0f, 9.32f, 15.3f});
  draw_field(canvas, {12.06f, 14.9f, 1.78f, 0.85f}, "ANTT", {B, 5.0f, 12.1f, 14.96f},
             or_dash(t.RNTC), {R, 6.5f, 12.1f, 15.3f});
  draw_field(canvas, {13.84f, 14.9f, 2.29f, 0.85f}, "PLACA", {B, 5.5f, 13.9f, 14.96f},
             or_dash(t.placa), {B, 8.0f, 13.9f, 15.3f});
  // This UF is the vehicle's and belongs to the plate beside it. The box at the same x in the next
  // row holds the carrier's own UF, so the two must not be swapped.
  draw_field(canvas, {16.13f, 14.9f, 0.76f, 0.85f}, "UF", {B, 5.5f, 16.18f, 14.96f},
             or_dash(t.UFVeic), {B, 8.0f, 16.18f, 15.3f});
  draw_field(canvas, {16.89f, 14.9f, 3.94f, 0.85f}, "CNPJ / CPF", {B, 5.5f, 16.95f, 14.96f},
             ellipsize(document, 21), {R, 7.0f, 16.95f, 15.3f});

  // Second row, at 14.9 + 0.85 = 15.75. The address gets a higher limit than the name above it in
  // a box of equal width, because its font is smaller.
  draw_field(canvas, {0.25f, 15.75f, 9.02f, 0.85f}, "ENDEREÇO", {B, 5.5f, 0.3f, 15.81f},
             ellipsize(or_dash(t.xEnder), 52), {R, 6.5f, 0.3f, 16.15f});
  draw_field(canvas, {9.27f, 15.75f, 6.86f, 0.85f}, "MUNICÍPIO", {B, 5.5f, 9.32f, 15.81f},
             ellipsize(or_dash(t.xMun), 37), {R, 7.0f, 9.32f, 16.15f});
  draw_field(canvas, {16.13f, 15.75f, 0.76f, 0.85f}, "UF", {B, 5.5f, 16.18f, 15.81f}, or_dash(t.UF),
             {B, 8.0f, 16.18f, 16.15f});
  draw_field(canvas, {16.89f, 15.75f, 3.94f, 0.85f}, "INSCRIÇÃO ESTADUAL",
             {B, 5.5f, 16.95f, 15.81f}, ellipsize(or_dash(t.IE), 21), {R, 7.0f, 16.95f, 16.15f});

  // Quantity and weights are kept as text in the model and printed as the document wrote them,
  // without the number formatting used for the totals.
  draw_field(canvas, {0.25f, 16.6f, 2.92f, 0.85f}, "QTD VOLUMES", {B, 5.5f, 0.3f, 16.66f},
             or_dash(t.qVol), {R, 7.0f, 0.3f, 17.0f});
  draw_field(canvas, {3.17f, 16.6f, 3.05f, 0.85f}, "ESPÉCIE", {B, 5.5f, 3.22f, 16.66f},
             or_dash(t.esp), {R, 7.0f, 3.22f, 17.0f});
  draw_field(canvas, {6.22f, 16.6f, 3.05f, 0.85f}, "MARCA", {B, 5.5f, 6.28f, 16.66f},
             or_dash(t.marca), {R, 7.0f, 6.28f, 17.0f});
  // Starts at 0.25 + 2.92 + 3.05 + 3.05 = 9.27, the same x as the second box of the two rows
  // above, which keeps the columns aligned.
  draw_field(canvas, {9.27f, 16.6f, 4.83f, 0.85f}, "NUMERAÇÃO", {B, 5.5f, 9.32f, 16.66f},
             ellipsize(or_dash(t.nVol), 26), {R, 7.0f, 9.32f, 17.0f});
  draw_field(canvas, {14.1f, 16.6f, 3.43f, 0.85f}, "PESO BRUTO", {B, 5.5f, 14.15f, 16.66f},
             or_dash(t.pesoB), {R, 7.0f, 14.15f, 17.0f});
  draw_field(canvas, {17.53f, 16.6f, 3.29f, 0.85f}, "PESO LÍQUIDO", {B, 5.5f, 17.58f, 16.66f},
             or_dash(t.pesoL), {R, 7.0f, 17.58f, 17.0f});
}

}  // namespace danfe
