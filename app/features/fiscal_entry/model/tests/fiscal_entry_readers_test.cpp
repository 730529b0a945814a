/*
 * Checks how fiscal entry records are read from backend JSON and how a workflow status becomes a
 * label, a tone and queue membership. JSON bodies go through each record's fromJson and the
 * results are compared field by field, which pins both the loose input that is accepted and the
 * fallbacks for unusable values. The status tests run tables of rows, building their documents
 * through the same reader. No test depends on another's state.
 */
#include <gtest/gtest.h>

#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/features/fiscal_entry/model/fiscal_entry_status.h"
#include "app/helpers/json_read.h"

// The queue's records as the backend sends them, and the status vocabulary they are read by.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Sets just the two fields the status functions are tested on. nlohmann turns a braced list of
// string-keyed pairs into an object, which is what fromJson receives.
FiscalEntryDocument documentWith(const char* status, const char* reason = "") {
  return FiscalEntryDocument::fromJson(Json{{"workflowStatus", status}, {"reason", reason}});
}

}  // namespace

TEST(FiscalEntryRecords, ADocumentReadsEveryFieldAndKeepsItsDateAsWritten) {
  const FiscalEntryDocument d = FiscalEntryDocument::fromJson(Json::parse(R"({
      "id": "42", "branchId": 7, "branchName": "Centro", "companyCnpj": "1", "supplierCnpj": "2",
      "supplierName": "Fornecedor", "accessKey": "3525", "brivexStatus": "ok",
      "workflowStatus": "ready", "reason": "linha 1\nlinha 2", "mainCfop": "5102",
      "series": "1", "number": "123", "issueDate": "2025-03-04T22:30:00-03:00",
      "totalValue": "1234,5", "attempts": 3, "manualReleased": true, "extra": 1})"));
  // Values are converted to the field's own type: the text "42" becomes a number, while the number
  // 7 for branchId becomes text. The unknown key "extra" does not disturb the read.
  EXPECT_EQ(d.id, 42);
  EXPECT_EQ(d.branchId, u"7");
  EXPECT_EQ(d.reason, u"linha 1\nlinha 2");
  ASSERT_TRUE(d.issueDate);
  // Late in the evening at -03:00 is already the next day in UTC: the date stays the 4th.
  EXPECT_EQ(d.issueDate->date(), QDate(2025, 3, 4));
  // The offset is kept in seconds, -3 * 3600 = -10800; a reader that normalised to UTC would give
  // 0 here.
  EXPECT_EQ(d.issueDate->offsetFromUtc(), -3 * 3600);
  EXPECT_EQ(d.totalValue, 1234.5);
  EXPECT_EQ(d.attempts, 3);
  EXPECT_TRUE(d.manualReleased);

  // A field that cannot be read falls back by itself and the rest of the document stands: 1.5 is
  // no whole number, so id is 0, and "ontem" is no date, so issueDate stays empty.
  const FiscalEntryDocument empty = FiscalEntryDocument::fromJson(Json::parse(
      R"({"issueDate": "ontem", "manualReleased": "true", "totalValue": null, "id": 1.5})"));
  EXPECT_EQ(empty.id, 0);
  EXPECT_FALSE(empty.issueDate);
  EXPECT_FALSE(empty.manualReleased);  // the text true is no boolean
  EXPECT_FALSE(empty.totalValue);
  EXPECT_EQ(empty.branchName, u"");
}

TEST(FiscalEntryRecords, RulesDefaultToXmlAndEnabledAndRefuseANonBooleanEnabled) {
  const auto absent = FiscalEntryOperationRule::fromJson(Json{{"id", 3}});
  ASSERT_TRUE(absent);
  EXPECT_EQ(absent->taxRuleMode, u"xml");
  EXPECT_TRUE(absent->enabled);
  EXPECT_FALSE(absent->trelmoOperationId);

  const auto written = FiscalEntryOperationRule::fromJson(Json::parse(
      R"({"taxRuleMode": "", "enabled": false, "trelmoOperationId": "12",
          "trelmoOperationCode": null})"));
  ASSERT_TRUE(written);
  EXPECT_EQ(written->taxRuleMode, u"");  // held as sent; labels read it as "xml"
  EXPECT_EQ(fiscalTaxRuleModeLabel(written->taxRuleMode), u"Usar tributacao do XML");
  EXPECT_FALSE(written->enabled);
  EXPECT_EQ(written->trelmoOperationId, 12);
  EXPECT_FALSE(written->trelmoOperationCode);

  // An enabled of another type empties the whole result, unlike manualReleased above, where a
  // wrong type just reads as false. An explicit null counts as absent and the rule is kept.
  for (const Json& enabled : {Json("true"), Json(1), Json::array()})
    EXPECT_FALSE(FiscalEntryOperationRule::fromJson(Json{{"enabled", enabled}})) << enabled;
  EXPECT_TRUE(FiscalEntryOperationRule::fromJson(Json{{"enabled", nullptr}}));
}

