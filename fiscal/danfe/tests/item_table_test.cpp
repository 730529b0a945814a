/*
 * Checks the item table by drawing a model on a recording canvas and reading back its texts and
 * strokes. Most tests build items with item(), draw them with draw_items() and then look at
 * row_tops() for the rows that were drawn and at notice() for the count left out. The numbers rest
 * on a few measures: rows start at 18.34 cm, lines are 0.24 cm apart, a row of n lines is 0.22 +
 * 0.24 · (n − 1) high, and 0.04 cm separates rows.
 */
#include <gtest/gtest.h>

#include "canvas_reading.hpp"
#include "danfe/nfe_reader.hpp"
#include "danfe/page.hpp"
#include "nfe_samples.hpp"

namespace danfe {
namespace {

using test::cm_x;
using test::cm_y;
using test::find_text;
using test::find_text_starting;
using test::text_top_cm;

// Column borders in centimetres: 15 edges for 14 columns. The first and last are the sides of the
// frame, the 13 between them the vertical rules. Cell text keeps a margin of 0.1 cm from the left
// edge.
constexpr float kEdges[] = {0.25f,  0.95f,  12.31f, 13.46f, 13.84f, 14.34f, 14.76f, 15.44f,
                            16.37f, 17.30f, 18.16f, 18.90f, 19.64f, 20.23f, 20.82f};

// The rest of the model keeps its defaults. The check is an EXPECT because a gtest ASSERT cannot
// be used in a function that returns a value.
RecordingCanvas draw_items(std::vector<DanfeItem> items) {
  DanfeModel m;
  m.chNFe = std::string(test::kSampleKey);
  m.det = std::move(items);
  RecordingCanvas canvas;
  EXPECT_TRUE(draw_danfe_blocks(m, canvas).ok());
  return canvas;
}

DanfeItem item(std::string code, std::string description) {
  DanfeItem i;
  i.cProd = std::move(code);
  i.xProd = std::move(description);
  return i;
}

// Row tops, read from the last column (one right-aligned value per row).
std::vector<float> row_tops(const RecordingCanvas& canvas) {
  // The 4 pt size leaves out the headings, which are 3.25 pt. A value too wide for the last column
  // would start left of 20.23 and its row would be missed, so the items here keep that value
  // short.
  std::vector<float> tops;
  for (const auto& t : canvas.texts)
    if (t.size == 4.0f && cm_x(t.baseline.x) > 20.23f) tops.push_back(text_top_cm(t));
  return tops;
}

// Gives an empty string when no notice was drawn, which is how tests check that all items fitted.
std::string notice(const RecordingCanvas& canvas) {
  const auto* t = find_text_starting(canvas, "CONTINUA: ");
  return t ? t->text : "";
}

TEST(ItemTable, FrameRulesAndHeading) {
  const RecordingCanvas c = draw_items({});
  EXPECT_TRUE(test::has_box(c, 0.25f, 17.45f, 20.57f, 0.42f));
  EXPECT_TRUE(test::has_box(c, 0.25f, 17.87f, 20.57f, 6.77f));
  std::vector<const RecordingCanvas::Stroke*> verticals;
  for (const auto& s : c.strokes)
    if (!s.closed && s.points.size() == 2 && s.points[0].x == s.points[1].x)
      verticals.push_back(&s);
  ASSERT_EQ(verticals.size(), 13u);
  // Relies on the rules being stroked from left to right. They run the whole height of the frame,
  // 17.87 + 6.77 = 24.64, even with no items.
  for (std::size_t i = 0; i < 13; ++i) {
    EXPECT_NEAR(cm_x(verticals[i]->points[0].x), kEdges[i + 1], 1e-3);
    EXPECT_NEAR(cm_y(verticals[i]->points[0].y), 17.87f, 1e-3);
    EXPECT_NEAR(cm_y(verticals[i]->points[1].y), 24.64f, 1e-3);
  }
  // A heading text, bold 3.25 pt, exactly at (x, y).
  const auto at = [&](std::string_view text, float x, float y) {
    bool found = false;
    for (const auto& t : c.texts)
      found |= t.text == text && t.font == Font::Bold && t.size == 3.25f &&
               std::abs(cm_x(t.baseline.x) - x) < 1e-4 && std::abs(text_top_cm(t) - y) < 1e-4;
    EXPECT_TRUE(found) << text;
  };
  at("ICMS", 19.786f, 18.1208f);
  at("IPI", 20.4182f, 18.1208f);
  // A 3.25 pt character is taken as 0.0845 cm wide, so "VALOR" measures 0.4225 and is centred in
  // the 0.77 usable from the margin at 15.54. The next line comes 0.108 lower.
  at("VALOR", 15.54f + (0.77f - 0.4225f) / 2, 17.92f);
  at("UNITÁRIO", 15.54f + (0.77f - 8 * 0.0845f) / 2, 18.028f);
  at("ALÍQUOTAS", 19.74f + (1.02f - 9 * 0.0845f) / 2, 17.932f);
  at("UNID", 14.44f, 17.92f);  // wider than its column: starts at the margin
  // The last two columns share a heading: one box across both (1.18 = 2 · 0.59) with a box for
  // each below. Their heights, 0.182 + 0.228, end at 18.28, where the heading rule runs.
  EXPECT_TRUE(test::has_box(c, 19.64f, 17.87f, 1.18f, 0.182f));
  EXPECT_TRUE(test::has_box(c, 19.64f, 18.052f, 0.59f, 0.228f));
  EXPECT_TRUE(test::has_box(c, 20.23f, 18.052f, 0.59f, 0.228f));
  bool heading_rule = false;
  for (const auto& s : c.strokes)
    heading_rule |= !s.closed && s.points.size() == 2 &&
                    std::abs(cm_y(s.points[0].y) - 18.28f) < 1e-3 &&
                    std::abs(cm_x(s.points[1].x) - 20.82f) < 1e-3;
  EXPECT_TRUE(heading_rule);
  EXPECT_TRUE(row_tops(c).empty());
  EXPECT_EQ(notice(c), "");
}

TEST(ItemTable, OneLineRowsAndTheirCells) {
  DanfeItem first = item("A1", "Parafuso");
  first.NCM = "7318 15 00";
  first.qCom = 2.5;
  first.vUnCom = 10.999;
  first.pICMS = 18;
  first.vProd = 123456.78;
  const RecordingCanvas c = draw_items(std::vector<DanfeItem>(23, first));
  const auto tops = row_tops(c);
  // A one-line row takes 0.22 + 0.04 = 0.26, so row 23 starts at 18.34 + 22 · 0.26 = 24.06.
  ASSERT_EQ(tops.size(), 23u);
  EXPECT_NEAR(tops.front(), 18.34f, 1e-4);
  EXPECT_NEAR(tops.back(), 24.06f, 1e-3);
  EXPECT_EQ(notice(c), "");
  EXPECT_TRUE(find_text(c, "73181500"));
  EXPECT_TRUE(find_text(c, "-"));  // no CST
  EXPECT_TRUE(find_text(c, "2,50"));
  EXPECT_TRUE(find_text(c, "11,00"));
  EXPECT_TRUE(find_text(c, "18,00"));
  const auto* code = find_text(c, "A1");
  ASSERT_TRUE(code);
  // Right-aligned: two characters of 0.104 cm at 4 pt end at the margin plus the usable width,
  // 0.35 + 0.54. The description below is left-aligned at 0.95 + 0.1.
  EXPECT_NEAR(cm_x(code->baseline.x), 0.35f + 0.54f - 2 * 0.104f, 1e-4);
  const auto* description = find_text(c, "Parafuso");
  EXPECT_NEAR(cm_x(description->baseline.x), 1.05f, 1e-4);
  // A value wider than its column starts left of the column's margin.
  const auto* wide = find_text(c, "123456,78");
  EXPECT_LT(cm_x(wide->baseline.x), 16.37f + 0.1f);

  // One item more than fits: the number of rows stays the same and the notice counts the one left
  // out.
  const RecordingCanvas over = draw_items(std::vector<DanfeItem>(24, first));
  EXPECT_EQ(row_tops(over).size(), 23u);
  EXPECT_EQ(notice(over),
            "CONTINUA: 1 itens adicionais — consulte XML ou próxima versão com folhas extras.");
  const auto* n = find_text_starting(over, "CONTINUA");
  EXPECT_EQ(n->font, Font::Bold);
  EXPECT_FLOAT_EQ(n->size, 6.0f);
  EXPECT_NEAR(text_top_cm(*n), 24.19f, 1e-4);
}

TEST(ItemTable, ManyItemsFixtureDrawsTwelveTwoLineRows) {
  const DanfeModel m =
      parse_nfe_for_danfe(test::read_fixture("many-items-carrier-procNFe.xml")).value();
  RecordingCanvas c;
  ASSERT_TRUE(draw_danfe_blocks(m, c).ok());
  const auto tops = row_tops(c);
  // Two-line rows take 0.46 + 0.04 = 0.5, so the twelfth ends at 18.34 + 5.5 + 0.46 = 24.30 and
  // the next would start at 24.34. With the 29 in the notice, the fixture has 41 items.
  ASSERT_EQ(tops.size(), 12u);
  EXPECT_NEAR(tops[1] - tops[0], 0.5f, 1e-4);
  EXPECT_EQ(notice(c),
            "CONTINUA: 29 itens adicionais — consulte XML ou próxima versão com folhas extras.");
}

TEST(ItemTable, CodesWrapIntoTwoLinesAtMost) {
  const RecordingCanvas twelve = draw_items({item("ABCDEFGHIJKL", "x")});
  EXPECT_TRUE(find_text(twelve, "ABCDE"));
  // The column holds five characters, so the code splits into "ABCDE", "FGHIJ" and "KL". The third
  // line is dropped and the second loses three letters to the ellipsis.
  EXPECT_TRUE(find_text(twelve, "FG…"));
  EXPECT_FALSE(find_text(twelve, "KL"));

  const RecordingCanvas six = draw_items({item("ABCDEF", "x"), item("Z", "y")});
  const auto* second_line = find_text(six, "F");
  ASSERT_TRUE(second_line);
  EXPECT_NEAR(text_top_cm(*second_line), 18.34f + 0.24f, 1e-4);
  const auto tops = row_tops(six);
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_NEAR(tops[1], 18.34f + 0.46f + 0.04f, 1e-4);  // the code made the row two lines high
}

TEST(ItemTable, DescriptionsKeepFiveLinesWithoutMark) {
  std::string eight_lines;
  // A description line holds 107 characters, so two words of 100 never share one and each letter
  // marks its own line. Lines past the fifth vanish without an ellipsis, unlike those of codes.
  for (int i = 0; i < 8; ++i) eight_lines += std::string(100, static_cast<char>('a' + i)) + " ";
  const RecordingCanvas c = draw_items({item("1", eight_lines), item("2", "short")});
  EXPECT_TRUE(find_text(c, std::string(100, 'e')));
  EXPECT_FALSE(find_text(c, std::string(100, 'f')));
  const auto tops = row_tops(c);
  ASSERT_EQ(tops.size(), 2u);
  // Five lines: 0.22 + 4 · 0.24 = 1.18.
  EXPECT_NEAR(tops[1] - tops[0], 1.18f + 0.04f, 1e-4);
}

// When the table is cut, no row may reach the band of the notice (which starts at 24.19).
TEST(ItemTable, CutTablesLeaveTheNoticeClear) {
  const std::string five_lines = std::string(500, 'x');  // five lines of 107, 107, ... characters
  struct Case {
    std::vector<DanfeItem> items;
    std::size_t rows;
  };
  std::vector<DanfeItem> mixed;
  for (int i = 0; i < 30; ++i)
    mixed.push_back(item("C" + std::to_string(i), std::string(60 + 50 * (i % 3), 'd')));
  // The 500 characters make five lines, so rows are 1.22 apart and a fifth would end at 24.40, too
  // low. The 250 make three, 0.74 apart, and the eighth ends at 24.22. In the mixed case 0 means
  // the row count is not checked; its rows have one or two lines.
  const Case cases[] = {
      {std::vector<DanfeItem>(6, item("1", five_lines)), 4},
      {std::vector<DanfeItem>(9, item("1", std::string(250, 't'))), 8},
      {mixed, 0},
  };
  for (const Case& c : cases) {
    const RecordingCanvas canvas = draw_items(c.items);
    ASSERT_NE(notice(canvas), "");
    if (c.rows) {
      EXPECT_EQ(row_tops(canvas).size(), c.rows);
    }
    for (const auto& t : canvas.texts) {
      if (t.size != 4.0f) continue;
      EXPECT_LE(text_top_cm(t) + 0.10f, 24.19f) << t.text;  // 4 pt glyphs stay above the notice
    }
  }
}

TEST(ItemTable, TheFirstMisfitEndsTheTable) {
  // These 22 rows leave room for one more of a single line. The three-line item would end at 24.06
  // + 0.70 = 24.76, and the short one after it is not moved up into the gap, so items are never
  // drawn out of order and the notice counts both.
  std::vector<DanfeItem> items(22, item("1", "one line"));
  items.push_back(item("2", std::string(300, 'l')));  // three lines: does not fit
  items.push_back(item("3", "short"));
  const RecordingCanvas c = draw_items(items);
  EXPECT_EQ(row_tops(c).size(), 22u);
  EXPECT_EQ(notice(c).rfind("CONTINUA: 2 itens adicionais", 0), 0u);
}

}  // namespace
}  // namespace danfe
