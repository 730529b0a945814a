/*
 * Table-driven checks of the two return-check text helpers: one takes an item count out of a
 * loosely typed JSON payload, the other turns such a payload into a line of text. Each case is
 * parsed from a raw string, and a mismatch prints that JSON.
 */
#include <gtest/gtest.h>

#include "app/features/events/model/return_check_texts.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST(ReturnedItemsFromReturnPayload, TakesTheCountOrElseSumsTheEndpoints) {
  // In the third case "-2" is not taken as a count, so the endpoints are summed: "2" gives 2, 1.9
  // is cut to 1, and the bare 3, the empty object and the non-array endpoints add nothing, giving
  // 3.
  const std::pair<const char*, qint64> cases[] = {
      {R"({"returnedItems": 5, "branches": [{"endpoints": [{"itemsCount": 9}]}]})", 5},
      {R"({"returnedItems": 0, "branches": [{"endpoints": [{"itemsCount": 3}]},
                                            {"endpoints": [{"itemsCount": 4}]}]})",
       7},
      {R"({"returnedItems": "-2", "branches": [{"endpoints": [{"itemsCount": "2"}, 3,
          {"itemsCount": 1.9}, {}]}, {"endpoints": {"itemsCount": 5}}, 4]})",
       3},
      {R"({"ReturnedItems": 4})", 0},
      {R"({"branches": {}})", 0},
      {R"([])", 0},
  };
  for (const auto& [json, items] : cases)
    EXPECT_EQ(returnedItemsFromReturnPayload(Json::parse(json)), items) << json;
}

TEST(FormatReturnCheckActivity, PutsTheCountsAfterTheSummary) {
  // The lower-case key's "2" is used although BranchesChecked says 3, and 4.7 is cut to 4.
  const std::pair<const char*, QString> cases[] = {
      {R"({})", u"0 filial(is), 0 busca(s), 0 com resposta, 0 falha(s)."_s},
      {R"({"BranchesChecked": 3, "branchesChecked": "2", "endpointsCalled": 4.7,
           "successes": 3, "failures": 1})",
       u"2 filial(is), 4 busca(s), 3 com resposta, 1 falha(s)."_s},
      {R"({"returnedItems": 0, "branchesChecked": 2,
           "branches": [{"endpoints": [{"itemsCount": 3}]}, {"endpoints": [{"itemsCount": 4}]}]})",
       u"7 item(ns) recebidos da Brivex. 2 filial(is), 0 busca(s), 0 com resposta, 0 falha(s)."_s},
  };
  for (const auto& [json, text] : cases)
    EXPECT_EQ(formatReturnCheckActivity(Json::parse(json)), text) << json;
}
