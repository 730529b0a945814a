/*
 * Checks the rewording at three levels: single lines, the two code lookups alone, and whole texts
 * of several lines. The line cases come as pairs of input and expected output, and where nothing
 * should be reworded both halves are the same.
 */
#include <gtest/gtest.h>

#include "app/features/common/brivex_return_detail.h"

using namespace Qt::StringLiterals;

TEST(FriendlyBrivexReturnDetail, RewordsAKnownScenarioAndFieldAndLeavesTheRest) {
  // "snc_rbcst: 10: 5" is divided at its first colon, so the second stays in the value, and the
  // blanks around "SP1234" are kept. The last line has U+017F, a long s that Unicode case folding
  // treats as an s; it must not pass for the code "ssc" or any other letters.
  const std::pair<QString, QString> cases[] = {
      {u"sac_alq: 18"_s, u"Saida Atacado Contribuinte - aliquota ICMS: 18"_s},
      {u"  SVC_CST : 060"_s, u"  Venda a Varejo Contribuinte no Regime Normal: 060"_s},
      {u"sss_csosn:102"_s,
       u"Venda para cliente Simples Nacional no Regime do Simples Nacional:102"_s},
      {u"sas_cson: 101"_s,
       u"Saida Atacado para cliente Simples Nacional no Regime do Simples Nacional: 101"_s},
      {u"snc_rbcst: 10: 5"_s, u"Venda a nao contribuinte - reducao de base ICMS ST: 10: 5"_s},
      {u"Sac_AlqSt: 4"_s, u"Saida Atacado Contribuinte - aliquota ICMS ST: 4"_s},
      {u"svc_cbenef:  SP1234 "_s,
       u"Venda a Varejo Contribuinte - codigo de beneficio fiscal:  SP1234 "_s},
      {u"svc_rbc: 33,3"_s, u"Venda a Varejo Contribuinte - reducao de base ICMS: 33,3"_s},
      // Unknown codes and other shapes.
      {u"sac_xyz: 1"_s, u"sac_xyz: 1"_s},
      {u"abc_alq: 1"_s, u"abc_alq: 1"_s},
      {u"sacx_alq: 1"_s, u"sacx_alq: 1"_s},
      {u"sac_alq 18"_s, u"sac_alq 18"_s},
      {u""_s, u""_s},
      {u"sac_alq: 18\r"_s, u"sac_alq: 18\r"_s},
      {u"obs sac_alq: 18"_s, u"obs sac_alq: 18"_s},
      {u"s\u017fc_alq: 1"_s, u"s\u017fc_alq: 1"_s},
  };
  for (const auto& [line, worded] : cases)
    EXPECT_EQ(friendlyBrivexReturnDetail(line), worded) << line.toStdString();
}

TEST(FriendlyBrivexReturnDetail, LooksUpCodesInAnyCase) {
  // A code must match whole: "sa" only begins two of the scenario codes and "alq " has a blank at
  // its end, so neither is found, whereas a difference in case does not matter.
  EXPECT_EQ(brivexScenarioLabel(u"SNC"_s), u"Venda a nao contribuinte"_s);
  EXPECT_EQ(brivexScenarioLabel(u"sa"_s), std::nullopt);
  EXPECT_EQ(brivexScenarioFieldLabel(u"CSON"_s), u"no Regime do Simples Nacional"_s);
  EXPECT_EQ(brivexScenarioFieldLabel(u"alq "_s), std::nullopt);
}

TEST(FriendlyBrivexReturnDetails, RewordsEachLineAndLeavesABlankTextAsItIs) {
  // "livre" and the empty line pass through between two reworded lines, which shows that one
  // unmatched line does not stop the rest.
  EXPECT_EQ(friendlyBrivexReturnDetails(u"sac_alq: 18\nlivre\n\nsvc_cst:060"_s),
            u"Saida Atacado Contribuinte - aliquota ICMS: 18\nlivre\n\n"
            u"Venda a Varejo Contribuinte no Regime Normal:060"_s);
  // Blanks around a line feed still make a blank text, which comes back with that line feed.
  EXPECT_EQ(friendlyBrivexReturnDetails(u" \n "_s), u" \n "_s);
  // A carriage return before the line feed stays with its line, which then stays as it is.
  EXPECT_EQ(friendlyBrivexReturnDetails(u"sac_alq: 18\r\nsac_alq: 7"_s),
            u"sac_alq: 18\r\nSaida Atacado Contribuinte - aliquota ICMS: 7"_s);
}
