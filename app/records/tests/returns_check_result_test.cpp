/*
 * Pins down how ReturnsCheckResult::fromJson reads a reply whose keys come in two capitalisations
 * and whose values vary in type. The first table covers the three counts, the second the nested
 * list of application items. Replies of an unexpected shape still give a result, with zero counts
 * or an empty list, so no case expects a failure.
 */
#include "app/records/returns_check_result.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Entry = ReturnsCheckResult::Entry;

TEST(ReturnsCheckResult, CountsTryTheUpperCaseKeyFirst) {
  struct Case {
    const char* reply;
    qint64 returned, applied, failed;
  };
  // When both spellings hold a number the upper-case one wins, as 2 does over 9. Numeric text
  // counts even with blanks around it (" 5 " gives 5), 7.9 is cut to 7, and true is no number, so
  // it gives 0.
  const Case cases[] = {
      {R"({"ReturnedItems": 10, "productsApplied": 8, "ProductsFailed": 0})", 10, 8, 0},
      // A value that reads as no number falls back to the other spelling.
      {R"({"ReturnedItems": "abc", "returnedItems": 4})", 4, 0, 0},
      {R"({"ReturnedItems": null, "returnedItems": "3", "ProductsApplied": 7.9})", 3, 7, 0},
      {R"({"ReturnedItems": 2, "returnedItems": 9, "productsFailed": " 5 "})", 2, 0, 5},
      {R"({"productsFailed": true})", 0, 0, 0},
      {R"([1, 2])", 0, 0, 0},
      {R"("texto")", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto result = ReturnsCheckResult::fromJson(Json::parse(c.reply));
    EXPECT_EQ(result.returnedItems, c.returned) << c.reply;
    EXPECT_EQ(result.productsApplied, c.applied) << c.reply;
    EXPECT_EQ(result.productsFailed, c.failed) << c.reply;
  }
}

TEST(ReturnsCheckResult, ApplicationItemsAreReadOnlyFromAnObjectWithAList) {
  struct Case {
    const char* reply;
    QList<Entry> items;
  };
  const Entry failed{u"failed"_s, u"Sem CST"_s, u"10"_s};
  // Elements that are no objects, such as 3 and "x", are dropped, but an empty object still gives
  // a default Entry. The fall-back works key by key: in the last row the status comes from
  // "Status" and the message from "message", since "Message" is null.
  const Case cases[] = {
      {R"({"Application": {"Items": [{"Status": "failed", "Message": "Sem CST",
                                      "ProductCode": "10"}]}})",
       {failed}},
      {R"({"application": {"items": [{"status": "failed", "message": "Sem CST",
                                      "productCode": 10}, 3, "x"]}})",
       {failed}},
      // Null counts as absent; a value of another kind does not fall back.
      {R"({"Application": null, "application": {"Items": null, "items": [{}]}})", {Entry{}}},
      {R"({"Application": "ok", "application": {"items": [{}]}})", {}},
      {R"({"Application": {"Items": {"Status": "failed"}}})", {}},
      {R"({"Application": {"Items": [{"Status": "skipped", "status": "failed",
                                      "Message": null, "message": "NCM"}]}})",
       {Entry{u"skipped"_s, u"NCM"_s, std::nullopt}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReturnsCheckResult::fromJson(Json::parse(c.reply)).applicationItems, c.items)
        << c.reply;
}
