/*
 * Resolves the monitor's base URL once and hands out that copy.
 */
#include "app/api/monitor_api_config.h"

#include "app/api/service_urls.h"

const QString& monitorApiBaseUrl() {
  static const QString url = ServiceUrls::fromBuild().monitor;
  return url;
}
