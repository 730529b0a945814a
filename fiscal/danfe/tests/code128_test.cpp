/*
 * Checks the Code 128 set C encoder and the bars drawn from it. The encoder's modules are compared
 * with known patterns and with those zint makes for the same digits, and input it must refuse is
 * tried. The last test draws a page on a recording canvas and measures the rectangles against the
 * module count found in the first.
 */
#include "danfe/code128.hpp"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>

#include "canvas_reading.hpp"
#include "danfe/page.hpp"
#include "nfe_samples.hpp"

namespace danfe {
namespace {

// zint as an oracle: its Code 128 modules for the same digits (it picks set C for them).
std::vector<bool> zint_modules(const std::string& digits) {
  zint_symbol* symbol = ZBarcode_Create();
  symbol->symbology = BARCODE_CODE128;
  const int status = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(digits.data()),
                                     static_cast<int>(digits.size()));
  std::vector<bool> modules;
  // Warnings rank below ZINT_ERROR and still leave a symbol to read; an error gives an empty
  // vector, which fails the comparison. Row 0 is packed eight modules to a byte, lowest bit first,
  // so module 10 is bit 2 of byte 1.
  if (status < ZINT_ERROR)
    for (int col = 0; col < symbol->width; ++col)
      modules.push_back((symbol->encoded_data[0][col >> 3] >> (col & 7)) & 1);
  ZBarcode_Delete(symbol);
  return modules;
}

TEST(Code128SetC, SampleKeyKnownAnswer) {
  const auto modules = encode_code128_set_c(test::kSampleKey);
  ASSERT_TRUE(modules.ok());
  const std::vector<bool>& m = modules.value();
  // The 44 digits make 22 pairs of 11 modules; with the start (11), the check symbol (11) and the
  // stop (13) that is 242 + 35 = 277.
  ASSERT_EQ(m.size(), 277u);
  EXPECT_EQ(std::count(m.begin(), m.end(), true), 136);
  // Start C is 211232 and the stop pattern 2331112.
  const std::vector<bool> start_c{1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0};
  const std::vector<bool> stop{1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1};
  EXPECT_TRUE(std::equal(start_c.begin(), start_c.end(), m.begin()));
  EXPECT_TRUE(std::equal(stop.begin(), stop.end(), m.end() - 13));
  EXPECT_EQ(m, zint_modules(std::string(test::kSampleKey)));
}

TEST(Code128SetC, AgreesWithTheOracleOnEveryFixtureKeyAndEdgeDigits) {
  const std::string cases[] = {"42211275277525000178550030000276771368212013",
                               "94567341576807000161550010000699161000436194",
                               "35150300822602000124550010009923461099234656",
                               std::string(44, '0'),
                               std::string(44, '9'),
                               "00",
                               "99"};
  for (const std::string& digits : cases) {
    const auto modules = encode_code128_set_c(digits);
    ASSERT_TRUE(modules.ok());
    EXPECT_EQ(modules.value(), zint_modules(digits)) << digits;
  }
}

// An odd number of digits cannot be paired. The last case is two Arabic-Indic digits, four bytes
// in UTF-8, so a check for an even byte length alone would let it through.
TEST(Code128SetC, RefusesWhatSetCCannotHold) {
  EXPECT_FALSE(encode_code128_set_c("123").ok());
  EXPECT_FALSE(encode_code128_set_c("12a4").ok());
  EXPECT_FALSE(encode_code128_set_c("١٢").ok());
}

TEST(AccessKeyBars, EachDarkModuleIsItsOwnRectangleAtTheGeometry) {
  DanfeModel model;
  model.chNFe = std::string(test::kSampleKey);
  RecordingCanvas canvas;
  ASSERT_TRUE(draw_danfe_blocks(model, canvas).ok());
  ASSERT_EQ(canvas.rectangles.size(), 136u);
  const float k = kPointsPerMm;
  // In millimetres: the 277 modules share a width of 115 mm, about 0.415 mm each.
  const float module = 115.0f / 277.0f;
  for (const auto& r : canvas.rectangles) {
    EXPECT_NEAR(r.lower_left.y, 262.0f * k, 1e-3);
    EXPECT_NEAR(r.height, 7.2f * k, 1e-3);
    EXPECT_NEAR(r.width / k, module, 1e-4);  // each exactly one module, adjacent ones too
  }
  EXPECT_NEAR(canvas.rectangles.front().lower_left.x, 86.2f * k, 1e-3);
  const auto& last = canvas.rectangles.back();
  // The stop pattern ends in a bar, so the last rectangle reaches the full width: 86.2 + 115 =
  // 201.2.
  EXPECT_NEAR((last.lower_left.x + last.width) / k, 201.2f, 1e-3);
  // The first bar is two modules: two rectangles side by side.
  EXPECT_NEAR(canvas.rectangles[1].lower_left.x / k, 86.2f + module, 1e-4);
}

}  // namespace
}  // namespace danfe
