/*
 * Looks for a newer package in a JSON manifest, then downloads it and returns its path once the
 * SHA-256 matches. checkForUpdate filters and sorts the manifest's components, judges the first
 * and hands back an AppUpdateInfo, which downloadAndVerify takes as its input. Having nothing to
 * offer is an empty optional, whereas a failed request, unparseable JSON or a non-HTTPS address is
 * a Failure. The service remembers nothing between the two calls, so the info must carry all the
 * download needs.
 */
#include "app/services/app_update_service.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "app/api/http_client.h"
#include "app/api/reply_status.h"
#include "app/api/service_call.h"
#include "app/api/service_urls.h"
#include "app/api/update_api_config.h"
#include "app/build_config.h"
#include "app/helpers/json_read.h"
#include "app/services/version_compare.h"

using namespace Qt::StringLiterals;
using json_read::Json;

namespace {

// Linux never takes a Windows package, nor Windows a Linux one; "any" fits both.
#ifdef Q_OS_WIN
constexpr QStringView kOwnRuntime = u"win-x64";
#else
// Must stay in lower case: candidatesOf lower-cases the manifest's runtime and then compares
// exactly.
constexpr QStringView kOwnRuntime = u"linux-x64";
#endif

// A copy of one manifest component, with its runtime match worked out once for the sort.
struct Candidate {
  bool ownRuntime;
  Json component;
};

// The components of this product for this platform, the platform's own first and, within each
// kind, the newest first.
std::vector<Candidate> candidatesOf(const Json& components, const QString& runtime) {
  std::vector<Candidate> candidates;
  for (const Json& component : components) {
    if (!component.is_object()) continue;
    // compare gives 0 for equal texts, so any other result means another product.
    if (json_read::textField(component, "product").compare(u"TolvaraApp"_s, Qt::CaseInsensitive))
      continue;
    const QString kind = json_read::textField(component, "runtime").toLower();
    if (kind != runtime && kind != u"any") continue;
    candidates.push_back({kind == runtime, component});
  }
  // The runtime decides first and the version only within a kind: own 1.0.3, any 2.0.0 and own
  // 1.1.0 come out as own 1.1.0, own 1.0.3, any 2.0.0. Being stable, the sort leaves equal
  // versions in the manifest's order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) {
                     if (a.ownRuntime != b.ownRuntime) return a.ownRuntime;
                     return compareVersions(json_read::textField(a.component, "version"),
                                            json_read::textField(b.component, "version")) > 0;
                   });
  return candidates;
}

}  // namespace

AppUpdateSettings AppUpdateSettings::forThisApp(const ServiceUrls& urls) {
  return {urls.update, QStringLiteral(TOLVARA_VERSION), kOwnRuntime.toString(), QDir::tempPath()};
}

Result<QString> DigestSink::digest() const {
  if (!m_digest) return Failure::badState(u"Hash nao foi calculado."_s);
  return *m_digest;
}

AppUpdateService::AppUpdateService(HttpClient& client, AppUpdateSettings settings)
    : m_client(client), m_settings(std::move(settings)) {}

Result<void> AppUpdateService::ensureHttps(const QString& address) {
  if (QUrl(address).scheme() == u"https") return {};
  return Failure::exception(u"URL insegura recusada: "_s + address);
}

