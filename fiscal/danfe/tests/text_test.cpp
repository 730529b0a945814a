#include "danfe/text.hpp"

#include <gtest/gtest.h>

namespace danfe {
namespace {

using Lines = std::vector<std::string>;

TEST(WrapText, CasesOfThePage) {
  struct Case {
    std::string text;
    std::size_t max;
    Lines lines;
  };
  const Case cases[] = {
      {"", 10, {""}},
      {"   \t ", 10, {""}},
      {"ab  cd", 10, {"ab cd"}},
      {std::string(25, 'x'), 10, {std::string(10, 'x'), std::string(10, 'x'), "xxxxx"}},
      {std::string(25, 'x') + " ab",
       10,
       {std::string(10, 'x'), std::string(10, 'x'), "xxxxx", "ab"}},
      {"ab " + std::string(12, 'y') + " c", 5, {"ab", "yyyyy", "yyyyy", "yy", "c"}},
      {"UNID\u00A0.", 4, {"UNID", "."}},
      {"UNID\u00A0.", 6, {"UNID ."}},
      {"um\ndois\u2003tr\u00EAs", 20, {"um dois três"}},
      {"VALOR UNITÁRIO", 9, {"VALOR", "UNITÁRIO"}},
      {"aa bb cc", 5, {"aa bb", "cc"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_text(c.text, c.max), c.lines) << c.text;
}

TEST(Ellipsize, CountsCharactersNotBytes) {
  EXPECT_EQ(ellipsize("ABCDEFGHIJ", 5), "ABCD…");
  EXPECT_EQ(ellipsize("ABCDEFGHIJ", 10), "ABCDEFGHIJ");
  EXPECT_EQ(ellipsize("AB", 0), "…");
  EXPECT_EQ(ellipsize("ÇÃÕÉÍ", 5), "ÇÃÕÉÍ");
  EXPECT_EQ(ellipsize("ÇÃÕÉÍÚ", 5), "ÇÃÕÉ…");
}

}  // namespace
}  // namespace danfe
