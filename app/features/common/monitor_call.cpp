/*
 * Builds the request first and sends it only when that worked; a failure to build it is returned
 * in place of a reply.
 */
#include "app/features/common/monitor_call.h"

#include "app/api/http_client.h"
#include "app/platform/app_context.h"

QCoro::Task<Result<HttpResponse>> callMonitor(AppContext& context, Endpoint endpoint, PathArgs args,
                                              Query query,
                                              std::optional<nlohmann::ordered_json> body) {
  Result<HttpRequest> request = monitorRequest(context.urls, endpoint, args, query);
  if (!request) co_return request.failure();
  // Tests whether a body was given, not what it holds: a JSON null or an empty object is still
  // sent as a body.
  if (body) co_return co_await context.http.send(withJsonBody(std::move(request).value(), *body));
  co_return co_await context.http.send(std::move(request).value());
}
