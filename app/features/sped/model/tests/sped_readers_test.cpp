/*
 * Checks how the SPED replies are read from JSON and how queries and export names are built from
 * the results. The readers are lenient: in the cases here a missing or mistyped value becomes a
 * default instead of an error. The derived answers, such as whether a block is valid or a
 * consolidation can be exported, are then asked of the objects read. Expected clock times assume a
 * local zone three hours behind UTC.
 */
#include <gtest/gtest.h>

#include "app/features/sped/model/sped_requests.h"
#include "app/features/sped/model/sped_replies.h"
#include "app/helpers/app_helpers.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Throws on malformed text, so a typing mistake in a case fails the test instead of passing as an
// empty value.
Json parsed(const char* text) {
  return Json::parse(text);
}

}  // namespace

// Digits are counted after punctuation is removed: "12.345.67" has nine characters but seven
// digits, so the base query comes back unchanged. Otherwise the root is added after the base
// entries.
TEST(SpedReaders, RootQuerySendsTheFirstEightDigitsOnlyWhenThereAreEight) {
  const Query base{{u"includeRecords"_s, u"false"_s}};
  struct Case {
    std::optional<QString> root;
    Query expected;
  } cases[] = {
      {u"12.345.678/0001-90"_s,
       {{u"includeRecords"_s, u"false"_s}, {u"cnpjRoot"_s, u"12345678"_s}}},
      {u"12345678"_s, {{u"includeRecords"_s, u"false"_s}, {u"cnpjRoot"_s, u"12345678"_s}}},
      {u"1234567"_s, base},
      {u"12.345.67"_s, base},
      {std::nullopt, base},
      {u""_s, base},
  };
  for (const Case& c : cases)
    EXPECT_EQ(spedRootQuery(c.root, base), c.expected)
        << c.root.value_or(u"(none)"_s).toStdString();
  // Without a base query the result holds the root alone, cut from fourteen digits to eight.
  EXPECT_EQ(spedRootQuery(u"12345678901234"_s), (Query{{u"cnpjRoot"_s, u"12345678"_s}}));
}

TEST(SpedReaders, OnlyDigitsKeepsTheAsciiDigitsAlone) {
  const std::pair<QString, QString> cases[] = {
      {u"12.345.678/0001-90"_s, u"12345678000190"_s},
      {u"abc"_s, u""_s},
      // Digits of other scripts are not ASCII digits.
      {u"1\u0663 2"_s, u"12"_s},
      {u""_s, u""_s},
  };
  for (const auto& [text, digits] : cases)
    EXPECT_EQ(onlyDigits(text), digits) << text.toStdString();
}

// Numbers and booleans become text and strings keep their spaces. A bare string is not taken as a
// list of one.
TEST(SpedReaders, StringListDropsNullsAndTakesOnlyLists) {
  EXPECT_EQ(jsonStringList(parsed(R"(["a", null, 7, true, " b "])")),
            (QStringList{u"a"_s, u"7"_s, u"true"_s, u" b "_s}));
  EXPECT_TRUE(jsonStringList(parsed(R"("a")")).isEmpty());
  EXPECT_TRUE(jsonStringList(Json()).isEmpty());
}

TEST(SpedReaders, CompanyRootLabelFallsBackToItsRoot) {
  const SpedCompanyRoot labelled = SpedCompanyRoot::fromJson(
      parsed(R"({"cnpjRoot":"12345678","label":"Matriz","branchCount":3,"cnpjs":["1"]})"));
  EXPECT_EQ(labelled.cnpjRoot, u"12345678"_s);
  EXPECT_EQ(labelled.label, u"Matriz"_s);
  // The root arrives as a number here and is still read as text, which then serves as the label.
  const SpedCompanyRoot bare = SpedCompanyRoot::fromJson(parsed(R"({"cnpjRoot":12345678})"));
  EXPECT_EQ(bare.label, u"12345678"_s);
  EXPECT_EQ(SpedCompanyRoot::fromJson(Json::object()).label, u""_s);
}

