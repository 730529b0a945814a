/*
 * Checks that a pending rule tolerates odd types, then that a complete one keeps its values.
 */
#include <gtest/gtest.h>

#include "app/records/cfop_pending_rule.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST(CfopPendingRule, ReadsLeniently) {
  // The comma-separated text is not split into a list. A count sent as "12" is read as 12, but 3.5
  // becomes 0 rather than 3, and a missing operation is "V".
  const auto fromText = CfopPendingRule::fromJson(
      Json::parse(R"({"csts": "000, 020", "products": "12", "returns": 3.5})"));
  EXPECT_TRUE(fromText.csts.isEmpty());
  EXPECT_EQ(fromText.products, 12);
  EXPECT_EQ(fromText.returns, 0);
  EXPECT_EQ(fromText.operation, u"V"_s);

  const auto full = CfopPendingRule::fromJson(Json::parse(
      R"({"branchId": "1", "branchName": "Centro", "operation": "C", "csts": [20, "040"],
          "products": 4, "returns": 2, "reason": "sem regra", "sampleProducts": ["A", 12]})"));
  EXPECT_EQ(full.branchName, u"Centro"_s);
  EXPECT_EQ(full.operation, u"C"_s);
  // A numeric code gets no leading zeros: 20 stays "20".
  EXPECT_EQ(full.csts, (QStringList{u"20"_s, u"040"_s}));
  EXPECT_EQ(full.products, 4);
  EXPECT_EQ(full.returns, 2);
  EXPECT_EQ(full.reason, u"sem regra"_s);
  EXPECT_EQ(full.sampleProducts, (QStringList{u"A"_s, u"12"_s}));
}
