/*
 * Keeps one resolved URL in a function static, so the returned reference stays valid.
 */
#include "app/api/sped_api_config.h"

#include "app/api/service_urls.h"

const QString& spedApiBaseUrl() {
  static const QString url = ServiceUrls::fromBuild().sped;
  return url;
}
