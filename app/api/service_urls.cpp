/*
 * Fills the base URLs from the build's values; both services fall back on one own address, while
 * the update URL is only trimmed.
 */
#include "app/api/service_urls.h"

#include "app/api/base_url.h"
#include "app/build_config.h"

ServiceUrls ServiceUrls::fromBuild() {
  const QUrl own = desktopBaseAddress();
  return {resolveMonitorApiBaseUrl(QString::fromUtf8(TOLVARA_MONITOR_API_BASE_URL), own),
          resolveSpedApiBaseUrl(QString::fromUtf8(TOLVARA_SPED_API_BASE_URL), own),
          QString::fromUtf8(TOLVARA_UPDATE_MANIFEST_URL).trimmed()};
}
