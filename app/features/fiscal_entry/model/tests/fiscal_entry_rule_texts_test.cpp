/*
 * Checks the short texts that describe operation rules: the label of an operation option, the chip
 * and detail of a saved rule, and the line shown while the rules are collapsed. Each test fills
 * plain records and compares the finished text, so the fallbacks for missing parts are pinned word
 * for word.
 */
#include <gtest/gtest.h>

#include "app/features/fiscal_entry/model/fiscal_entry_rule_texts.h"

using namespace Qt::StringLiterals;

TEST(FiscalEntryRuleTexts, OperationLabels) {
  FiscalEntryOperationOption option;
  option.code = 12;
  option.description = u"  Compra para revenda "_s;
  option.type = u"E"_s;
  EXPECT_EQ(operationOptionLabel(option), u"12 - Compra para revenda (E)");
  // A description of blanks counts as missing, so the code stands in for it: "Operacao 12".
  option.description = u"   "_s;
  EXPECT_EQ(operationOptionLabel(option), u"12 - Operacao 12 (E)");
}

TEST(FiscalEntryRuleTexts, ChipsNameTheBranchTheCfopsTheOperationAndTheMode) {
  BranchConfig centre;
  centre.id = u"1"_s;
  centre.name = u"Loja Centro"_s;
  const QList<BranchConfig> branches{centre};
  FiscalEntryOperationRule rule;
  rule.branchId = u"1"_s;
  rule.mainCfop = u"5102"_s;
  rule.entryCfop = u"1102"_s;
  // With both set, the id 12 is shown and the code 99 is ignored; the code is used when there is
  // no id, as in the second case below.
  rule.trelmoOperationId = 12;
  rule.trelmoOperationCode = 99;
  EXPECT_EQ(ruleChipLabel(rule, branches),
            u"Loja Centro | recebido 5102 -> entrada 1102 -> 12 | tributacao do XML");
  struct Case {
    QString branchId, entryCfop, mode;
    std::optional<qint64> id, code;
    QString expected;
  };
  // Branch 9 is not in the list, so its id is shown instead of a name. The unknown mode "outro"
  // reads as the XML one.
  const Case cases[] = {
      {u"9"_s, u""_s, u"product_all"_s, std::nullopt, std::nullopt,
       u"9 | recebido 5102 -> entrada sem regra -> - | regra do produto: todos"_s},
      {u"1"_s, u"1403"_s, u"product_suppliers"_s, std::nullopt, 7,
       u"Loja Centro | recebido 5102 -> entrada 1403 -> 7 | regra do produto: fornecedores"_s},
      {u"1"_s, u"1403"_s, u"outro"_s, 3, std::nullopt,
       u"Loja Centro | recebido 5102 -> entrada 1403 -> 3 | tributacao do XML"_s},
  };
  for (const Case& c : cases) {
    rule.branchId = c.branchId;
    rule.entryCfop = c.entryCfop;
    rule.taxRuleMode = c.mode;
    rule.trelmoOperationId = c.id;
    rule.trelmoOperationCode = c.code;
    EXPECT_EQ(ruleChipLabel(rule, branches), c.expected);
  }
  // The detail joins only the parts that are filled, so no stray line break is left when either
  // one is missing.
  EXPECT_EQ(ruleChipDetail(rule), u"");
  rule.operationDescription = u"Compra"_s;
  EXPECT_EQ(ruleChipDetail(rule), u"Compra");
  rule.productRuleSupplierDocuments = u"123, 456"_s;
  EXPECT_EQ(ruleChipDetail(rule), u"Compra\nFornecedores: 123, 456");
  rule.operationDescription.clear();
  EXPECT_EQ(ruleChipDetail(rule), u"Fornecedores: 123, 456");
}

TEST(FiscalEntryRuleTexts, TheCollapsedLine) {
  // Loading wins over the count: the 4 is not mentioned.
  EXPECT_EQ(rulesSummaryLine(true, 4), u"Carregando regras CFOP cadastradas...");
  EXPECT_EQ(rulesSummaryLine(false, 15),
            u"15 vinculo(s) cadastrado(s). Expanda para cadastrar ou editar regras.");
  EXPECT_EQ(rulesSummaryLine(false, 0), u"Nenhum vinculo cadastrado ainda.");
}
