#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>

#include "app/api/service_call.h"
#include "app/api/service_urls.h"
#include "app/api/sped_api_config.h"
#include "app/features/sped/model/sped_requests.h"

using namespace Qt::StringLiterals;

namespace {

const ServiceUrls kUrls{u"http://127.0.0.1:5038"_s, u"http://127.0.0.1:5045"_s, QString()};

// The placeholders of a path template, without braces.
std::set<std::string> placeholders(QStringView path) {
  std::set<std::string> names;
  static const QRegularExpression placeholder(u"\\{([^{}/]+)\\}"_s);
  for (const QRegularExpressionMatch& match : placeholder.globalMatch(path))
    names.insert(match.captured(1).toStdString());
  return names;
}

// The path arguments the SPED screens pass with each endpoint, from the client's builders.
struct Use {
  const Endpoint& endpoint;
  PathArgs args;
};

std::vector<Use> uses() {
  using namespace sped_api;
  const PathArgs module = spedModulePath(u"icms-ipi"_s);
  return {{kCompanyRoots, {}},
          {kModuleBlocks, module},
          {kLatestConsolidation, module},
          {kDailyConsolidation, module},
          {kExportTxt, module},
          {kHealth, {}},
          {kRecordPage, spedBlockPath(u"icms-ipi"_s, u"C"_s)},
          {kFieldEdit, module},
          {kFieldRollback, module}};
}

}  // namespace

// Each entry of the SPED table is one request of the service: listed once, no two alike, under
// the service's paths, with a time-out of its own kind and the common reply bound unless it is
// the export.
TEST(SpedApiConfig, EachEndpointIsOneRequestOfTheService) {
  const std::set<const Endpoint*> listed(std::begin(sped_api::kAll), std::end(sped_api::kAll));
  EXPECT_EQ(listed.size(), std::size(sped_api::kAll));
  std::set<std::pair<QByteArray, QString>> requests;
  for (const Endpoint* endpoint : sped_api::kAll) {
    const std::string name = endpoint->path.toString().toStdString();
    EXPECT_TRUE(requests.insert({endpoint->method.toByteArray(), endpoint->path.toString()}).second)
        << name << ": another endpoint has its method and path";
    EXPECT_TRUE(endpoint->path.startsWith(u"/api/sped/") || endpoint->path == u"/health") << name;
    EXPECT_TRUE(QList<QByteArrayView>({"GET", "POST", "PUT", "DELETE"}).contains(endpoint->method))
        << name;
    EXPECT_EQ(Durations::kindOf(endpoint->timeout), Durations::Kind::Timeout) << name;
    EXPECT_EQ(endpoint->deadline, Deadline::Total) << name;
    if (endpoint == &sped_api::kExportTxt)
      EXPECT_GT(endpoint->maxReplyBytes, kDefaultMaxReplyBytes);
    else
      EXPECT_EQ(endpoint->maxReplyBytes, kDefaultMaxReplyBytes) << name;
  }
}

// The arguments the client's builders give an endpoint fill exactly its placeholders, and every
// entry of the table is one the screens send.
TEST(SpedApiConfig, TheBuildersArgumentsFillEachPathsPlaceholders) {
  std::set<const Endpoint*> used;
  for (const Use& use : uses()) {
    const std::string name = use.endpoint.path.toString().toStdString();
    used.insert(&use.endpoint);
    std::set<std::string> given;
    for (const PathArg& arg : use.args) given.insert(arg.name.toStdString());
    EXPECT_EQ(given, placeholders(use.endpoint.path)) << name;
    const Result<HttpRequest> request =
        serviceRequest(serviceBaseUrl(kUrls, Service::Sped), use.endpoint, use.args);
    ASSERT_TRUE(request) << name;
    const QString built = request->url.path();
    EXPECT_FALSE(built.contains(u'{') || built.contains(u'}')) << name;
    for (const PathArg& arg : use.args) EXPECT_TRUE(built.contains(arg.value)) << name;
    EXPECT_EQ(request->method, use.endpoint.method.toByteArray()) << name;
    EXPECT_TRUE(request->url.toString().startsWith(kUrls.sped)) << name;
  }
  for (const Endpoint* endpoint : sped_api::kAll)
    EXPECT_TRUE(used.count(endpoint)) << endpoint->path.toString().toStdString() << " unused";
  EXPECT_EQ(used.size(), std::size(sped_api::kAll));
}

// The export alone takes replies past the common bound: a large company's TXT file.
TEST(SpedApiConfig, TheExportRequestCarriesItsOwnReplyBound) {
  const auto request =
      serviceRequest(serviceBaseUrl(kUrls, Service::Sped), sped_api::kExportTxt,
                     spedModulePath(u"icms-ipi"_s), spedRootQuery(u"12.345.678/0001-90"_s));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->url.toString(),
            u"http://127.0.0.1:5045/api/sped/modules/icms-ipi/export/txt?cnpjRoot=12345678"_s);
  EXPECT_EQ(request->method, "GET");
  EXPECT_EQ(request->maxReplyBytes, qint64(1) << 30);
  EXPECT_GT(request->maxReplyBytes, kDefaultMaxReplyBytes);
  EXPECT_FALSE(request->body);
  EXPECT_TRUE(request->headers.isEmpty());
}
