/*
 * Builds a request from an endpoint's table entry and sends it through the HTTP client.
 * `serviceRequest` only builds; the `callService` that takes a context picks the base URL and
 * hands on to the other one, which builds and then sends.
 */
#include "app/api/service_call.h"

#include "app/api/http_client.h"
#include "app/api/service_urls.h"
#include "app/helpers/json_read.h"
#include "app/platform/app_context.h"

const QString& serviceBaseUrl(const ServiceUrls& urls, Service service) {
  // The reference points into `urls`, which must outlive its use.
  return service == Service::Sped ? urls.sped : urls.monitor;
}

Result<HttpRequest> serviceRequest(const QString& base, const Endpoint& endpoint,
                                   const PathArgs& args, const Query& query, RequestBody body) {
  auto url = buildUrl(base, endpoint.path, args, endpoint.encoding, query);
  if (!url) return url.failure();
  HttpRequest request;
  request.method = endpoint.method.toByteArray();
  request.url = *url;
  request.timeout = endpoint.timeout;
  request.deadline = endpoint.deadline;
  request.lane = endpoint.lane;
  request.maxReplyBytes = endpoint.maxReplyBytes;
  if (const auto* json = std::get_if<nlohmann::ordered_json>(&body)) {
    request.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    request.body = json_read::encode(*json);
  } else if (auto* form = std::get_if<MultipartBody>(&body)) {
    request.multipart = std::move(*form);
  }
  return request;
}

// The arguments are taken by value because the coroutine may still run after its caller's
// temporaries are gone. `http` is a reference, so the client must outlive the task.
QCoro::Task<Result<HttpResponse>> callService(HttpClient& http, QString base, Endpoint endpoint,
                                              PathArgs args, Query query, RequestBody body) {
  Result<HttpRequest> request = serviceRequest(base, endpoint, args, query, std::move(body));
  if (!request) co_return request.failure();
  co_return co_await http.send(std::move(request).value());
}

QCoro::Task<Result<HttpResponse>> callService(AppContext& context, Service service,
                                              Endpoint endpoint, PathArgs args, Query query,
                                              RequestBody body) {
  // Not a coroutine itself: the base URL is copied into the inner task before this returns.
  return callService(context.http, serviceBaseUrl(context.urls, service), endpoint, std::move(args),
                     std::move(query), std::move(body));
}
