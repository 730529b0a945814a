/*
 * Checks two pure text helpers of the record grid with tables of inputs: the width a column gets
 * from its field name, and the range and page texts of the pager. Both tests loop over their cases
 * and print the failing name or total, so a new rule needs just one more row.
 */
#include <gtest/gtest.h>

#include "app/features/sped/model/sped_grid_texts.h"

// The record grid's column widths by field name, and the pager's texts.

using namespace Qt::StringLiterals;

// END and NUM match as whole names: ENDERECO and NUM_DOC fall to the default 136, which an empty
// name gets too.
TEST(SpedGridTexts, ColumnWidthsFollowTheFirstRuleTheLowerCasedNameMatches) {
  struct Case {
    QString name;
    double width;
  };
  const Case cases[] = {
      {u"NOME"_s, 220},
      {u"descr_compl"_s, 220},
      {u"NOME_FANTASIA"_s, 220},
      {u"END"_s, 220},
      {u"email"_s, 220},
      {u"ENDERECO"_s, 136},
      {u"CNPJ"_s, 190},
      {u"CNPJ_PART"_s, 190},
      {u"CHV_NFE"_s, 190},
      {u"COD_ITEM"_s, 190},
      {u"cod_part"_s, 190},
      {u"DT_DOC"_s, 132},
      {u"valor_total"_s, 132},
      {u"VL_DOC"_s, 132},
      {u"QTD"_s, 132},
      {u"UF"_s, 82},
      {u"NUM"_s, 82},
      {u"SER"_s, 82},
      {u"NUM_DOC"_s, 136},
      {u"REG"_s, 136},
      {QString(), 136},
      // Overlaps: the earlier rule decides.
      {u"VL_CNPJ"_s, 190},
      {u"DT_NOME"_s, 220},
      {u"DT_VL"_s, 132},
      {u"QTD_UF"_s, 132},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(fieldColumnWidth(c.name), c.width) << c.name.toStdString();
}

TEST(SpedGridTexts, PagerRangesAndPageCounts) {
  struct Case {
    qint64 page, total;
    QString range, pages;
  };
  const Case cases[] = {
      {1, 0, u"0 registro"_s, u"Pagina 1/1"_s},
      {3, 25, u"21-25 de 25 registro(s)"_s, u"Pagina 3/3"_s},
      {1, 10, u"1-10 de 10 registro(s)"_s, u"Pagina 1/1"_s},
      {1, 11, u"1-10 de 11 registro(s)"_s, u"Pagina 1/2"_s},
      {2, 11, u"11-11 de 11 registro(s)"_s, u"Pagina 2/2"_s},
  };
  for (const Case& c : cases) {
    // With ten a page, page 3 of 25 starts at (3-1)*10+1 = 21 and ends at 25, not 30. An empty
    // list still counts as one page.
    EXPECT_EQ(spedPagerRangeText({.page = c.page, .size = 10, .total = c.total}), c.range)
        << c.total;
    EXPECT_EQ(spedPagerPageText({.page = c.page, .size = 10, .total = c.total}), c.pages)
        << c.total;
  }
}
