/*
 * Feeds small JSON texts to the readers behind the products screen and checks which ones are
 * refused and what the accepted ones turn into. Page-level readers return a Result, so the tests
 * look at success first and touch the data only after it. The summary and filter readers give back
 * plain values, where unusable input shows up as a zero or a shorter list. Most tests are tables
 * of cases, and each expectation prints its input so that a failing row can be told from the
 * others. The last steps of several tests go on from the values read to the tabs, request texts
 * and keys derived from them.
 */
#include <gtest/gtest.h>

#include "app/api/failure_texts/failure_text.h"
#include "app/features/products/model/product_condition.h"
#include "app/features/products/model/product_page_data.h"
#include "app/helpers/date_text.h"
#include "app/models/product_filter_options.h"

// The products screen's reply models: which values fail the whole page, and how the lenient
// fields read what the backend sends.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Hands back the Result unopened, so a test can look at a failure as well as at the data. The text
// itself must be valid JSON, because Json::parse throws on anything else before the reader is
// reached.
Result<ProductPageData> page(const char* json) {
  return ProductPageData::fromJson(Json::parse(json));
}

// For rows expected to be readable. A refusal is recorded with its JSON and a default row is
// returned, so the calling test runs on and its later expectations may fail as a consequence of
// the first one.
ProductIntegration product(const char* json) {
  const auto read = ProductIntegration::fromJson(Json::parse(json));
  EXPECT_TRUE(read) << json;
  return read ? *read : ProductIntegration{};
}

}  // namespace

TEST(ProductPageData, PagingNumbersMustBeIntegersWhenGiven) {
  struct Case {
    const char* value;
    std::optional<qint64> read;  // none: the page fails
  };
  // The reader goes by the JSON type, not by the numeric value: 12.0 is a floating-point number to
  // the parser and is refused although it is whole. A null value stands for an explicit JSON null
  // and a nullptr for a key left out; both read as 0.
  const Case cases[] = {
      {"12", 12}, {"12.0", std::nullopt}, {"\"12\"", std::nullopt}, {"null", 0}, {nullptr, 0},
  };
  for (const char* key : {"page", "totalItems", "pageSize"}) {
    for (const Case& c : cases) {
      const std::string json =
          c.value ? "{\"" + std::string(key) + "\": " + c.value + "}" : std::string("{}");
      const auto data = ProductPageData::fromJson(Json::parse(json));
      ASSERT_EQ(bool(data), bool(c.read)) << json;
      if (!data) {
        EXPECT_EQ(failureText(data.failure()), u"FormatException: O campo \""_s +
                                                   QString::fromLatin1(key) +
                                                   u"\" deveria ser um numero inteiro."_s)
            << json;
        // There is no data to look at after a refusal, and c.read is empty too, so the comparisons
        // below must not be reached.
        continue;
      }
      // Only page and totalItems have their values compared. For pageSize the loop checks just
      // whether the reply is accepted and which text a refusal gives.
      if (std::string_view(key) == "page") {
        EXPECT_EQ(data->page, *c.read) << json;
      }
      if (std::string_view(key) == "totalItems") {
        EXPECT_EQ(data->totalItems, *c.read) << json;
      }
    }
  }
}

TEST(ProductPageData, RowsAndCountersAreReadLeniently) {
  const auto data = page(R"({"products": [{"code": "1"}, 2, null, {"code": "3"}],
                              "summary": [1, 2], "page": 1, "totalItems": 60})");
  ASSERT_TRUE(data);
  // Of the four entries the number and the null are dropped, so the row with code "3" moves up
  // from index 3 to index 1.
  ASSERT_EQ(data->products.size(), 2);
  EXPECT_EQ(data->products[1].code, u"3"_s);
  // A list where the summary object belongs counts as no summary and leaves the counters at 0
  // without failing the page.
  EXPECT_EQ(data->summary.total, 0);
  EXPECT_EQ(data->page, 1);
  EXPECT_EQ(data->totalItems, 60);
  EXPECT_TRUE(page(R"({"products": {"code": "1"}})")->products.isEmpty());
}

TEST(ProductPageData, TheTwoSwitchesRefuseOtherKinds) {
  struct Case {
    const char* json;
    std::optional<bool> active;  // none: the page fails
    bool lc224;
  };
  // A switch that is absent or null takes its default, which is true for activeInTrelmo and false
  // for lc224Active. Nothing is converted: 1 and "true" are refused just like "yes".
  const Case cases[] = {
      {R"({})", true, false},
      {R"({"activeInTrelmo": null, "lc224Active": null})", true, false},
      {R"({"activeInTrelmo": false, "lc224Active": true})", false, true},
      {R"({"activeInTrelmo": "yes"})", std::nullopt, false},
      {R"({"activeInTrelmo": 1})", std::nullopt, false},
      {R"({"lc224Active": "true"})", std::nullopt, false},
  };
  for (const Case& c : cases) {
    // The case becomes the only row of a page, which shows that one bad switch inside a row
    // refuses the whole reply, whereas a row that is no object is merely skipped.
    const std::string json = std::string(R"({"products": [)") + c.json + "]}";
    const auto data = ProductPageData::fromJson(Json::parse(json));
    ASSERT_EQ(bool(data), bool(c.active)) << c.json;
    if (!data) {
      EXPECT_TRUE(failureText(data.failure()).startsWith(u"FormatException: O campo \""_s))
          << c.json;
      continue;
    }
    EXPECT_EQ(data->products[0].activeInTrelmo, *c.active) << c.json;
    EXPECT_EQ(data->products[0].lc224Active, c.lc224) << c.json;
  }
}

