#include "app/api/monitor_api_config.h"

#include "app/helpers/json_read.h"

const QString& monitorApiBaseUrl() {
  static const QString url = ServiceUrls::fromBuild().monitor;
  return url;
}

Result<HttpRequest> endpointRequest(const QString& base, const Endpoint& endpoint,
                                    const PathArgs& args, const Query& query) {
  auto url = buildUrl(base, endpoint.path, args, endpoint.encoding, query);
  if (!url) return url.failure();
  HttpRequest request;
  request.method = endpoint.method.toByteArray();
  request.url = *url;
  request.timeout = endpoint.timeout;
  request.deadline = endpoint.deadline;
  request.lane = endpoint.lane;
  return request;
}

Result<HttpRequest> monitorRequest(const ServiceUrls& urls, const Endpoint& endpoint,
                                   const PathArgs& args, const Query& query) {
  return endpointRequest(urls.monitor, endpoint, args, query);
}

HttpRequest withJsonBody(HttpRequest request, const nlohmann::ordered_json& body) {
  request.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
  request.body = json_read::encode(body);
  return request;
}

HttpRequest withMultipartBody(HttpRequest request, MultipartBody body) {
  request.multipart = std::move(body);
  return request;
}