// The two flags lean opposite ways when unclear: the text "false" or a 0 leaves a field editable,
// and the text "true" or a 1 does not mark it overridden. A null or missing label falls back to
// the name.
TEST(SpedReaders, FieldIsEditableUnlessALiteralFalseAndOverriddenOnlyOnALiteralTrue) {
  struct Case {
    const char* json;
    bool editable;
    bool overridden;
    const char* label;
  } cases[] = {
      {R"({"name":"VL_DOC"})", true, false, "VL_DOC"},
      {R"({"name":"VL_DOC","editable":"false","isOverridden":"true"})", true, false, "VL_DOC"},
      {R"({"name":"VL_DOC","editable":false,"isOverridden":true,"label":"Valor"})", false, true,
       "Valor"},
      {R"({"name":"VL_DOC","editable":0,"isOverridden":1,"label":null})", true, false, "VL_DOC"},
      {R"({})", true, false, ""},
  };
  for (const Case& c : cases) {
    const SpedRecordField field = SpedRecordField::fromJson(parsed(c.json));
    EXPECT_EQ(field.editable, c.editable) << c.json;
    EXPECT_EQ(field.isOverridden, c.overridden) << c.json;
    EXPECT_EQ(field.label, QString::fromUtf8(c.label)) << c.json;
  }
  // Values are taken as typed, numbers in their text form.
  const SpedRecordField numbers =
      SpedRecordField::fromJson(parsed(R"({"originalValue":12.5,"value":"  7 "})"));
  EXPECT_EQ(numbers.originalValue, u"12.5"_s);
  EXPECT_EQ(numbers.value, u"  7 "_s);
}

// Letter case is ignored but the whole word must match, and spaces are not trimmed, so " error"
// does not block. A missing severity reads as "info".
TEST(SpedReaders, OnlyErrorSeveritiesBlock) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"severity":"error"})", true},
      {R"({"severity":"ERRO"})", true},
      {R"({"severity":"Error"})", true},
      {R"({"severity":"warning"})", false},
      {R"({"severity":"aviso"})", false},
      {R"({"severity":" error"})", false},
      {R"({"severity":"errors"})", false},
      {R"({"severity":""})", false},
      {R"({})", false},
  };
  for (const auto& [json, blocking] : cases)
    EXPECT_EQ(SpedCritique::fromJson(parsed(json)).isBlocking(), blocking) << json;
  EXPECT_EQ(SpedCritique::fromJson(Json::object()).severity, u"info"_s);
}

TEST(SpedReaders, BlockCountsAndValidity) {
  const SpedBlock warned = SpedBlock::fromJson(parsed(
      R"({"code":"C","critiques":[{"severity":"warning"},{"severity":"info"},7],"records":[{"code":"C100"}]})"));
  // The bare 7 is not an object and is dropped, leaving two critiques. Neither is an error, so the
  // block stays valid.
  EXPECT_EQ(warned.critiques.size(), 2);
  EXPECT_EQ(warned.blockingCritiques(), 0);
  EXPECT_TRUE(warned.isValid());
  // No recordCount was sent, so the one record carried is counted.
  EXPECT_EQ(warned.effectiveRecordCount(), 1);

  const SpedBlock counted = SpedBlock::fromJson(parsed(
      R"({"code":"E","recordCount":" 40 ","critiques":[{"severity":"erro"},{"severity":"error"}]})"));
  // The count is accepted as text with spaces around it, and holds although the block carries no
  // records.
  EXPECT_EQ(counted.effectiveRecordCount(), 40);
  EXPECT_EQ(counted.blockingCritiques(), 2);
  EXPECT_FALSE(counted.isValid());

  // A real count is no count: the records carried decide.
  EXPECT_EQ(SpedBlock::fromJson(parsed(R"({"recordCount":12.0})")).effectiveRecordCount(), 0);
  // An object where a list is expected reads as an empty list.
  EXPECT_TRUE(SpedBlock::fromJson(parsed(R"({"records":"x","critiques":{}})")).critiques.isEmpty());
}

// Either the phrase in a message, in any letter case, or a matching critique id is enough, even at
// warning severity. The words must stand together: "apuracao do icms" does not match, and a plain
// "E110" id does not help. The block code itself is case-sensitive.
TEST(SpedReaders, OnlyBlockEWithAnApuracaoCritiqueNeedsTheGuide) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"code":"E","critiques":[{"message":"Falta a APURACAO ICMS do periodo"}]})", true},
      {R"({"code":"E","critiques":[{"id":"icms-E110-01","severity":"warning"}]})", true},
      {R"({"code":"e","critiques":[{"message":"apuracao icms"}]})", false},
      {R"({"code":"C","critiques":[{"message":"apuracao icms"}]})", false},
      {R"({"code":"E","critiques":[{"id":"E110","message":"apuracao do icms"}]})", false},
      {R"({"code":"E"})", false},
  };
  for (const auto& [json, needs] : cases)
    EXPECT_EQ(SpedBlock::fromJson(parsed(json)).needsIcmsApuracaoGuide(), needs) << json;
}

