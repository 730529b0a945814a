/*
 * Checks the built-in default ICMS texts from two sides. The first test rebuilds both texts from
 * compact tables and compares them character by character, so a change in spacing or order also
 * fails. The second runs them through the readers and checks what they mean: how many entries
 * there are and which profile each rule gets. A change to a default text needs the matching table
 * changed here, and perhaps the expected counts.
 */
#include <gtest/gtest.h>

#include "app/state/settings/icms_rules.h"
#include "app/state/settings/icms_texts.h"

using namespace Qt::StringLiterals;

namespace {

// The default texts rebuilt from their tables, line by line.
QString expectedCfopRulesText() {
  // One operation with two CFOP pairs: the "In" value goes to cfop_estadual and the "Out" value to
  // cfop_interestadual, first for the normal group and then for the st group.
  struct Row {
    const char* tipo;
    const char* normalIn;
    const char* normalOut;
    const char* stIn;
    const char* stOut;
  };
  // Each row yields two groups, so 8 rows make 16: C gives 1102/2102 and then 1403/2403.
  const Row rows[] = {{"C", "1102", "2102", "1403", "2403"}, {"E", "1102", "2102", "1403", "2403"},
                      {"V", "5102", "6102", "5405", "6405"}, {"S", "5102", "6102", "5405", "6405"},
                      {"T", "1152", "2152", "1409", "2409"}, {"A", "5152", "6152", "5409", "6409"},
                      {"D", "1202", "2202", "1411", "2411"}, {"L", "5202", "6202", "5411", "6411"}};
  // The codes are taken by value because the loop rewrites each one into its JSON object before
  // they are joined.
  const auto group = [](const char* tipo, const char* in, const char* out,
                        QStringList csts) -> QString {
    for (QString& cst : csts) cst = u"{\"CST\":\""_s + cst + u"\"}"_s;
    return u"    {\"TIPO\":\""_s + QString::fromLatin1(tipo) +
           u"\",\"cfop\":{\"cfop_estadual\":\""_s + QString::fromLatin1(in) +
           u"\",\"cfop_interestadual\":\""_s + QString::fromLatin1(out) + u"\"},\"CSTs\":["_s +
           csts.join(u',') + u"]}"_s;
  };
  QStringList groups;
  for (const Row& row : rows) {
    groups << group(row.tipo, row.normalIn, row.normalOut,
                    {u"000"_s, u"020"_s, u"040"_s, u"050"_s, u"090"_s});
    // The st group must follow its normal one directly; the second test tells them apart by even
    // and odd index.
    groups << group(row.tipo, row.stIn, row.stOut, {u"060"_s, u"051"_s, u"010"_s, u"030"_s});
  }
  return u"{\n  \"agrupamentos\": [\n"_s + groups.join(u",\n"_s) + u"\n  ]\n}\n"_s;
}

QString expectedCstCsosnText() {
  const char* rows[][3] = {{"000", "102", "Tributado normal"},
                           {"020", "102", "Tributado com reducao"},
                           {"010", "202", "Tributado com ST"},
                           {"030", "202", "Isento/nao tributado com ST"},
                           {"060", "500", "ICMS ST retido anteriormente"},
                           {"070", "202", "Reducao com ST"},
                           {"040", "400", "Isento"},
                           {"041", "400", "Nao tributado"},
                           {"050", "400", "Suspensao"},
                           {"051", "400", "Diferimento"},
                           {"090", "900", "Outras"}};
  QStringList lines;
  for (const auto& row : rows)
    lines << u"  {\"cst\":\""_s + QString::fromLatin1(row[0]) + u"\",\"csosn\":\""_s +
                 QString::fromLatin1(row[1]) + u"\",\"descricao\":\""_s +
                 QString::fromLatin1(row[2]) + u"\"}"_s;
  // Joining puts commas between the rows and none after the last, and the text ends with a line
  // break.
  return u"[\n"_s + lines.join(u",\n"_s) + u"\n]\n"_s;
}

}  // namespace

TEST(IcmsDefaultTexts, ByteForByte) {
  // Compared as std::string, which gtest prints readably on a mismatch.
  EXPECT_EQ(defaultIcmsCfopRulesText().toStdString(), expectedCfopRulesText().toStdString());
  EXPECT_EQ(defaultIcmsCstCsosnMappingsText().toStdString(), expectedCstCsosnText().toStdString());
}

TEST(IcmsDefaultTexts, ReadAsSixteenRulesAndElevenPairs) {
  const auto rules = parseIcmsCfopRulesJson(defaultIcmsCfopRulesText());
  ASSERT_TRUE(rules.ok());
  ASSERT_EQ(rules->size(), 16u);
  for (std::size_t i = 0; i < rules->size(); ++i) {
    const auto& rule = (*rules)[i];
    // The text lists five CSTs, all normal codes, so the rule is normal and the reader widens it
    // to the full 13.
    if (i % 2 == 0) {
      EXPECT_EQ(rule["grupoCst"], "normal") << i;
      EXPECT_EQ(rule["csts"].size(), 13u) << i;
    } else {
      // These groups read as custom, not st: 051 belongs to the normal list while 060 and 010 are
      // st codes. A custom rule keeps its four codes in the order written.
      EXPECT_EQ(rule["grupoCst"], "custom") << i;
      EXPECT_EQ(rule["csts"].dump(), R"(["060","051","010","030"])") << i;
    }
  }
  const auto pairs = parseIcmsCstCsosnMappingsJson(defaultIcmsCstCsosnMappingsText());
  ASSERT_TRUE(pairs.ok());
  EXPECT_EQ(pairs->size(), 11u);
}
