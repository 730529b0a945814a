#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "app/helpers/result.h"
#include "app/services/app_update_info.h"

class HttpClient;
struct ServiceUrls;

// What the self-update works with: the manifest's address (empty: no check), the running app's
// version, the runtime its packages are built for and the folder downloads go under.
struct AppUpdateSettings {
  QString manifestUrl;
  QString runningVersion;
  QString runtime;
  QString downloadRoot;

  // The build's version and platform, the per-user temporary folder and the given address.
  static AppUpdateSettings forThisApp(const ServiceUrls& urls);
};

// Receives the one digest of a download; asking before it came is a fault of the caller.
class DigestSink {
 public:
  void add(QString digest) { m_digest = std::move(digest); }
  Result<QString> digest() const;

 private:
  std::optional<QString> m_digest;
};

// Finds a newer package of this app on the update server and fetches it verified. Each request
// runs on the HTTP layer's long lane, so it gets connections of its own.
class AppUpdateService {
 public:
  AppUpdateService(HttpClient& client, AppUpdateSettings settings);

  // The newest package for this platform ("any" counting after the platform's own) when it is
  // newer than the running app; none when there is none, or the manifest or its status says
  // nothing usable. Fails on a time-out, a transport failure, a body that is no JSON or an
  // address, the manifest's or the package's, that is not HTTPS.
  QCoro::Task<Result<std::optional<AppUpdateInfo>>> checkForUpdate();

  // The package streamed into a fresh download folder of its version and checked against the
  // manifest's digest; a package that does not match is deleted. Gives the package's path.
  QCoro::Task<Result<QString>> downloadAndVerify(AppUpdateInfo info);

  // The version's own folder under the download root.
  QString downloadFolder(const QString& version) const;

  // Fails with "URL insegura recusada: " and the address unless its scheme is https.
  static Result<void> ensureHttps(const QString& address);

 private:
  HttpClient& m_client;
  AppUpdateSettings m_settings;
};

// The version with every character but A-Z, a-z, 0-9, ".", "+", "_" and "-" replaced by "_", as
// the download folder and the package are named.
QString sanitizedVersion(const QString& version);
// "TolvaraApp-" and the sanitised version, ".zip".
QString packageFileName(const QString& version);