TEST(SpedReaders, RecordKeysAndFieldLookup) {
  const SpedRecord both = SpedRecord::fromJson(parsed(
      R"({"code":"C170","documentKey":" 35250 ","itemCode":"7","fields":[{"name":"A"},{"name":"a"},{"name":"A","value":"2"}]})"));
  // The identity joins code, document and item with bars after trimming, so " 35250 " gives
  // C170|35250|7.
  EXPECT_EQ(both.identityKey(), u"C170|35250|7"_s);
  EXPECT_EQ(both.displayKey(), u"Doc 35250 / Item 7"_s);
  ASSERT_NE(both.fieldByName(u"A"_s), nullptr);
  // Two fields are named A. The first wins, and it has no value, so the result is empty and not
  // "2".
  EXPECT_EQ(both.fieldByName(u"A"_s)->value, u""_s);
  // The lookup is case-sensitive and returns a pointer into the record's own list, not a copy, so
  // it must not be used after that list changes or goes away.
  EXPECT_EQ(both.fieldByName(u"a"_s), &both.fields[1]);
  EXPECT_EQ(both.fieldByName(u" A"_s), nullptr);

  const SpedRecord item =
      SpedRecord::fromJson(parsed(R"({"code":"0200","documentKey":"  ","itemCode":12})"));
  // A blank document key leaves its place empty between the bars, which keeps an item key from
  // being mistaken for a document key.
  EXPECT_EQ(item.identityKey(), u"0200||12"_s);
  EXPECT_EQ(item.displayKey(), u"Item 12"_s);
  // With neither document nor item there is nothing to display, so no text is returned.
  EXPECT_FALSE(SpedRecord::fromJson(parsed(R"({"code":"0000","documentKey":null})")).displayKey());
}

// The status must be the whole word "valid" in any letter case. The count is read as an integer:
// 0.9 becomes 0 and passes, the text "2" counts as 2, and a missing count is 0.
TEST(SpedReaders, ConsolidationIsValidForExportOnlyWhenValidWithoutCritiques) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"status":"VALID","totalCritiques":0})", true},
      {R"({"status":"valid"})", true},
      {R"({"status":"valid","totalCritiques":1})", false},
      {R"({"status":"validated","totalCritiques":0})", false},
      {R"({"status":"valid","totalCritiques":"2"})", false},
      {R"({"status":"valid","totalCritiques":0.9})", true},
      {R"({})", false},
  };
  for (const auto& [json, valid] : cases)
    EXPECT_EQ(SpedConsolidation::fromJson(parsed(json)).isValidForExport(), valid) << json;
}

TEST(SpedReaders, ConsolidationKeepsTheFiscalDateAsWritten) {
  const SpedConsolidation read = SpedConsolidation::fromJson(parsed(
      R"({"totalBlocks":"4","validBlocks":3.7,"fiscalDate":"2025-03-31T23:00:00-03:00","consolidatedAt":"2025-03-05T17:07:00Z"})"));
  EXPECT_EQ(read.totalBlocks, 4);
  // Fractions are cut, not rounded: 3.7 becomes 3.
  EXPECT_EQ(read.validBlocks, 3);
  // In UTC this moment is already 1 April; the day is taken from the text, so the fiscal period
  // does not move with the zone.
  EXPECT_EQ(read.fiscalDate, QDate(2025, 3, 31));
  ASSERT_TRUE(read.consolidatedAt);
  EXPECT_EQ(read.consolidatedAt->timeSpec(), Qt::LocalTime);
  // Unlike the fiscal date, this is a moment in time and is converted: 17:07 UTC is 14:07 local.
  EXPECT_EQ(read.consolidatedAt->time(), QTime(14, 7));
  // The day must be in year-month-day form and must exist, so 30 February gives no date.
  for (const char* unreadable : {R"({"fiscalDate":"31/03/2025"})", R"({"fiscalDate":"2025-02-30"})",
                                 R"({"fiscalDate":null})", R"({})"})
    EXPECT_FALSE(SpedConsolidation::fromJson(parsed(unreadable)).fiscalDate) << unreadable;
  // Spaces around the text and seven decimals in the seconds do no harm. The day stays 1 April,
  // though in UTC it is 21:00 on 31 March.
  EXPECT_EQ(
      SpedConsolidation::fromJson(parsed(R"({"fiscalDate":" 2025-04-01T01:00:00.1234567+04:00 "})"))
          .fiscalDate,
      QDate(2025, 4, 1));
}

