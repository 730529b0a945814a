/*
 * Pins down the SPED endpoint table and the request built from it for the TXT export. The first
 * test compares every endpoint with a hand-written row and then makes sure the rows cover the
 * whole table; the second follows one export call from service address, path arguments and query
 * to the finished request. A changed endpoint therefore has to be changed here as well.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/api/service_call.h"
#include "app/api/service_urls.h"
#include "app/api/sped_api_config.h"
#include "app/features/sped/model/sped_client.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// The endpoint is held by reference, so its address shows which table entry a row stands for. The
// encoding has a default because a single row needs another one.
struct Row {
  const Endpoint& endpoint;
  const char* method;
  QString path;
  milliseconds timeout;
  Lane lane;
  SegmentEncoding encoding = SegmentEncoding::PathSegment;
};

}  // namespace

// The SPED service's requests, each written out once more by hand from the service's list.
TEST(SpedApiConfig, EveryEndpointRowByRow) {
  using namespace sped_api;
  // clang-format off
  const Row rows[] = {
      {kCompanyRoots, "GET", u"/api/sped/company-roots"_s, 12s, Lane::Screen},
      {kModuleBlocks, "GET", u"/api/sped/modules/{module}/blocks"_s, 12s, Lane::Screen},
      {kLatestConsolidation, "GET", u"/api/sped/modules/{module}/consolidations/latest"_s, 12s, Lane::Screen},
      {kDailyConsolidation, "POST", u"/api/sped/modules/{module}/consolidations/daily"_s, 30s, Lane::Screen},
      {kExportTxt, "GET", u"/api/sped/modules/{module}/export/txt"_s, 30s, Lane::Screen},
      {kHealth, "GET", u"/health"_s, 5s, Lane::Poll},
      {kRecordPage, "GET", u"/api/sped/modules/{module}/blocks/{block}/records"_s, 12s, Lane::Screen, SegmentEncoding::UriComponent},
      {kFieldEdit, "PUT", u"/api/sped/modules/{module}/fields"_s, 20s, Lane::Screen},
      {kFieldRollback, "POST", u"/api/sped/modules/{module}/fields/rollback"_s, 20s, Lane::Screen},
  };
  // clang-format on
  const Durations base = Durations::base();
  // Addresses rather than paths: two rows for the same endpoint count once, which makes the size
  // check below fail.
  std::set<const Endpoint*> checked;
  for (const Row& row : rows) {
    const std::string name = row.path.toStdString();
    EXPECT_EQ(row.endpoint.method, QByteArrayView(row.method)) << name;
    EXPECT_EQ(row.endpoint.path, row.path) << name;
    // The endpoint names its timeout by a key; the actual time is looked up in the base durations.
    EXPECT_EQ(base[row.endpoint.timeout], row.timeout) << name;
    EXPECT_EQ(row.endpoint.lane, row.lane) << name;
    EXPECT_EQ(row.endpoint.deadline, Deadline::Total) << name;
    EXPECT_EQ(row.endpoint.encoding, row.encoding) << name;
    // The export has a bound of its own, checked in the next test.
    if (&row.endpoint != &kExportTxt) {
      EXPECT_EQ(row.endpoint.maxReplyBytes, kDefaultMaxReplyBytes) << name;
    }
    checked.insert(&row.endpoint);
  }
  // Equal size together with every table entry being found means both sets are the same, so an
  // endpoint added to kAll without a row here fails.
  EXPECT_EQ(checked.size(), std::size(kAll));
  for (const Endpoint* endpoint : kAll) EXPECT_TRUE(checked.count(endpoint));
}

// The export alone takes replies past the common bound: a large company's TXT file.
TEST(SpedApiConfig, TheExportRequestCarriesItsOwnReplyBound) {
  // The two addresses differ in their port, so the expected URL also shows that the SPED one was
  // picked.
  const ServiceUrls urls{u"http://127.0.0.1:5038"_s, u"http://127.0.0.1:5045"_s, QString()};
  const auto request =
      serviceRequest(serviceBaseUrl(urls, Service::Sped), sped_api::kExportTxt,
                     spedModulePath(u"icms-ipi"_s), spedRootQuery(u"12.345.678/0001-90"_s));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->url.toString(),
            u"http://127.0.0.1:5045/api/sped/modules/icms-ipi/export/txt?cnpjRoot=12345678"_s);
  EXPECT_EQ(request->method, "GET");
  // 1 shifted left by 30 is 1,073,741,824 bytes, or 1 GiB; the cast keeps the shift in 64 bits.
  EXPECT_EQ(request->maxReplyBytes, qint64(1) << 30);
  EXPECT_GT(request->maxReplyBytes, kDefaultMaxReplyBytes);
  EXPECT_FALSE(request->body);
  EXPECT_TRUE(request->headers.isEmpty());
}