TEST(ProductSummaryData, TheFirstKeyGivingAnIntegerCounts) {
  // Each counter tries its names in turn until one yields an integer. For returnReceived "x" and
  // null yield nothing, so "corrected" supplies 4; needs_user gives 3 at once, so the 99 under
  // waitingUser is not used. Text holding digits counts, 6.9 is cut to 6, and true is not a
  // number, which leaves failed at 0.
  const auto summary = ProductSummaryData::fromJson(Json::parse(R"({
      "total": 40, "loadedFromTrelmo": "7", "correct": 6.9,
      "returnReceived": "x", "return_received": null, "corrected": 4,
      "needs_user": 3, "waitingUser": 99,
      "waiting_brivex": 2, "failed": true, "changedFields": 11})"));
  EXPECT_EQ(summary.total, 40);
  EXPECT_EQ(summary.loadedFromTrelmo, 7);
  EXPECT_EQ(summary.correct, 6);
  EXPECT_EQ(summary.returnReceived, 4);
  EXPECT_EQ(summary.needsUser, 3);
  EXPECT_EQ(summary.waitingBrivex, 2);
  EXPECT_EQ(summary.failed, 0);
  EXPECT_EQ(summary.changedFields, 11);
  // Indexed by tab: the total comes first, and returned products (4) stand before correct ones
  // (6), unlike the order of the JSON above. changedFields has no tab. The array holds seven
  // entries, so kProductConditionTabCount must not grow without it.
  const qint64 byTab[] = {40, 7, 4, 6, 3, 2, 0};
  for (int tab = 0; tab < kProductConditionTabCount; ++tab)
    EXPECT_EQ(summary.countOfTab(tab), byTab[tab]) << tab;
  EXPECT_EQ(ProductSummaryData::fromJson(Json::parse(R"({"waitingUser": 5})")).needsUser, 5);
}

TEST(ProductCondition, TextsTabsAndTheQuerysText) {
  struct Case {
    const char* text;
    ProductCondition condition;
    int tab;
    const char* sent;
  };
  // Reading ignores case, and both unknown and empty text fall back to LoadedFromTrelmo. Several
  // spellings share one condition, so the text sent back can differ from the one read:
  // "needs_review" comes in and "return_received" goes out.
  const Case cases[] = {
      {"loaded_from_trelmo", ProductCondition::LoadedFromTrelmo, 1, "loaded_from_trelmo"},
      {"", ProductCondition::LoadedFromTrelmo, 1, "loaded_from_trelmo"},
      {"enviado_ontem", ProductCondition::LoadedFromTrelmo, 1, "loaded_from_trelmo"},
      {"CORRECT", ProductCondition::Correct, 3, "correct"},
      {"Corrected", ProductCondition::ReturnReceived, 2, "return_received"},
      {"needs_review", ProductCondition::ReturnReceived, 2, "return_received"},
      {"waiting_user", ProductCondition::NeedsUser, 4, "needs_user"},
      {"waiting_brivex", ProductCondition::WaitingBriv, 5, "waiting_brivex"},
      {"failed", ProductCondition::Failed, 6, "failed"},
  };
  for (const Case& c : cases) {
    const ProductCondition condition = productConditionFromApi(QString::fromLatin1(c.text));
    EXPECT_EQ(condition, c.condition) << c.text;
    EXPECT_EQ(tabOfCondition(condition), c.tab) << c.text;
    // Tabs 1 to 6 map back to the condition they came from, so a change to one direction of the
    // mapping has to be made in the other as well.
    EXPECT_EQ(conditionOfTab(c.tab), condition) << c.text;
    EXPECT_EQ(conditionApiText(condition), QString::fromLatin1(c.sent)) << c.text;
  }
  EXPECT_EQ(product(R"({"condition": null})").condition, ProductCondition::LoadedFromTrelmo);
  // Tab 0 carries the overall total and therefore stands for no single condition; 7 lies just past
  // the last tab.
  EXPECT_EQ(conditionOfTab(0), std::nullopt);
  EXPECT_EQ(conditionOfTab(7), std::nullopt);
  EXPECT_EQ(productConditionTab(2).label, u"Retornos tratados"_s);
}