// Only "ok", in any letter case, means online. Other statuses go into the message in lower case
// with their spaces kept, so " ok" gives two spaces after "Status". A missing or null service name
// gets the default.
TEST(SpedReaders, HeartbeatFromAHealthAnswer) {
  using std::chrono::milliseconds;
  struct Case {
    const char* json;
    bool online;
    const char* service;
    std::optional<QString> message;
  } cases[] = {
      {R"({"status":"OK"})", true, "tolvara-sped-engine", std::nullopt},
      {R"({"status":"Ok","service":"motor-x"})", true, "motor-x", std::nullopt},
      {R"({"status":"Degraded"})", false, "tolvara-sped-engine", u"Status degraded"_s},
      {R"({"status":" ok"})", false, "tolvara-sped-engine", u"Status  ok"_s},
      {R"({})", false, "tolvara-sped-engine", u"Status desconhecido"_s},
      {R"({"status":null,"service":null})", false, "tolvara-sped-engine", u"Status desconhecido"_s},
  };
  for (const Case& c : cases) {
    // The latency is not in the reply: the caller passes it in, and it must come out unchanged.
    const SpedHeartbeat heartbeat = SpedHeartbeat::fromJson(parsed(c.json), milliseconds(12));
    EXPECT_EQ(heartbeat.online, c.online) << c.json;
    EXPECT_EQ(heartbeat.service, QString::fromUtf8(c.service)) << c.json;
    EXPECT_EQ(heartbeat.message, c.message) << c.json;
    EXPECT_EQ(heartbeat.latency, milliseconds(12)) << c.json;
  }
  const SpedHeartbeat stamped = SpedHeartbeat::fromJson(
      parsed(R"({"status":"ok","generatedAt":"2025-03-05T17:07:09Z"})"), milliseconds(1));
  ASSERT_TRUE(stamped.generatedAt);
  EXPECT_EQ(stamped.generatedAt->time(), QTime(14, 7, 9));

  // An offline heartbeat is built without any reply, so it takes the default service name and a
  // latency of zero.
  const SpedHeartbeat offline = SpedHeartbeat::offline(u"sem rede"_s);
  EXPECT_FALSE(offline.online);
  EXPECT_EQ(offline.service, u"tolvara-sped-engine"_s);
  EXPECT_EQ(offline.latency, milliseconds(0));
  EXPECT_EQ(offline.message, u"sem rede"_s);
}

TEST(SpedReaders, RecordPageDefaults) {
  const SpedRecordPage bare =
      SpedRecordPage::fromJson(parsed(R"({"records":[{"code":"C100"},1]})"));
  EXPECT_EQ(bare.records.size(), 1);
  EXPECT_EQ(bare.page, 1);
  // The total comes from the service alone: it stays 0 here even though one record was read.
  EXPECT_EQ(bare.totalRecords, 0);
  const SpedRecordPage given = SpedRecordPage::fromJson(
      parsed(R"({"records":{},"page":"3","totalRecords":25,"pageSize":99})"));
  EXPECT_TRUE(given.records.isEmpty());
  // A page number sent as text is still read as a number.
  EXPECT_EQ(given.page, 3);
  EXPECT_EQ(given.totalRecords, 25);
}

// The name joins a module prefix, the eight-digit root and the year and month. Without a usable
// root the RAIZ part is left out entirely, as with the seven-digit one.
TEST(SpedReaders, ExportFileNames) {
  // A fixed day stands in when there is no fiscal date, which is where 202607 comes from, so the
  // result does not depend on the clock.
  const QDate today(2026, 7, 2);
  // Dates go through the consolidation reader, so the cases also cover the way from the service's
  // text to the file name.
  const auto at = [](const char* text) {
    return SpedConsolidation::fromJson(Json{{"fiscalDate", text}}).fiscalDate;
  };
  struct Case {
    SpedModuleKind kind;
    std::optional<QDate> date;
    std::optional<QString> root;
    QString name;
  } cases[] = {
      {SpedModuleKind::IcmsIpi, at("2025-03-31"), u"12.345.678/0001-90"_s,
       u"SPED_ICMS_IPI_RAIZ_12345678_202503.txt"_s},
      {SpedModuleKind::Contribuicoes, at("2025-11-30"), u"12345678"_s,
       u"EFD_CONTRIBUICOES_RAIZ_12345678_202511.txt"_s},
      // The period as the service wrote it, not the instant in another zone.
      {SpedModuleKind::IcmsIpi, at("2025-03-31T23:00:00-03:00"), u"12345678"_s,
       u"SPED_ICMS_IPI_RAIZ_12345678_202503.txt"_s},
      {SpedModuleKind::IcmsIpi, at("2025-04-01T01:00:00+04:00"), u"12345678"_s,
       u"SPED_ICMS_IPI_RAIZ_12345678_202504.txt"_s},
      {SpedModuleKind::IcmsIpi, std::nullopt, u"1234567"_s, u"SPED_ICMS_IPI_202607.txt"_s},
      {SpedModuleKind::Contribuicoes, std::nullopt, std::nullopt,
       u"EFD_CONTRIBUICOES_202607.txt"_s},
      {SpedModuleKind::IcmsIpi, at("0987-01-15"), u"12345678"_s,
       u"SPED_ICMS_IPI_RAIZ_12345678_98701.txt"_s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(spedExportFileName(c.kind, c.date, c.root, today), c.name) << c.name.toStdString();
}