TEST(FiscalEntryRecords, OptionKeysSummaryAndDecimals) {
  // The key joins branch and id with a bar; the code 1102 is not part of it. Without an id the key
  // ends in 0.
  EXPECT_EQ(operationOptionKey(FiscalEntryOperationOption::fromJson(
                Json{{"branchId", "7"}, {"id", 12}, {"code", "1102"}})),
            u"7|12");
  EXPECT_EQ(operationOptionKey(FiscalEntryOperationOption::fromJson(Json{{"branchId", "7"}})),
            u"7|0");
  EXPECT_EQ(FiscalEntrySummary::fromJson(Json{{"launchedToday", "9"}}).launchedToday, 9);

  // A single comma counts as the decimal mark, but "1.234,50" mixes both marks and gives nothing
  // rather than a guess. 1e999 is beyond the range of a double.
  const std::pair<Json, std::optional<double>> decimals[] = {
      {Json(1234.5), 1234.5},
      {Json("1234,5"), 1234.5},
      {Json("abc"), std::nullopt},
      {Json(nullptr), std::nullopt},
      {Json("1.234,50"), std::nullopt},
      {Json(7), 7.0},
      // No JSON number holds these, so a record never carries them on.
      {Json("inf"), std::nullopt},
      {Json("nan"), std::nullopt},
      {Json("1e999"), std::nullopt},
  };
  for (const auto& [value, expected] : decimals)
    EXPECT_EQ(json_read::readDouble(value), expected) << value;
}

TEST(FiscalEntryStatus, LabelsTonesAndQueueMembership) {
  struct Row {
    const char* status;
    bool inQueue;
    QString label;
    Tone tone;
  };
  // Matching is by exact case: "Ready" is unknown, so its raw text is the label, its tone is Info
  // and it stays out of the queue.
  const Row rows[] = {
      {"received", true, u"Recebida"_s, Tone::Warning},
      {"waiting_operation_link", true, u"Vincular CFOP"_s, Tone::Warning},
      {"waiting_product_link", true, u"Vincular produto"_s, Tone::Danger},
      {"waiting_tax_rule", true, u"Revisar ICMS"_s, Tone::Warning},
      {"rejected", true, u"Rejeitada"_s, Tone::Danger},
      {"ready", true, u"Pronta"_s, Tone::Success},
      {"ready_to_launch", true, u"Pronta para lancar"_s, Tone::Success},
      {"already_registered", false, u"Ja lancada"_s, Tone::Info},
      {"launched", false, u"Lancada no Trelmo"_s, Tone::Success},
      {"", false, u""_s, Tone::Info},
      {"Ready", false, u"Ready"_s, Tone::Info},
  };
  for (const Row& row : rows) {
    const QString status = QString::fromUtf8(row.status);
    EXPECT_EQ(isFiscalEntryQueueStatus(documentWith(row.status)), row.inQueue) << row.status;
    EXPECT_EQ(fiscalEntryStatusLabel(status), row.label) << row.status;
    EXPECT_EQ(fiscalEntryStatusTone(status), row.tone) << row.status;
  }
  // The status filter takes its item texts from this same function, so "all" needs a label of its
  // own instead of falling back to the raw text.
  EXPECT_EQ(fiscalEntryStatusLabel(u"all"_s), u"Pendentes");
}

TEST(FiscalEntryStatus, AnOperationLinkWaitingForATaxRuleReadsAsATaxRuleIssue) {
  struct Row {
    const char* status;
    const char* reason;
    bool taxRuleIssue;
  };
  // For waiting_operation_link the reason decides, ignoring case and the accent in "tributária".
  // waiting_tax_rule is an issue even with an empty reason, and rejected is none although its
  // reason holds "regra icms".
  const Row rows[] = {
      {"waiting_operation_link", "Falta REGRA ICMS de compra", true},
      {"waiting_operation_link", "sem Regra Tributaria do Produto", true},
      {"waiting_operation_link", "sem regra tributária do produto", true},
      {"waiting_operation_link", "CFOP sem operacao", false},
      {"waiting_tax_rule", "", true},
      {"rejected", "regra icms", false},
  };
  for (const Row& row : rows) {
    const FiscalEntryDocument d = documentWith(row.status, row.reason);
    EXPECT_EQ(isFiscalEntryTaxRuleIssue(d), row.taxRuleIssue) << row.reason;
    EXPECT_EQ(effectiveFiscalEntryStatus(d),
              row.taxRuleIssue ? u"waiting_tax_rule"_s : QString::fromUtf8(row.status))
        << row.reason;
  }
}

TEST(FiscalEntryStatus, TaxRuleModesNormaliseToXml) {
  // The product modes need their exact lower case names; an empty, unknown or upper case mode
  // falls back to xml.
  const std::pair<QString, QString> rows[] = {
      {u"xml"_s, u"Usar tributacao do XML"_s},
      {u"product_suppliers"_s, u"Usar regra do produto para fornecedores informados"_s},
      {u"product_all"_s, u"Usar regra do produto para todos"_s},
      {u""_s, u"Usar tributacao do XML"_s},
      {u"PRODUCT_ALL"_s, u"Usar tributacao do XML"_s},
  };
  for (const auto& [mode, label] : rows)
    EXPECT_EQ(fiscalTaxRuleModeLabel(mode), label) << mode.toStdString();
  EXPECT_EQ(normalizedTaxRuleMode(u"outro"_s), u"xml");
}
