/*
 * Draws models on a RecordingCanvas and examines the recorded texts and boxes, with no PDF to
 * decode. The models start as the parsed sample, with fields then changed directly, which reaches
 * states without building XML for them. Positions are in centimetres, the vertical one being the
 * top of the text and not its baseline, so a change of layout shows up as a changed number here.
 * The last test alone also calls draw_danfe_page, to see that errors pass through it.
 */
#include "danfe/page.hpp"

#include <gtest/gtest.h>

#include "canvas_reading.hpp"
#include "danfe/nfe_reader.hpp"
#include "nfe_samples.hpp"

namespace danfe {
namespace {

using test::find_text;
using test::find_text_starting;
using test::has_box;
using test::text_top_cm;

// A failed drawing is recorded as a test failure, and the canvas is returned with whatever had
// been drawn by then.
RecordingCanvas draw(const DanfeModel& m) {
  RecordingCanvas canvas;
  auto drawn = draw_danfe_blocks(m, canvas);
  EXPECT_TRUE(drawn.ok()) << (drawn.ok() ? "" : drawn.error());
  return canvas;
}

DanfeModel sample() {
  return parse_nfe_for_danfe(test::sample_nfe()).value();
}

void expect_at(const RecordingCanvas& canvas, std::string_view text, Font font, float size, float x,
               float y) {
  const auto* t = find_text(canvas, text);
  // ASSERT leaves just this helper, so a missing text does not keep the calling test from checking
  // the others.
  ASSERT_TRUE(t) << text;
  EXPECT_EQ(t->font, font) << text;
  EXPECT_FLOAT_EQ(t->size, size) << text;
  EXPECT_NEAR(test::cm_x(t->baseline.x), x, 1e-4) << text;
  EXPECT_NEAR(text_top_cm(*t), y, 1e-4) << text;
}

TEST(DanfePage, HeaderTextsAndPositions) {
  const RecordingCanvas c = draw(sample());
  // The number is padded to nine digits and the series to three.
  expect_at(c, "SAÍDA Nº 000001234", Font::Bold, 6.5f, 16.45f, 1.28f);
  expect_at(c, "SÉRIE 001", Font::Bold, 6.5f, 16.45f, 1.62f);
  expect_at(c, "Folha 1/1", Font::Regular, 5.5f, 16.45f, 1.95f);
  expect_at(c, "Emitente Ltda", Font::Bold, 9.0f, 0.35f, 2.62f);
  expect_at(c, "Loja", Font::Regular, 7.5f, 0.35f, 2.99f);                // 2.62 + 0.33 + 0.04
  expect_at(c, "Rua A, 10 — Centro", Font::Regular, 7.0f, 0.35f, 3.33f);  // + 0.34
  expect_at(c, "Santos - SP - CEP 11010000", Font::Regular, 7.0f, 0.35f, 3.68f);
  expect_at(c, "FONE: 1333334444", Font::Regular, 7.0f, 0.35f, 4.03f);
  // The 44 digits are split into two lines of 22, grouped in fours from the start of the key: the
  // group "5500" is therefore broken, with "55" ending this line and "00" opening the next.
  expect_at(c, "3524 0112 3456 7800 0195 55", Font::Bold, 6.2f, 8.22f, 4.08f);
  expect_at(c, "00 1000 0012 3410 0000 1236", Font::Bold, 6.2f, 8.22f, 4.38f);
  expect_at(c, "12.345.678/0001-95", Font::Bold, 8.5f, 14.07f, 7.71f);
  expect_at(c, "123.456.789-09", Font::Bold, 8.0f, 12.62f, 8.96f);
  expect_at(c, "2024-01-16", Font::Regular, 7.0f, 17.95f, 9.81f);
  expect_at(c, "08:05:00", Font::Regular, 7.0f, 17.95f, 10.66f);
  expect_at(c, "29,00", Font::Bold, 9.5f, 16.8f, 14.01f);
  expect_at(c, "1,50", Font::Bold, 8.0f, 0.3f, 14.03f);
  expect_at(c, "1 – Destinatário", Font::Regular, 6.0f, 9.32f, 15.3f);
  expect_at(c, "Obrigado", Font::Regular, 6.0f, 0.3f, 24.64f + 0.42f + 0.4f);
  EXPECT_TRUE(has_box(c, 8.12f, 2.54f, 12.7f, 1.48f));
  EXPECT_TRUE(has_box(c, 8.12f, 4.02f, 12.7f, 0.85f));
  // The document line with the protocol, cut to 77 characters.
  const auto* line =
      find_text_starting(c, "Nº 000001234  Série 001  Emissão: 2024-01-15 10:20  Prot.:");
  ASSERT_TRUE(line);
  // The limit counts characters, not bytes, and includes the ellipsis: 76 characters are kept and
  // the ellipsis is the 77th.
  EXPECT_EQ(line->text,
            "Nº 000001234  Série 001  Emissão: 2024-01-15 10:20  Prot.: 135240000012345 (…");
  const auto* footer = find_text_starting(c, "Consulte a autenticidade em https://");
  ASSERT_TRUE(footer);
  EXPECT_NEAR(text_top_cm(*footer), 29.0f, 1e-4);
}

TEST(DanfePage, WithoutRecipientOrCarrierTheirBandsStayBlank) {
  DanfeModel m = sample();
  m.dest.reset();
  m.transp.reset();
  const RecordingCanvas c = draw(m);
  EXPECT_FALSE(find_text(c, "DESTINATÁRIO / REMETENTE"));
  EXPECT_FALSE(find_text(c, "TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
  // Looks at the positions of all the texts, so that a stray value is caught as well as a title.
  // The two ranges are the bands of the recipient and of the carrier.
  for (const auto& t : c.texts) {
    const float top = text_top_cm(t);
    EXPECT_FALSE(top > 8.15f && top < 11.09f) << t.text;
    EXPECT_FALSE(top > 14.47f && top < 17.45f) << t.text;
  }
  EXPECT_TRUE(find_text(c, "FATURA / DUPLICATAS"));
  // The blocks below do not move up into the empty bands: this title stays at 24.70.
  expect_at(c, "DADOS ADICIONAIS", Font::Bold, 5.0f, 0.3f, 24.70f);
}

TEST(DanfePage, IssqnMovesTheAdditionalDataDown) {
  DanfeModel m = sample();
  m.ISSQNtot = DanfeIssqnTotals{std::string("998877"), 100, 100, 5};
  const RecordingCanvas c = draw(m);
  expect_at(c, "CÁLCULO DO ISSQN", Font::Bold, 5.0f, 0.3f, 24.70f);
  expect_at(c, "998877", Font::Regular, 7.0f, 0.3f, 25.55f);
  expect_at(c, "5,00", Font::Bold, 8.0f, 15.55f, 25.55f);
  // The ISSQN block takes the place at 24.70 and pushes this title down by 1.27 to 25.97.
  expect_at(c, "DADOS ADICIONAIS", Font::Bold, 5.0f, 0.3f, 25.97f);
  EXPECT_TRUE(has_box(c, 0.25f, 26.33f, 12.95f, 3.07f));
}

TEST(DanfePage, ComplementaryInformation) {
  DanfeModel m = sample();
  m.infCpl.reset();
  // An absent text is drawn as a dash in production, while the notice for tpAmb 2 stands alone
  // when there is nothing to follow it.
  EXPECT_TRUE(find_text(draw(m), "-"));
  m.tpAmb = 2;
  EXPECT_TRUE(find_text(draw(m), "SEM VALOR FISCAL — ambiente de homologação. "));
  // The notice is 44 characters long with its final space, so 48 letters fill a line of 92 exactly
  // and the 52 that remain go on the next one.
  m.infCpl = std::string(48, 'a') + std::string(52, 'b');
  const RecordingCanvas c = draw(m);
  EXPECT_TRUE(find_text(c, "SEM VALOR FISCAL — ambiente de homologação. " + std::string(48, 'a')));
  EXPECT_TRUE(find_text(c, std::string(52, 'b')));
  m.tpAmb = 1;
  m.infCpl = std::string(700, 'x');
  m.infAdFisco = std::string(400, 'y');
  const RecordingCanvas cut = draw(m);
  // 700 letters make seven full lines of 92 with 56 over, and 400 make seven of 55 with 15 over.
  // Just the full lines are counted, so the remainders do not matter here.
  int pieces = 0, fisco = 0;
  for (const auto& t : cut.texts) {
    pieces += t.text == std::string(92, 'x');
    fisco += t.text == std::string(55, 'y');
  }
  EXPECT_EQ(pieces, 7);
  EXPECT_EQ(fisco, 7);
}

TEST(DanfePage, EntryAndLongNames) {
  DanfeModel m = sample();
  m.tpNF = 0;
  m.natOp = std::string(40, 'n') + " " + std::string(40, 'o') + " " + std::string(40, 'p');
  m.emit.xFant = "";
  m.emit.CNPJCPF = "12345678909";
  const RecordingCanvas c = draw(m);
  EXPECT_TRUE(find_text(c, "ENTRADA Nº 000001234"));
  EXPECT_TRUE(find_text(c, "ENTRADA"));
  // The second word of 40 letters is cut to 37 and an ellipsis, 38 characters in all.
  EXPECT_TRUE(find_text(c, std::string(37, 'o') + "…"));
  EXPECT_FALSE(find_text(c, "Loja"));
  // With no trade name, the address moves up to 2.99, the place that name had in the header test.
  expect_at(c, "Rua A, 10 — Centro", Font::Regular, 7.0f, 0.35f, 2.99f);
  // Eleven digits in the issuer's field are drawn bare, while the recipient's CPF gets its
  // punctuation in the header test.
  expect_at(c, "12345678909", Font::Bold, 8.5f, 14.07f, 7.71f);
}

TEST(DanfePage, KeyOfWrongLengthFailsTheDrawing) {
  DanfeModel m = sample();
  m.chNFe = m.chNFe.substr(1);
  RecordingCanvas canvas;
  auto drawn = draw_danfe_blocks(m, canvas);
  ASSERT_FALSE(drawn.ok());
  EXPECT_EQ(drawn.error(), "chave deve ter 44 dígitos, obtido 43");
  // Spaces are dropped before counting: eleven groups of four give the 44 digits required.
  m.chNFe = "3524 0112 3456 7800 0195 5500 1000 0012 3410 0000 1236";
  EXPECT_TRUE(draw_danfe_blocks(m, canvas).ok());
  auto bytes = draw_danfe_page(sample());
  ASSERT_TRUE(bytes.ok());
  m.chNFe = std::string(45, '1');
  EXPECT_EQ(draw_danfe_page(m).error(), "chave deve ter 44 dígitos, obtido 45");
}

}  // namespace
}  // namespace danfe
