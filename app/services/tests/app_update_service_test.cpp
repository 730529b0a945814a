/*
 * Runs AppUpdateService against a fake HTTPS server and a temporary download root, covering first
 * the manifest check and then the download. The fixture builds a new service for each call and
 * blocks until its coroutine ends, so the tests read as plain sequential code. Manifests start
 * from a valid component, and a helper alters single keys, which leaves the altered key as the
 * reason for a refusal. The tests keep two outcomes strictly apart: a successful check with no
 * offer, and a Failure.
 */
#include <gtest/gtest.h>
#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "app/api/failure_texts/failure_text.h"
#include "app/api/http_client.h"
#include "app/services/app_update_service.h"
#include "tests/support/app/fake_update_server.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

constexpr char kManifestPath[] = "/delmoraengine/v2/manifest.json";

// toHex gives lower-case digits; a test that needs upper case converts the result.
QString sha256Of(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Used only in manifests whose package is not downloaded, so it needs the right length but no
// matching file.
const QString kDigest = sha256Of("any package");

// The default address is not contacted: checkForUpdate resolves it and tests its scheme, nothing
// more.
Json component(const std::string& runtime, const std::string& version,
               const std::string& url = "https://127.0.0.1:1/p.zip") {
  return {
      {"product", "TolvaraApp"},         {"runtime", runtime}, {"version", version}, {"url", url},
      {"sha256", kDigest.toStdString()}, {"sizeBytes", 10},    {"notes", "-"}};
}

// Works on its own copy, so the component passed in stays as it was. A nullptr value stores a JSON
// null under the key rather than removing it.
Json with(Json object, const std::string& key, Json value) {
  object[key] = std::move(value);
  return object;
}

Json manifestOf(Json components) {
  return {{"schema", 2}, {"components", std::move(components)}};
}

class AppUpdateServiceTest : public ::testing::Test {
 protected:
  // Version and runtime are fixed here instead of taken from forThisApp, so the expected offers do
  // not depend on the build or the platform running the tests.
  AppUpdateSettings settings(QString manifestUrl) const {
    return {std::move(manifestUrl), u"1.0.1+2"_s, u"linux-x64"_s, root.path()};
  }
  QString manifestUrl() const { return server.baseUrl() + QString::fromLatin1(kManifestPath); }

  // The coroutine uses the service's members while it runs, so the service must outlive it;
  // waitFor returns only once the coroutine has finished.
  Result<std::optional<AppUpdateInfo>> check(const QString& url) {
    AppUpdateService service(http, settings(url));
    return QCoro::waitFor(service.checkForUpdate());
  }
  // Each manifest at a path of its own: the server keeps the first answer given for a path.
  Result<std::optional<AppUpdateInfo>> checkManifest(const Json& manifest) {
    return checkBody(QByteArray::fromStdString(manifest.dump()));
  }
  // The counter is raised before use, so the first manifest of a test is served under
  // /delmoraengine/v2/1/.
  Result<std::optional<AppUpdateInfo>> checkBody(const QByteArray& body) {
    const std::string path =
        "/delmoraengine/v2/" + std::to_string(++m_manifests) + "/manifest.json";
    server.serve(path, body, "application/json");
    return check(server.baseUrl() + QString::fromStdString(path));
  }
  // The manifest address only fills the settings; the download goes by info alone.
  Result<QString> download(const AppUpdateInfo& info) {
    AppUpdateService service(http, settings(manifestUrl()));
    return QCoro::waitFor(service.downloadAndVerify(info));
  }
  QString folderOf(const QString& version) {
    return AppUpdateService(http, settings(manifestUrl())).downloadFolder(version);
  }

  // Members are built in the order declared: http takes the server's authority and the durations,
  // so both must stand before it.
  FakeUpdateServer server;
  Durations durations = Durations::forTests();
  HttpClient http{durations, TlsTrust{server.authority()}};
  // Removes itself with the fixture, downloaded packages included.
  QTemporaryDir root;

 private:
  int m_manifests = 0;
};

}  // namespace

