/*
 * Turns hand-written JSON into rows, overview pages and details through their fromJson functions,
 * then compares the fields and the texts derived from them. Nothing here needs a backend, a window
 * or an event loop, so each test stands alone and shares only the sample key and the row helper.
 * The rule running through the reading tests is that a value of the wrong type falls back to a
 * default or to nothing instead of throwing. The last two tests skip JSON and feed numbers and
 * statuses straight to the formatting functions.
 */
#include <gtest/gtest.h>

#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/features/fiscal_documents/model/fiscal_document_texts.h"

// The records read whatever the backend sends without refusing it; the money and number texts.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The spaces are part of the sample on purpose: the key must be stripped to its digits before its
// length and its 21st and 22nd digits, here 55, can be read.
const char kKey55[] = "3525 0312 3456 7800 0195 5500 1000 1234 5610 0012 3456";  // 44 digits

FiscalDocumentItem row(const Json& fields) {
  return FiscalDocumentItem::fromJson(fields);
}

}  // namespace

TEST(FiscalDocumentRecords, TheKindCodeComesFromTheAccessKeyWhenTheRowHasNone) {
  struct Case {
    Json row;
    QString kindCode;
  };
  // An empty or null model counts as none, so the key's 55 is used. A model sent as the number 57
  // becomes text and wins over the key. One digit short, the key yields no kind at all, although
  // its 21st and 22nd digits are still 55.
  const Case cases[] = {
      {Json{{"accessKey", kKey55}}, u"55"_s},
      {Json{{"accessKey", kKey55}, {"documentModel", ""}}, u"55"_s},
      {Json{{"accessKey", "3525031234567800019555001000123456100012345"}}, u""_s},  // 43
      {Json{{"accessKey", kKey55}, {"documentModel", 57}}, u"57"_s},
      {Json{{"accessKey", kKey55}, {"documentModel", nullptr}}, u"55"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(row(c.row).kindCode, c.kindCode) << c.row.dump();
}

TEST(FiscalDocumentRecords, ValuesReadByTheirOwnRules) {
  // Flags accept only a JSON boolean, so "true" and 1 both read as false, while a page number may
  // come as text. The page size is absent and takes its default of 50.
  const FiscalDocumentsOverview overview = FiscalDocumentsOverview::fromJson(
      Json{{"documentsHasNextPage", "true"},
           {"documentsPage", "3"},
           {"engineOnline", 1},
           {"branches", Json::array({"texto", Json{{"branchId", "7"}}})},
           {"documents", Json{{"accessKey", "x"}}}});
  EXPECT_FALSE(overview.documentsHasNextPage);
  EXPECT_EQ(overview.documentsPage, 3);
  EXPECT_EQ(overview.documentsPageSize, 50);
  EXPECT_FALSE(overview.engineOnline);
  // The plain text in the list is dropped and the object after it kept, which makes the index
  // below valid.
  ASSERT_EQ(overview.branches.size(), 1);
  EXPECT_EQ(overview.branches[0].branchId, u"7"_s);
  EXPECT_EQ(overview.branches[0].certificateStatus, u"missing"_s);
  EXPECT_TRUE(overview.documents.isEmpty());  // an object is no list

  const FiscalDocumentItem empty = row(Json::object());
  EXPECT_EQ(empty.manifestationStatus, u"pending"_s);
  EXPECT_EQ(manifestStatusLabel(empty.manifestationStatus), u"Pendente"_s);
  EXPECT_FALSE(empty.isFiscalEntryWritten());
  EXPECT_EQ(row(Json{{"number", 12}}).number, u"12"_s);
  // An id may come as text, but 7.5 is not cut down to 7: it reads as no id.
  EXPECT_EQ(row(Json{{"trelmoEntryId", "77"}}).trelmoEntryId, 77);
  EXPECT_EQ(row(Json{{"trelmoEntryId", 7.5}}).trelmoEntryId, std::nullopt);

  // Details keep an absent status empty, unlike a row, which turns it into "pending".
  EXPECT_EQ(FiscalDocumentDetails::fromJson(Json::object()).manifestationStatus, u""_s);
  // The bare 3 is dropped, leaving two items. An item whose number is 7.5 stays in the list with
  // number 0.
  const Json items = Json::array({Json{{"itemNumber", "7"}}, Json{{"itemNumber", 7.5}}, 3});
  const FiscalDocumentDetails details = FiscalDocumentDetails::fromJson(Json{{"items", items}});
  ASSERT_EQ(details.items.size(), 2);
  EXPECT_EQ(details.items[0].itemNumber, 7);
  EXPECT_EQ(details.items[1].itemNumber, 0);
}

TEST(FiscalDocumentRecords, DecimalsReadAPointOnly) {
  struct Case {
    Json value;
    std::optional<double> read;
  };
  // "1.234,56" must give nothing rather than a wrong 1.234, and "nan" is refused even though
  // number parsers often take it.
  const Case cases[] = {
      {"1234.56", 1234.56},       {1234.56, 1234.56},    {100, 100.0},
      {"1.234,56", std::nullopt}, {"abc", std::nullopt}, {nullptr, std::nullopt},
      {"nan", std::nullopt},      {"-0.5", -0.5},
  };
  for (const Case& c : cases) EXPECT_EQ(fiscal_read::decimal(c.value), c.read) << c.value.dump();
  EXPECT_EQ(row(Json{{"totalValue", "1.234,56"}}).valueLabel(), u"-"_s);
  EXPECT_EQ(row(Json{{"totalValue", "1234.56"}}).valueLabel(), u"R$ 1.234,56"_s);
}

TEST(FiscalDocumentRecords, DerivedFlagsAndTexts) {
  // The word is found inside a longer type and in any mix of cases; being an event then outweighs
  // model 55 below.
  EXPECT_TRUE(row(Json{{"documentType", "NFe_EVENTO"}}).isEventFile());
  EXPECT_FALSE(
      row(Json{{"documentType", "EvEnTo"}, {"documentModel", "55"}}).canSendToFiscalEntry());
  EXPECT_TRUE(row(Json{{"documentModel", "55"}}).canSendToFiscalEntry());
  EXPECT_TRUE(row(Json{{"mainCfop", "6910"}}).isBonusCfop());
  // The CFOP is compared as it came, so a leading blank is enough to miss.
  EXPECT_FALSE(row(Json{{"mainCfop", " 5910"}}).isBonusCfop());
  EXPECT_EQ(row(Json{{"number", "1234"}, {"series", "1"}}).displayNumber(), u"NF 1234 serie 1"_s);
  EXPECT_EQ(row(Json{{"number", "1234"}}).displayNumber(), u"NF 1234"_s);
  EXPECT_EQ(row(Json{{"series", "2"}}).displayNumber(), u"NFe serie 2"_s);
  EXPECT_EQ(row(Json::object()).displayNumber(), u"NFe"_s);
  EXPECT_EQ(row(Json{{"branchId", "1"}, {"accessKey", "k"}}).selectionKey(), u"1|k"_s);

  // All three conditions are needed, and the status is compared with its exact case.
  auto branch = [](const Json& fields) { return FiscalDocumentsBranch::fromJson(fields).ready(); };
  EXPECT_TRUE(
      branch({{"enabled", true}, {"hasCertificate", true}, {"certificateStatus", "ready"}}));
  EXPECT_FALSE(
      branch({{"enabled", true}, {"hasCertificate", true}, {"certificateStatus", "Ready"}}));
  EXPECT_FALSE(branch({{"enabled", true}, {"certificateStatus", "ready"}}));

  const FiscalDocumentDetails details = FiscalDocumentDetails::fromJson(
      Json{{"documentType", "evento"}, {"documentModel", "55"}, {"branchName", "Centro"}});
  // The document type decides before the model does; a code without a label of its own is shown as
  // it is.
  EXPECT_EQ(details.kindLabel(), u"Evento"_s);
  EXPECT_EQ(details.displayNumber(), u"NFe - Centro"_s);
  EXPECT_EQ(FiscalDocumentDetails::fromJson(Json{{"documentModel", "99"}}).kindLabel(), u"99"_s);
  EXPECT_EQ(FiscalDocumentDetails::fromJson(Json::object()).kindLabel(), u"-"_s);
}

TEST(FiscalDocumentTexts, MoneyAndNumbers) {
  struct Money {
    double value;
    QString text;
  };
  // Rounding to cents comes before the sign and the grouping: -0.004 becomes 0,00 without a minus,
  // and 999.999 carries over into 1.000,00.
  const Money money[] = {
      {1234.5, u"R$ 1.234,50"_s},   {1234567.891, u"R$ 1.234.567,89"_s},
      {-1234.5, u"-R$ 1.234,50"_s}, {0, u"R$ 0,00"_s},
      {-0.0, u"R$ 0,00"_s},         {-0.004, u"R$ 0,00"_s},
      {999.999, u"R$ 1.000,00"_s},  {123.0, u"R$ 123,00"_s},
  };
  for (const Money& m : money) EXPECT_EQ(formatFiscalDocumentCurrency(m.value), m.text) << m.value;

  struct Number {
    std::optional<double> value;
    QString text;
  };
  // At most three decimals are kept, trailing zeros are cut and thousands are not grouped, so
  // 1234.5678 gives 1234,568.
  const Number numbers[] = {
      {2.5, u"2,5"_s},   {3, u"3"_s},      {0.1234, u"0,123"_s}, {1234.5678, u"1234,568"_s},
      {-1.5, u"-1,5"_s}, {0.0004, u"0"_s}, {-0.0004, u"0"_s},    {std::nullopt, u"-"_s},
  };
  for (const Number& n : numbers)
    EXPECT_EQ(formatFiscalDocumentNumber(n.value), n.text) << n.value.value_or(-999);
}

TEST(FiscalDocumentTexts, ManifestStatusTable) {
  struct Case {
    QString status;
    QString label;
    Tone tone;
  };
  // Statuses match by exact case, and whatever is not in the table falls back to Pendente.
  // "unknown" is a status of its own, not that fallback.
  const Case cases[] = {
      {u"acknowledged"_s, u"Ciencia"_s, Tone::Info},
      {u"confirmed"_s, u"Confirmada"_s, Tone::Success},
      {u"unknown"_s, u"Desconhecida"_s, Tone::Warning},
      {u"not_performed"_s, u"Nao realizada"_s, Tone::Secondary},
      {u"manifest_failed"_s, u"Falhou"_s, Tone::Danger},
      {u"Confirmed"_s, u"Pendente"_s, Tone::Warning},
      {u""_s, u"Pendente"_s, Tone::Warning},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(manifestStatusLook(c.status).label, c.label) << c.status.toStdString();
    EXPECT_EQ(manifestStatusLook(c.status).tone, c.tone) << c.status.toStdString();
  }
}
