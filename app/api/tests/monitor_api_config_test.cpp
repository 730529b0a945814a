/*
 * Checks the monitor API's endpoint table, the builder that turns an endpoint into a request, and
 * the durations table, with nothing sent over a network. An endpoint holds a method, a path
 * template, a lane, a deadline mode, a reply bound and a Dur key; the key gets a length only when
 * looked up in a Durations. The first test compares the endpoints with a handwritten list and that
 * list with kAll, so a changed or added endpoint needs its row changed or added here too. The
 * second builds requests through serviceRequest and compares URLs, headers and bodies exactly. The
 * third compares the base durations with the ones used by tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/api/service_urls.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// One expected endpoint. The endpoint is held by reference, so that &row.endpoint is the address
// of the table's own object and can be looked up against the pointers in kAll; a copy would have
// an address of its own and match none of them.
struct Row {
  const Endpoint& endpoint;
  const char* method;
  QString path;
  // Rows are written in seconds and convert without loss: 5s becomes 5000 ms, and 21600s, six
  // hours, becomes 21600000 ms.
  milliseconds timeout;
  Lane lane;
  // Total unless a row says otherwise. The certificate upload and the two XML requests name
  // UntilHeaders.
  Deadline deadline = Deadline::Total;
};

}  // namespace

// The monitor backend's requests, each written out once more by hand from the backend's list.
TEST(MonitorApiConfig, EveryEndpointRowByRow) {
  using namespace monitor_api;
  // clang-format off
  const Row rows[] = {
      {kSettingsCurrent, "GET", u"/api/monitor/settings/current"_s, 5s, Lane::Screen},
      {kSettingsCurrentPricing, "GET", u"/api/monitor/settings/current"_s, 10s, Lane::Screen},
      {kSettingsSave, "PUT", u"/api/monitor/settings"_s, 15s, Lane::Screen},
      {kBootstrapValidate, "POST", u"/api/monitor/bootstrap/validate"_s, 10s, Lane::Screen},
      {kBranchesRefresh, "POST", u"/api/monitor/branches/refresh"_s, 15s, Lane::Screen},
      {kPendingCfopRules, "GET", u"/api/monitor/fiscal-rules/pending-cfop"_s, 15s, Lane::Screen},
      {kBrivexActivity, "GET", u"/api/monitor/activity/brivex"_s, 3s, Lane::Poll},
      {kActivityProgress, "GET", u"/api/monitor/activity/{progressKey}"_s, 3s, Lane::Poll},
      {kBrivexLock, "GET", u"/api/monitor/diagnostics/brivex-lock"_s, 10s, Lane::Poll},
      {kBranchDiagnostics, "GET", u"/api/monitor/diagnostics/branches"_s, 20s, Lane::Screen},
      {kSend0200Now, "POST", u"/api/monitor/sped/0200/send-now"_s, 21600s, Lane::Long},
      {kSendPricingNow, "POST", u"/api/monitor/pricing/products/send-now"_s, 21600s, Lane::Long},
      {kReturnsCheckNow, "POST", u"/api/monitor/brivex/returns/check-now"_s, 21600s, Lane::Long},
      {kFiscalDocumentsFullLoad, "POST", u"/api/monitor/fiscal-documents/send-full-load"_s, 21600s, Lane::Long},
      {kFiscalDocumentsResendPeriod, "POST", u"/api/monitor/fiscal-documents/resend-period"_s, 21600s, Lane::Long},
      {kLc224Preview, "POST", u"/api/monitor/lc224/preview"_s, 240s, Lane::Long},
      {kLc224Apply, "POST", u"/api/monitor/lc224/apply"_s, 360s, Lane::Long},
      {kCertificates, "GET", u"/api/monitor/fiscal-documents/certificates"_s, 8s, Lane::Screen},
      {kCertificateUpload, "POST", u"/api/monitor/fiscal-documents/certificates/{branchId}"_s, 20s, Lane::Screen, Deadline::UntilHeaders},
      {kCertificateDelete, "DELETE", u"/api/monitor/fiscal-documents/certificates/{branchId}"_s, 10s, Lane::Screen},
      {kCommunications, "GET", u"/api/monitor/communications"_s, 20s, Lane::Screen},
      {kCommunicationsClear, "DELETE", u"/api/monitor/communications"_s, 20s, Lane::Screen},
      {kAuditLogs, "GET", u"/api/monitor/products/audit-logs"_s, 20s, Lane::Screen},
      {kProducts, "GET", u"/api/monitor/products"_s, 60s, Lane::Screen},
      {kProductFilters, "GET", u"/api/monitor/products/filters"_s, 20s, Lane::Screen},
      {kProductFiltersPricing, "GET", u"/api/monitor/products/filters"_s, 15s, Lane::Screen},
      {kProductPreferences, "GET", u"/api/monitor/products/preferences"_s, 10s, Lane::Screen},
      {kProductPreferencesSave, "PUT", u"/api/monitor/products/preferences"_s, 10s, Lane::Screen},
      {kTaxDashboard, "GET", u"/api/monitor/products/tax-dashboard"_s, 60s, Lane::Screen},
      {kReturnTopics, "GET", u"/api/monitor/products/return-topics"_s, 20s, Lane::Screen},
      {kLc224Report, "GET", u"/api/monitor/products/lc224-report"_s, 60s, Lane::Screen},
      {kPriceReturns, "GET", u"/api/monitor/pricing/price-returns"_s, 15s, Lane::Screen},
      {kApprovePriceReturn, "POST", u"/api/monitor/pricing/price-returns/{id}/approve"_s, 30s, Lane::Screen},
      {kApprovePriceReturns, "POST", u"/api/monitor/pricing/price-returns/approve"_s, 180s, Lane::Screen},
      {kPriceReturnsCheckNow, "POST", u"/api/monitor/pricing/price-returns/check-now"_s, 180s, Lane::Screen},
      {kFiscalDocumentsOverview, "GET", u"/api/monitor/fiscal-documents/overview"_s, 25s, Lane::Screen},
      {kFiscalDocumentsConsult, "POST", u"/api/monitor/fiscal-documents/branches/{branchId}/consult"_s, 120s, Lane::Long},
      {kFiscalDocumentManifest, "POST", u"/api/monitor/fiscal-documents/branches/{branchId}/documents/{accessKey}/manifest"_s, 120s, Lane::Screen},
      {kFiscalDocumentDetails, "GET", u"/api/monitor/fiscal-documents/branches/{branchId}/documents/{accessKey}/details"_s, 25s, Lane::Screen},
      {kFiscalDocumentsFiscalEntry, "POST", u"/api/monitor/fiscal-documents/documents/actions/fiscal-entry"_s, 300s, Lane::Long},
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
      {kFiscalEntrySupplierFractions, "GET", u"/api/monitor/fiscal-entry/documents/{id}/supplier-fractions"_s, 30s, Lane::Screen},
      {kFiscalEntrySupplierFractionSave, "POST", u"/api/monitor/fiscal-entry/documents/{id}/supplier-fractions"_s, 120s, Lane::Screen},
      {kFiscalEntryPendingProductLinks, "GET", u"/api/monitor/fiscal-entry/documents/{id}/pending-product-links"_s, 30s, Lane::Screen},
      {kFiscalEntryProducts, "GET", u"/api/monitor/fiscal-entry/products"_s, 30s, Lane::Screen},
      {kFiscalEntryProductLinkSave, "POST", u"/api/monitor/fiscal-entry/documents/{id}/product-links"_s, 120s, Lane::Screen},
      {kTaxDeduplication, "POST", u"/api/monitor/products/tax-deduplication"_s, 300s, Lane::Long},
  };
  // clang-format on
  const Durations base = Durations::base();
  // Collects addresses, not paths, because a method and path can occur twice: kSettingsCurrent and
  // kSettingsCurrentPricing are both a GET on settings/current, with 5s and 10s. A row entered
  // twice is counted once, so it cannot make up for a missing one in the size comparison.
  std::set<const Endpoint*> checked;
  for (const Row& row : rows) {
    // Labels a failure with the path. Where two rows share a path, the values in the message, such
    // as 20s against 15s for the two products/filters rows, tell them apart.
    const std::string name = row.path.toStdString();
    EXPECT_EQ(row.endpoint.method, QByteArrayView(row.method)) << name;
    // The template itself is compared, with placeholders such as {branchId} still unfilled.
    EXPECT_EQ(row.endpoint.path, row.path) << name;
    // The endpoint's timeout is a Dur key, so it has to go through the base table before it can be
    // compared with a length.
    EXPECT_EQ(base[row.endpoint.timeout], row.timeout) << name;
    EXPECT_EQ(row.endpoint.lane, row.lane) << name;
    EXPECT_EQ(row.endpoint.deadline, row.deadline) << name;
    EXPECT_TRUE(row.endpoint.path.startsWith(u"/api/monitor/")) << name;
    // No endpoint in the list has a reply bound of its own; giving one a different bound fails
    // here.
    EXPECT_EQ(row.endpoint.maxReplyBytes, kDefaultMaxReplyBytes) << name;
    checked.insert(&row.endpoint);
  }
  // Nothing in the table escapes the list above.
  EXPECT_EQ(checked.size(), std::size(kAll));
  // Equal sizes alone would still pass if one endpoint of kAll were left out of the list and one
  // from outside kAll stood in its place. Looking up each entry catches that.
  for (const Endpoint* endpoint : kAll) EXPECT_TRUE(checked.count(endpoint));
}

TEST(MonitorApiConfig, RequestsAreBuiltFromTheTable) {
  // The ports differ, so the 5038 expected in the URLs below also shows that the first initializer
  // is the monitor's base.
  const ServiceUrls urls{u"http://127.0.0.1:5038"_s, u"http://127.0.0.1:5045"_s, {}};
  const auto approve =
      serviceRequest(urls.monitor, monitor_api::kApprovePriceReturn, {{u"id"_s, u"15"_s}});
  ASSERT_TRUE(approve.ok());
  EXPECT_EQ(approve->method, QByteArray("POST"));
  EXPECT_EQ(approve->url.toEncoded(),
            QByteArray("http://127.0.0.1:5038/api/monitor/pricing/price-returns/15/approve"));
  // The request takes over the key, not a length: which Durations it is looked up in decides how
  // long it may take.
  EXPECT_EQ(approve->timeout, Dur::TimeoutApprovePrice);
  EXPECT_FALSE(approve->body);
  EXPECT_TRUE(approve->headers.isEmpty());

  // Path arguments are percent-encoded as they are filled in: each space becomes %20, while the
  // parentheses and the exclamation mark, which a URL path may hold as they are, stay.
  const auto upload = serviceRequest(urls.monitor, monitor_api::kCertificateUpload,
                                     {{u"branchId"_s, u"filial 1 (sul)!"_s}});
  ASSERT_TRUE(upload.ok());
  EXPECT_EQ(upload->url.toEncoded(),
            QByteArray("http://127.0.0.1:5038/api/monitor/fiscal-documents/certificates/"
                       "filial%201%20(sul)!"));
  EXPECT_EQ(upload->deadline, Deadline::UntilHeaders);

  // Filling {progressKey} with brivex gives the same path that kBrivexActivity has as fixed text,
  // and both use the Poll lane.
  const auto progress = serviceRequest(urls.monitor, monitor_api::kActivityProgress,
                                       {{u"progressKey"_s, u"brivex"_s}});
  EXPECT_EQ(progress->url.toEncoded(),
            QByteArray("http://127.0.0.1:5038/api/monitor/activity/brivex"));
  EXPECT_EQ(progress->lane, Lane::Poll);

  EXPECT_FALSE(serviceRequest(urls.monitor, monitor_api::kApprovePriceReturn).ok());  // {id} left
  // The opposite mismatch fails too: the products path has no {id} to fill. Arguments and
  // placeholders have to match both ways.
  EXPECT_FALSE(serviceRequest(urls.monitor, monitor_api::kProducts, {{u"id"_s, u"1"_s}}).ok());

  // An ordered_json keeps the order of insertion, so b is written before a; a plain nlohmann::json
  // would sort the keys. The text is compact, and ç goes out as UTF-8, not as an escape.
  const auto json = *serviceRequest(urls.monitor, monitor_api::kSettingsSave, {}, {},
                                    nlohmann::ordered_json{{"b", 1}, {"a", "ç"}});
  EXPECT_EQ(*json.body, QByteArray("{\"b\":1,\"a\":\"ç\"}"));
  // The content type comes with the JSON body and is the only header; the approve request above,
  // built without a body, has none.
  ASSERT_EQ(json.headers.size(), 1);
  EXPECT_EQ(json.headers[0].first, QByteArray("Content-Type"));
  EXPECT_EQ(json.headers[0].second, QByteArray("application/json"));
  EXPECT_FALSE(json.multipart);

  MultipartBody form;
  form.fields.append({u"enabled"_s, u"true"_s});
  const auto multipart = *serviceRequest(urls.monitor, monitor_api::kCertificateUpload,
                                         {{u"branchId"_s, u"1"_s}}, {}, form);
  ASSERT_TRUE(multipart.multipart);
  EXPECT_EQ(multipart.multipart->fields.size(), 1);
  // A form travels in multipart and leaves body unset, the reverse of the JSON request above.
  EXPECT_FALSE(multipart.body);
  EXPECT_TRUE(multipart.headers.isEmpty());  // the form's own type, with its boundary, is set later
}

// The durations table: the product's values, and the tests' faster timers with unchanged
// time-outs.
TEST(Durations, BaseAndTestValues) {
  const Durations base = Durations::base();
  const Durations tests = Durations::forTests();
  EXPECT_EQ(base[Dur::ActivitySyncPeriod], 5s);
  EXPECT_EQ(base[Dur::ProgressPollPeriod], 2s);
  EXPECT_EQ(base[Dur::ActivityClear], 8s);
  EXPECT_EQ(base[Dur::CountdownMinute], 60s);
  EXPECT_EQ(base[Dur::ToastLife], 3s);
  EXPECT_EQ(base[Dur::ProductSearchDebounce], 350ms);
  EXPECT_EQ(base[Dur::EnginePulsePeriod], 2400ms);
  EXPECT_EQ(base[Dur::DownloadInactivity], 60s);
  EXPECT_EQ(base[Dur::TimeoutUpdateManifest], 12s);
  EXPECT_EQ(base[Dur::TimeoutSpedHealth], 5s);
  EXPECT_EQ(base[Dur::TimeoutFiscalEntrySync], 21600s);

  // The shortened timers are a fiftieth of their base: 5s gives 100ms, 8s gives 160ms, 3s gives
  // 60ms and 60s gives 1200ms.
  EXPECT_EQ(tests[Dur::ActivitySyncPeriod], 100ms);
  EXPECT_EQ(tests[Dur::ActivityClear], 160ms);
  EXPECT_EQ(tests[Dur::ToastLife], 60ms);
  // A fiftieth of 350ms would be 7ms; the value stops at the 10ms floor that the loop below also
  // checks.
  EXPECT_EQ(tests[Dur::ProductSearchDebounce], 10ms);
  EXPECT_EQ(tests[Dur::CountdownMinute], 1200ms);
  // Keeps its full 60s, unlike CountdownMinute, which has the same base but drops to 1200ms.
  EXPECT_EQ(tests[Dur::DownloadInactivity], 60s);
  // Runs over the numeric values below Dur::Count, so an entry added before Count is checked
  // without a change here. This needs the values to run from 0 without gaps and Count to stay
  // last.
  for (std::size_t i = 0; i < std::size_t(Dur::Count); ++i) {
    const auto entry = Dur(i);
    EXPECT_GT(base[entry].count(), 0) << i;
    // The kind decides the rule: a time-out must be the same in both tables, and any other entry
    // may shrink, but not below 10ms.
    if (Durations::kindOf(entry) == Durations::Kind::Timeout)
      EXPECT_EQ(tests[entry], base[entry]) << i;
    else
      EXPECT_GE(tests[entry], 10ms) << i;
  }

  // An override replaces one entry: the bootstrap time-out becomes 150ms while the settings one
  // still reads 15s.
  Durations overridden = Durations::forTests();
  overridden.set(Dur::TimeoutBootstrapValidate, 150ms);
  EXPECT_EQ(overridden[Dur::TimeoutBootstrapValidate], 150ms);
  EXPECT_EQ(overridden[Dur::TimeoutSettingsSave], 15s);
}
