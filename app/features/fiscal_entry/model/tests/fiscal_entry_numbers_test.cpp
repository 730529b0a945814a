/*
 * Checks the number parsing and printing behind the dialogs, and how their records read JSON. Text
 * typed by a user yields no value when it is not a positive finite number, whereas a record
 * replaces an unreadable number with a default. Plain values go in and out, with no backend
 * involved.
 */
#include <gtest/gtest.h>

#include "app/features/fiscal_entry/model/fiscal_entry_dialog_records.h"
#include "app/features/fiscal_entry/model/fiscal_entry_numbers.h"

using namespace Qt::StringLiterals;

TEST(FiscalEntryNumbers, DecimalsTypedWithACommaOrAPoint) {
  const std::pair<QString, std::optional<double>> cases[] = {
      {u"2,5"_s, 2.5},
      {u"2.5"_s, 2.5},
      {u" 3 "_s, 3.0},
      {u"0"_s, std::nullopt},
      {u"-1"_s, std::nullopt},
      {u"abc"_s, std::nullopt},
      {u""_s, std::nullopt},
      {u"inf"_s, std::nullopt},
      {u"-inf"_s, std::nullopt},
      {u"nan"_s, std::nullopt},
      {u"1e999"_s, std::nullopt},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(parsePositiveDecimal(text), expected) << text.toStdString();
}

// Rounded at the fourth decimal, so 1.23456 gives 1.2346, and without trailing zeros: 12 stays
// "12".
TEST(FiscalEntryNumbers, FractionsPrintWithAtMostFourDecimals) {
  const std::pair<double, QString> cases[] = {
      {12, u"12"_s}, {0.5, u"0.5"_s}, {2.25, u"2.25"_s}, {1.23456, u"1.2346"_s}, {100, u"100"_s},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(formatFractionInput(value), expected);
}

// Prices always keep two decimals, so 7.9 prints as 7.90 and 12.456 rounds to 12.46. The EAN part
// appears only once a barcode is set.
TEST(FiscalEntryNumbers, ProductRowsPrintPricesWithTwoDecimalsAndAPoint) {
  FiscalEntryTrelmoProductOption product;
  product.productCode = 7101;
  product.description = u"SUCO DE UVA"_s;
  product.costPrice = 7.9;
  product.salePrice = 12.456;
  EXPECT_EQ(productOptionTitle(product), u"7101 - SUCO DE UVA");
  EXPECT_EQ(productOptionSubtitle(product), u"Compra 7.90 | Venda 12.46");
  product.barcode = u"789"_s;
  EXPECT_EQ(productOptionSubtitle(product), u"EAN 789 | Compra 7.90 | Venda 12.46");
}

// Numbers and text are read across types: code 12 becomes "12", and "40" and "2,5" become numbers.
// An unreadable fraction falls back to 1 and an infinite price to 0, and a null text reads as
// empty.
TEST(FiscalEntryNumbers, DialogRecordsReadTheirDefaults) {
  using Json = nlohmann::ordered_json;
  const auto item = FiscalEntrySupplierFractionItem::fromJson(Json{
      {"supplierCode", 12}, {"productCode", "40"}, {"fraction", "2,5"}, {"fractionType", "d"}});
  EXPECT_EQ(item.supplierCode, u"12");
  EXPECT_EQ(item.productCode, 40);
  EXPECT_EQ(item.fraction, 2.5);
  EXPECT_EQ(normalizedFractionType(item.fractionType), u"D");
  const auto bare = FiscalEntrySupplierFractionItem::fromJson(Json{{"fraction", "x"}});
  EXPECT_EQ(bare.fraction, 1);
  EXPECT_EQ(bare.fractionType, u"M");
  const auto product = FiscalEntryTrelmoProductOption::fromJson(
      Json{{"productId", 5}, {"costPrice", "3,25"}, {"salePrice", "inf"}});
  EXPECT_EQ(product.productId, 5);
  EXPECT_EQ(product.costPrice, 3.25);
  EXPECT_EQ(product.salePrice, 0);
  const auto pending = FiscalEntryPendingProductLink::fromJson(Json{{"issue", nullptr}});
  EXPECT_EQ(pending.issue, u"");
}
