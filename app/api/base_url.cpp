/*
 * Two thin wrappers hand their own port to resolveBaseUrl, which either returns the configured
 * text or builds an address from the scheme and host of the program's base address. Both branches
 * end in withoutTrailingSlash.
 */
#include "app/api/base_url.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMonitorApiFallbackPort = 5038;
constexpr int kSpedApiFallbackPort = 5045;

}  // namespace

QString withoutTrailingSlash(const QString& text) {
  return text.endsWith(u'/') ? text.chopped(1) : text;
}

QString resolveBaseUrl(const QString& configured, const QUrl& ownBaseAddress, int fallbackPort) {
  const QString trimmed = configured.trimmed();
  if (!trimmed.isEmpty()) return withoutTrailingSlash(trimmed);

  // A file URL without a host, as for a local current directory, is neither https nor names a
  // host, so an empty setting gives http, localhost and the fallback port (5038 for the monitor).
  const QString scheme = ownBaseAddress.scheme() == u"https" ? u"https"_s : u"http"_s;
  QString host = ownBaseAddress.host().trimmed();
  if (host.isEmpty()) host = u"localhost"_s;
  QUrl url;
  url.setScheme(scheme);
  url.setHost(host);
  url.setPort(fallbackPort);
  return withoutTrailingSlash(url.toString(QUrl::FullyEncoded));
}

QString resolveMonitorApiBaseUrl(const QString& configured, const QUrl& ownBaseAddress) {
  return resolveBaseUrl(configured, ownBaseAddress, kMonitorApiFallbackPort);
}

QString resolveSpedApiBaseUrl(const QString& configured, const QUrl& ownBaseAddress) {
  return resolveBaseUrl(configured, ownBaseAddress, kSpedApiFallbackPort);
}

QUrl desktopBaseAddress() {
  return QUrl::fromLocalFile(QDir::currentPath() + u'/');
}