QCoro::Task<Result<std::optional<AppUpdateInfo>>> AppUpdateService::checkForUpdate() {
  using Found = std::optional<AppUpdateInfo>;
  const QString manifestUrl = m_settings.manifestUrl.trimmed();
  // Has to come before ensureHttps, which would turn the "no check" setting into a failure.
  if (manifestUrl.isEmpty()) co_return Found();
  if (Result<void> secure = ensureHttps(manifestUrl); !secure) co_return secure.failure();

  const Result<HttpResponse> response =
      co_await callService(m_client, manifestUrl, update_api::kManifest);
  if (!response) co_return response.failure();
  if (!isSuccessStatus(response->status)) co_return Found();
  const Result<Json> manifest = json_read::decode(response->body);
  if (!manifest) co_return manifest.failure();
  const Json& components = json_read::member(*manifest, "components");
  if (!components.is_array()) co_return Found();

  // Only the first candidate counts: a broken newest package is not made up for by an older one.
  const std::vector<Candidate> candidates = candidatesOf(components, m_settings.runtime);
  if (candidates.empty()) co_return Found();
  const Json& newest = candidates.front().component;
  const QString version = json_read::textField(newest, "version").trimmed();
  const QString url = json_read::textField(newest, "url").trimmed();
  const QString sha256 = json_read::textField(newest, "sha256").trimmed();
  // An equal version is not newer, so an app at 1.0.1+2 is not offered 1.0.1+2 again.
  if (version.isEmpty() || url.isEmpty() || sha256.size() != 64 ||
      compareVersions(version, m_settings.runningVersion) <= 0)
    co_return Found();

  // A bare file name takes the manifest's folder, while an absolute address replaces the
  // manifest's entirely and may bring another scheme. The HTTPS test therefore has to look at the
  // resolved address; a relative one has no scheme to test.
  const QString package = QUrl(manifestUrl).resolved(QUrl(url)).toString();
  if (Result<void> secure = ensureHttps(package); !secure) co_return secure.failure();
  co_return Found(AppUpdateInfo(version, package, sha256));
}

// For version "1.2.3 beta" this is TolvaraUpdate/1.2.3_beta under the root.
QString AppUpdateService::downloadFolder(const QString& version) const {
  return QDir(QDir(m_settings.downloadRoot).filePath(u"TolvaraUpdate"_s))
      .filePath(sanitizedVersion(version));
}

QCoro::Task<Result<QString>> AppUpdateService::downloadAndVerify(AppUpdateInfo info) {
  // Whatever an earlier download of this version left goes first.
  const QString folder = downloadFolder(info.version);
  QDir dir(folder);
  if ((dir.exists() && !dir.removeRecursively()) || !QDir().mkpath(folder))
    co_return Failure::exception(u"Nao foi possivel preparar a pasta "_s + folder + u'.');

  const QString package = dir.filePath(packageFileName(info.version));
  // StrictMode makes a malformed address an invalid QUrl instead of having Qt repair it.
  const Result<DownloadResult> download =
      co_await m_client.download(QUrl(info.uri, QUrl::StrictMode), package);
  if (!download) co_return download.failure();
  if (!isSuccessStatus(download->status))
    co_return Failure::exception(u"Download retornou HTTP "_s + QString::number(download->status) +
                                 u'.');

  DigestSink sink;
  // An empty digest is left out, so that digest() fails with its own message rather than the
  // comparison reporting a mismatch against nothing.
  if (!download->sha256.isEmpty()) sink.add(download->sha256);
  const Result<QString> digest = sink.digest();
  if (!digest) co_return digest.failure();
  // Both sides are upper-cased because the manifest may write its hexadecimal digits in either
  // case.
  const QString actual = digest->toUpper();
  if (actual != info.sha256.toUpper()) {
    // Deleted before the failure is returned; the call fails whether or not the removal works.
    QFile::remove(package);
    co_return Failure::exception(u"SHA256 invalido: esperado "_s + info.sha256 + u", obtido "_s +
                                 actual + u'.');
  }
  co_return package;
}

QString sanitizedVersion(const QString& version) {
  // The hyphen stands last in the class, so it means itself and not a range. Being static, the
  // pattern is built on the first call only.
  static const QRegularExpression outside(u"[^A-Za-z0-9.+_-]"_s);
  return QString(version).replace(outside, u"_"_s);
}

QString packageFileName(const QString& version) {
  return u"TolvaraApp-"_s + sanitizedVersion(version) + u".zip"_s;
}
