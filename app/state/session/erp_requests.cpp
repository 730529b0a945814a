#include "app/state/session/erp_requests.h"

#include "app/api/http_client.h"
#include "app/helpers/failure_text.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"

QCoro::Task<TrelmoBootstrapResult> validateTrelmoConnection(AppContext& context,
                                                            nlohmann::ordered_json login) {
  auto request = monitorRequest(context.urls, monitor_api::kBootstrapValidate);
  if (!request) co_return TrelmoBootstrapResult::failure(formatConnectionError(request.failure()));
  const auto response = co_await context.http.send(withJsonBody(std::move(request).value(), login));
  if (!response)
    co_return TrelmoBootstrapResult::failure(formatConnectionError(response.failure()));
  co_return TrelmoBootstrapResult::fromResponse(*response, context.clock.now());
}

QCoro::Task<Result<TrelmoBootstrapResult>> sendSettingsDocument(
    AppContext& context, Endpoint endpoint, Result<nlohmann::ordered_json> document) {
  if (!document) co_return document.failure();
  auto request = monitorRequest(context.urls, endpoint);
  if (!request) co_return request.failure();
  const auto response =
      co_await context.http.send(withJsonBody(std::move(request).value(), *document));
  if (!response) co_return response.failure();
  co_return TrelmoBootstrapResult::fromResponse(*response, context.clock.now());
}
