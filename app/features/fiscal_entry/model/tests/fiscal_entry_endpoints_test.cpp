/*
 * Checks the endpoint constants of the fiscal entry screen against a table of literal values. The
 * loop compares method, path, time limit, lane and deadline row by row and collects the address of
 * each endpoint it saw. Those addresses are then matched with kAllFiscalEntry, so an endpoint
 * listed there without a row here fails the test.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/features/fiscal_entry/model/fiscal_entry_endpoints.h"

// The fiscal entry screen's requests, each written out once more by hand.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// The endpoint is held by reference, so its address is that of the constant itself and can be
// looked up in the set later. A copy would never match.
struct Row {
  const Endpoint& endpoint;
  const char* method;
  QString path;
  milliseconds timeout;
  Lane lane;
  // Rows that leave this out expect Total; the two XML uploads name UntilHeaders.
  Deadline deadline = Deadline::Total;
};

}  // namespace

TEST(FiscalEntryEndpoints, EveryEndpointRowByRow) {
  using namespace monitor_api;
  // clang-format off
  const Row rows[] = {
      {kFiscalEntryDocuments, "GET", u"/api/monitor/fiscal-entry/documents"_s, 20s, Lane::Screen},
      {kFiscalEntrySummary, "GET", u"/api/monitor/fiscal-entry/summary"_s, 20s, Lane::Screen},
      {kFiscalEntryRules, "GET", u"/api/monitor/fiscal-entry/operation-rules"_s, 20s, Lane::Screen},
      {kFiscalEntryOperations, "GET", u"/api/monitor/fiscal-entry/operations"_s, 20s, Lane::Screen},
      {kFiscalEntryRuleSave, "PUT", u"/api/monitor/fiscal-entry/operation-rules"_s, 20s, Lane::Screen},
      {kFiscalEntryRuleDelete, "DELETE", u"/api/monitor/fiscal-entry/operation-rules/{id}"_s, 20s, Lane::Screen},
      {kFiscalEntryDocumentRemove, "DELETE", u"/api/monitor/fiscal-entry/documents/{id}"_s, 30s, Lane::Screen},
      {kFiscalEntryLaunch, "POST", u"/api/monitor/fiscal-entry/documents/{id}/launch"_s, 180s, Lane::Long},
      {kFiscalEntryActivateProducts, "POST", u"/api/monitor/fiscal-entry/documents/{id}/activate-products"_s, 120s, Lane::Screen},
      {kFiscalEntryRelease, "POST", u"/api/monitor/fiscal-entry/documents/{id}/release"_s, 30s, Lane::Screen},
      {kFiscalEntryRetry, "POST", u"/api/monitor/fiscal-entry/documents/{id}/retry"_s, 30s, Lane::Screen},
      {kFiscalEntryXmlManual, "POST", u"/api/monitor/fiscal-entry/xml/manual"_s, 300s, Lane::Long, Deadline::UntilHeaders},
      {kFiscalEntryXmlLaunch, "POST", u"/api/monitor/fiscal-entry/xml/launch"_s, 300s, Lane::Long, Deadline::UntilHeaders},
      {kFiscalEntrySyncClassified, "POST", u"/api/monitor/fiscal-entry/sync-classified"_s, 21600s, Lane::Long},
  };
  // clang-format on
  const Durations base = Durations::base();
  // A set, so a row entered twice counts once and cannot make up for a missing one.
  std::set<const Endpoint*> checked;
  for (const Row& row : rows) {
    const std::string name = row.path.toStdString();
    EXPECT_EQ(row.endpoint.method, QByteArrayView(row.method)) << name;
    EXPECT_EQ(row.endpoint.path, row.path) << name;
    // An endpoint holds only a key to its time limit; the value comes from the base durations. The
    // row's seconds convert to milliseconds, so 20s is compared as 20000.
    EXPECT_EQ(base[row.endpoint.timeout], row.timeout) << name;
    EXPECT_EQ(row.endpoint.lane, row.lane) << name;
    EXPECT_EQ(row.endpoint.deadline, row.deadline) << name;
    checked.insert(&row.endpoint);
  }
  EXPECT_EQ(checked.size(), std::size(kAllFiscalEntry));
  for (const Endpoint* endpoint : kAllFiscalEntry) EXPECT_TRUE(checked.count(endpoint));
}
