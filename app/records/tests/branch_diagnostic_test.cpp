/*
 * Checks that a branch diagnostic is read without failing, whatever the shape of its values. It
 * covers a full object, an empty one and a table of odd statuses and issue lists. The expected
 * hours depend on a local zone of UTC-3.
 */
#include <gtest/gtest.h>

#include "app/records/branch_diagnostic.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST(BranchDiagnostic, ReadsEveryFieldAsText) {
  const auto d = BranchDiagnostic::fromJson(Json::parse(R"({
      "branchId": 12, "branchName": "Matriz", "status": "ATTENTION", "summary": "Dois avisos",
      "issues": ["sem chave", null, 7, {"a": 1}],
      "lastSped0200At": "2025-03-05T14:07:00Z", "lastPricingAt": "2025-03-05T10:00:00",
      "lastFiscalEntryAt": "05/03/2025", "lastReturnCheckAt": null})"));
  EXPECT_EQ(d.branchId, u"12"_s);
  EXPECT_EQ(d.branchName, u"Matriz"_s);
  EXPECT_EQ(d.status, HealthState::Attention);
  EXPECT_EQ(d.summary, u"Dois avisos"_s);
  // The null issue is dropped, the number becomes "7", and the object gets a text form without
  // quotes that is not JSON.
  EXPECT_EQ(d.issues, (QStringList{u"sem chave"_s, u"7"_s, u"{a: 1}"_s}));
  ASSERT_TRUE(d.lastSped0200At);
  EXPECT_EQ(d.lastSped0200At->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(d.lastSped0200At->time(), QTime(11, 7));  // Sao Paulo, UTC-3
  ASSERT_TRUE(d.lastPricingAt);
  // A time without a zone is taken as already local, so its hour does not move.
  EXPECT_EQ(d.lastPricingAt->time(), QTime(10, 0));
  EXPECT_FALSE(d.lastFiscalEntryAt);  // not ISO 8601
  EXPECT_FALSE(d.lastReturnCheckAt);
}

TEST(BranchDiagnostic, AnEmptyObjectGivesTheDefaults) {
  // A missing status is stopped here, whereas a branch configuration without a health reads as
  // healthy.
  EXPECT_EQ(BranchDiagnostic::fromJson(Json::object()), BranchDiagnostic{});
  EXPECT_EQ(BranchDiagnostic{}.status, HealthState::Stopped);
}

// Issues are taken from an array alone: a single text is not wrapped into a list, and an object's
// values are not collected. The trailing space in "Healthy " is enough to make the status stopped.
TEST(BranchDiagnostic, StatusAndIssuesOfOtherShapes) {
  const struct {
    const char* json;
    HealthState status;
    QStringList issues;
  } cases[] = {
      {R"({"status": "healthy", "issues": "sem chave"})", HealthState::Healthy, {}},
      {R"({"status": "Healthy ", "issues": {"0": "x"}})", HealthState::Stopped, {}},
      {R"({"status": "stopped", "issues": [1, 2, 3]})",
       HealthState::Stopped,
       {u"1"_s, u"2"_s, u"3"_s}},
      {R"({"status": 1, "issues": null})", HealthState::Stopped, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto d = BranchDiagnostic::fromJson(Json::parse(c.json));
    EXPECT_EQ(d.status, c.status);
    EXPECT_EQ(d.issues, c.issues);
  }
}