// Which package a manifest offers a Linux app at 1.0.1+2: the newest of its own runtime, else
// the newest for any, and nothing when that one is unusable.
TEST_F(AppUpdateServiceTest, ManifestOffersTheFirstCandidateOnly) {
  // Placed behind a broken 2.0.0 below, where it would be offered if the service moved on to the
  // next candidate.
  const Json valid = component("linux-x64", "1.0.3");
  // Versions are judged against the running 1.0.1+2: 1.0.1+3 is newer, while 1.0.1 and 1.0.1-rc
  // are not. Where own and any packages compete, the runtime outweighs the version, so 1.0.3 is
  // offered ahead of any 2.0.0. A null digest, one of 63 digits and a url of two blanks each rule
  // out their component.
  const struct {
    const char* name;
    Json components;
    std::optional<QString> offered;
  } cases[] = {
      {"own runtime before a newer any",
       {component("linux-x64", "1.0.3"), component("any", "2.0.0")},
       u"1.0.3"_s},
      {"own runtime not newer: no fall-back to any",
       {component("linux-x64", "1.0.1+2"), component("any", "2.0.0")},
       std::nullopt},
      {"a Windows package is never taken", {component("win-x64", "3.0.0")}, std::nullopt},
      {"any after a Windows package",
       {component("win-x64", "3.0.0"), component("any", "1.0.5")},
       u"1.0.5"_s},
      {"newest of its kind first",
       {component("linux-x64", "1.0.4"), component("linux-x64", "1.2.0"),
        component("linux-x64", "1.1.9")},
       u"1.2.0"_s},
      {"newest without a digest",
       {with(component("linux-x64", "2.0.0"), "sha256", nullptr), valid},
       std::nullopt},
      {"newest with a 63-digit digest",
       {with(component("linux-x64", "2.0.0"), "sha256", kDigest.left(63).toStdString()), valid},
       std::nullopt},
      {"newest without a url",
       {with(component("linux-x64", "2.0.0"), "url", "  "), valid},
       std::nullopt},
      {"build number newer", {component("linux-x64", "1.0.1+3")}, u"1.0.1+3"_s},
      {"no build number is older", {component("linux-x64", "1.0.1")}, std::nullopt},
      {"pre-release of the same numbers", {component("linux-x64", "1.0.1-rc")}, std::nullopt},
      {"product and runtime in any case",
       {with(with(component("LINUX-X64", "1.0.6"), "product", "tolvaraAPP"), "runtime",
             "Linux-X64")},
       u"1.0.6"_s},
      {"another product",
       {with(component("linux-x64", "9.0.0"), "product", "TolvaraEngine")},
       std::nullopt},
      {"elements that are no objects skipped",
       {42, "x", nullptr, component("any", "1.0.7")},
       u"1.0.7"_s},
      {"version trimmed", {component("linux-x64", " 1.0.8 ")}, u"1.0.8"_s},
      {"no candidate", Json::array(), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto found = checkManifest(manifestOf(c.components));
    ASSERT_TRUE(found.ok()) << c.name << ": " << failureText(found.failure()).toStdString();
    // Leaves the round here, as the checks below dereference the offer.
    if (!c.offered) {
      EXPECT_FALSE(found->has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(found->has_value()) << c.name;
    EXPECT_EQ((*found)->version, *c.offered) << c.name;
    EXPECT_EQ((*found)->sha256, kDigest) << c.name;
  }
}

TEST_F(AppUpdateServiceTest, ManifestsThatSayNothingUsableOfferNothing) {
  const struct {
    const char* name;
    QByteArray body;
  } cases[] = {
      {"no components", R"({"schema":2})"},
      {"components not a list", R"({"components":{"product":"TolvaraApp"}})"},
      {"a list, not an object", R"([{"product":"TolvaraApp"}])"},
  };
  // These bodies are valid JSON of the wrong shape, so the check succeeds and offers nothing.
  for (const auto& c : cases) {
    const auto found = checkBody(c.body);
    ASSERT_TRUE(found.ok()) << c.name;
    EXPECT_FALSE(found->has_value()) << c.name;
  }
  // Nothing is served at this path; the error status counts as no offer, not as a failure.
  EXPECT_FALSE(check(server.baseUrl() + u"/missing.json"_s)->has_value());
  // Empty and blank addresses end the check before the HTTPS test, which would otherwise fail
  // them.
  EXPECT_FALSE(check(QString())->has_value());
  EXPECT_FALSE(check(u"   "_s)->has_value());

  // Unlike a wrong shape, a body that does not parse is a failure.
  server.serve("/broken.json", "{not json", "application/json");
  const auto broken = check(server.baseUrl() + u"/broken.json"_s);
  ASSERT_FALSE(broken.ok());
  EXPECT_TRUE(failureText(broken.failure()).startsWith(u"FormatException: "_s));
}

TEST_F(AppUpdateServiceTest, RelativeUrlResolvesAgainstTheManifest) {
  const auto found =
      checkManifest(manifestOf({component("linux-x64", "1.0.3", "TolvaraApp-1.0.3.zip")}));
  ASSERT_TRUE(found.ok() && found->has_value());
  // The 1 is the fixture's manifest counter, which starts afresh because googletest builds a new
  // fixture for each test. Resolving replaces only the last segment, manifest.json, with the
  // package's name.
  EXPECT_EQ((*found)->uri, server.baseUrl() + u"/delmoraengine/v2/1/TolvaraApp-1.0.3.zip"_s);
}

// Plain http is refused for the manifest, for a package address before or after resolving, and
// for a manifest redirected to it.
TEST_F(AppUpdateServiceTest, PlainHttpIsRefusedEverywhere) {
  // Turned down for its scheme before any request is made, so nothing has to listen on that port.
  const auto manifest = check(u"http://127.0.0.1:9/delmoraengine/v2/manifest.json"_s);
  ASSERT_FALSE(manifest.ok());
  EXPECT_EQ(
      failureText(manifest.failure()),
      u"Exception: URL insegura recusada: http://127.0.0.1:9/delmoraengine/v2/manifest.json"_s);

  const auto absolute =
      checkManifest(manifestOf({component("linux-x64", "1.0.3", "http://127.0.0.1:9/p.zip")}));
  ASSERT_FALSE(absolute.ok());
  EXPECT_EQ(failureText(absolute.failure()),
            u"Exception: URL insegura recusada: http://127.0.0.1:9/p.zip"_s);

  // Shows that the rule admits https alone, rather than just excluding http.
  const auto otherScheme =
      checkManifest(manifestOf({component("linux-x64", "1.0.3", "ftp://127.0.0.1/p.zip")}));
  ASSERT_FALSE(otherScheme.ok());

  // The starting address is https and passes ensureHttps, so the refusal has to come from the HTTP
  // client when it meets the redirect. That is why a failure kind is expected here and not the
  // service's own text.
  server.redirect("/moved.json", "http://127.0.0.1:9/manifest.json");
  const auto redirected = check(server.baseUrl() + u"/moved.json"_s);
  ASSERT_FALSE(redirected.ok());
  EXPECT_EQ(redirected.failure().kind, Failure::Kind::Client);
  EXPECT_FALSE(server.requestedPaths().contains("/manifest.json"));
}

TEST_F(AppUpdateServiceTest, DownloadIntoAFreshFolderMatchingALowerCaseDigest) {
  // The space ends the \x04 escape; a hexadecimal digit there would be read as part of it.
  const QByteArray package = "PK\x03\x04 the new app";
  server.serve("/p/TolvaraApp-1.2.3_beta.zip", package);
  // What an earlier download of the version left is gone afterwards.
  const QString folder = folderOf(u"1.2.3 beta"_s);
  ASSERT_EQ(folder, QDir(root.path()).filePath(u"TolvaraUpdate/1.2.3_beta"_s));
  // A nested folder with a file in it makes the clean-up prove that it removes whole trees, not
  // just files at the top.
  ASSERT_TRUE(QDir().mkpath(folder + u"/stage/app"_s));
  // The temporary QFile closes at the end of the statement, leaving an empty file behind.
  QFile(folder + u"/stage/app/old"_s).open(QIODevice::WriteOnly);

  const QString digest = sha256Of(package).toLower();
  const auto path = download(
      AppUpdateInfo(u"1.2.3 beta"_s, server.baseUrl() + u"/p/TolvaraApp-1.2.3_beta.zip"_s, digest));
  ASSERT_TRUE(path.ok()) << failureText(path.failure()).toStdString();
  EXPECT_EQ(*path, QDir(folder).filePath(u"TolvaraApp-1.2.3_beta.zip"_s));
  QFile file(*path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), package);
  // The package is the only entry, so the old stage folder is gone.
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{u"TolvaraApp-1.2.3_beta.zip"_s});
}

TEST_F(AppUpdateServiceTest, DownloadFailuresSayWhy) {
  server.serve("/p/good.zip", "PK the package");
  // Upper case because the message quotes the computed digest that way, while the expected one
  // appears as it was given.
  const QString goodDigest = sha256Of("PK the package").toUpper();
  const QString wrongDigest = sha256Of("something else");

  const auto mismatch =
      download(AppUpdateInfo(u"1.0.9"_s, server.baseUrl() + u"/p/good.zip"_s, wrongDigest));
  ASSERT_FALSE(mismatch.ok());
  EXPECT_EQ(failureText(mismatch.failure()), u"Exception: SHA256 invalido: esperado "_s +
                                                 wrongDigest + u", obtido "_s + goodDigest +
                                                 u"."_s);
  // The rejected package must not stay behind under its final name.
  EXPECT_FALSE(QFile::exists(QDir(folderOf(u"1.0.9"_s)).filePath(u"TolvaraApp-1.0.9.zip"_s)));

  // Reusing version 1.0.9 is fine, as each download first clears that version's folder.
  const auto missing =
      download(AppUpdateInfo(u"1.0.9"_s, server.baseUrl() + u"/p/missing.zip"_s, goodDigest));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(failureText(missing.failure()), u"Exception: Download retornou HTTP 404."_s);

  // The address given is https; only the redirect leads to plain http, and the client refuses it.
  server.redirect("/p/moved.zip", "http://127.0.0.1:9/p/good.zip");
  const auto redirected =
      download(AppUpdateInfo(u"1.0.9"_s, server.baseUrl() + u"/p/moved.zip"_s, goodDigest));
  ASSERT_FALSE(redirected.ok());
  EXPECT_EQ(redirected.failure().kind, Failure::Kind::Client);

  // Set after http was built, and expected to apply to the next download all the same.
  durations.set(Dur::DownloadInactivity, 300ms);
  server.serveStalled("/p/stalled.zip", 1 << 20, 64 * 1024);
  const auto stalled =
      download(AppUpdateInfo(u"1.0.9"_s, server.baseUrl() + u"/p/stalled.zip"_s, goodDigest));
  ASSERT_FALSE(stalled.ok());
  // A download that stalls is a Client failure, whereas a manifest that comes too late is a
  // Timeout.
  EXPECT_EQ(stalled.failure().kind, Failure::Kind::Client);
}

TEST_F(AppUpdateServiceTest, ManifestNotAnsweredInTimeFails) {
  // Shortened before the check so that the held reply outlasts the limit. release() comes last,
  // when the check has already given up.
  durations.set(Dur::TimeoutUpdateManifest, 200ms);
  server.hold("/slow.json", "{}");
  const auto found = check(server.baseUrl() + u"/slow.json"_s);
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.failure().kind, Failure::Kind::Timeout);
  server.release();
}