TEST(ProductIntegration, TextsAndTheirDefaults) {
  const ProductIntegration empty = product("{}");
  EXPECT_EQ(empty.code, u""_s);
  EXPECT_EQ(empty.icmsReturnStatus, u"no_return"_s);
  EXPECT_EQ(empty.ibsCbsReturnStatus, u"no_return"_s);
  EXPECT_FALSE(empty.sentAt);

  // Numbers are accepted where text is expected and become their digits. A null status falls back
  // to "no_return", while a null inside the changes list is kept as the text "null" and does not
  // shorten the list.
  const ProductIntegration p = product(R"({"code": 1001, "ean": "789", "barcode": null,
      "pisCofinsReturnStatus": null, "icmsReturnStatus": "applied", "branchId": 2,
      "changes": ["NCM", 7, null], "userAction": null})");
  EXPECT_EQ(p.code, u"1001"_s);
  EXPECT_EQ(p.barcode, u"789"_s);  // none given: the EAN
  EXPECT_EQ(p.pisCofinsReturnStatus, u"no_return"_s);
  EXPECT_EQ(p.icmsReturnStatus, u"applied"_s);
  EXPECT_EQ(p.branchId, u"2"_s);
  EXPECT_EQ(p.changes, (QStringList{u"NCM"_s, u"7"_s, u"null"_s}));
  EXPECT_EQ(p.userAction, u""_s);
  // An empty barcode counts as given and stays empty; only a null one, as above, is replaced by
  // the EAN.
  EXPECT_EQ(product(R"({"ean": "789", "barcode": ""})").barcode, u""_s);
  EXPECT_TRUE(product(R"({"changes": "NCM"})").changes.isEmpty());
}

// Times with "Z" or an offset are shown in local time, like every other time of the backend
// (the tests run in America/Sao_Paulo, three hours behind UTC in March 2025).
TEST(ProductIntegration, SendAndReturnTimesAreShownInLocalTime) {
  // 17:07 UTC less three hours is 14:07. 18:07 at +01:00 is the same instant, and its seven
  // fraction digits do not upset the reader. A time without a zone is taken as local already, so
  // 14:07 stays 14:07. Text that is no date gives no time, yet the row is still read.
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {R"("2025-03-05T17:07:00Z")", u"05/03/2025 14:07"_s},
      {R"("2025-03-05T18:07:00.1234567+01:00")", u"05/03/2025 14:07"_s},
      {R"("2025-03-05T14:07:00")", u"05/03/2025 14:07"_s},
      {R"("ontem")", std::nullopt},
      {R"(null)", std::nullopt},
  };
  for (const auto& [time, shown] : cases) {
    // The same value goes into both fields, so one loop can check that sending and receiving times
    // are read alike.
    const std::string json =
        std::string(R"({"sentAt": )") + time + R"(, "receivedAt": )" + time + "}";
    const ProductIntegration p = product(json.c_str());
    for (const auto& at : {p.sentAt, p.receivedAt}) {
      ASSERT_EQ(bool(at), bool(shown)) << time;
      if (!at) continue;
      EXPECT_EQ(at->timeSpec(), Qt::LocalTime) << time;
      EXPECT_EQ(formatDateTimeShort(*at), *shown) << time;
    }
  }
}

TEST(ProductIntegration, TheKeyNeedsBothParts) {
  const std::tuple<const char*, const char*, QString> cases[] = {
      {"1", "1001", u"1|1001"_s}, {"", "1001", u""_s}, {"1", "", u""_s}, {"", "", u""_s}};
  // With either part empty the key is empty too, not "1|" or "|1001", so incomplete rows do not
  // get a key that looks usable.
  for (const auto& [branch, code, key] : cases) {
    ProductIntegration p;
    p.branchId = QString::fromLatin1(branch);
    p.code = QString::fromLatin1(code);
    EXPECT_EQ(productBlockKey(p), key) << branch << " " << code;
  }
}

TEST(ProductFilterOptionsData, NonObjectsAndEmptyIdsAreLeftOut) {
  // Of the seven groups only the last two survive: three are no objects, one has an empty id and
  // one a null id, which counts as empty even with a description beside it. The numeric id 7
  // becomes text, and an absent or null description reads as empty.
  const auto options = ProductFilterOptionsData::fromJson(Json::parse(R"({
      "groups": [1, "10", null, {"id": ""}, {"id": null, "description": "Sem id"},
                 {"id": 7, "description": "Bebidas"}, {"id": "10"}],
      "subgroups": {"id": "1"}, "departments": [{"id": "D1", "description": null}]})"));
  ASSERT_EQ(options.groups.size(), 2);
  EXPECT_EQ(options.groups[0].id, u"7"_s);
  EXPECT_EQ(options.groups[0].description, u"Bebidas"_s);
  EXPECT_EQ(options.groups[1].id, u"10"_s);
  EXPECT_EQ(options.groups[1].description, u""_s);
  EXPECT_TRUE(options.subgroups.isEmpty());
  ASSERT_EQ(options.departments.size(), 1);
  EXPECT_EQ(options.departments[0].description, u""_s);
  EXPECT_TRUE(options.sections.isEmpty());
}
