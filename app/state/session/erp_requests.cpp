/*
 * Sends a login or a settings document to the monitor backend and turns the reply into a bootstrap
 * result, stamped with the clock's time after the wait. The HTTP status is not examined here: any
 * reply that arrives goes to fromResponse. The context is held by reference and must outlive the
 * wait.
 */
#include "app/state/session/erp_requests.h"

#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/api/service_call.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"

QCoro::Task<TrelmoBootstrapResult> validateTrelmoConnection(AppContext& context,
                                                            nlohmann::ordered_json login) {
  const Result<HttpResponse> response =
      co_await callService(context, Service::Monitor, monitor_api::kBootstrapValidate, PathArgs(),
                           Query(), std::move(login));
  // The caller gets a result in either case and has no separate failure to handle.
  if (!response)
    co_return TrelmoBootstrapResult::failure(formatConnectionError(response.failure()));
  co_return TrelmoBootstrapResult::fromResponse(*response, context.clock.now());
}

QCoro::Task<Result<TrelmoBootstrapResult>> sendSettingsDocument(
    AppContext& context, Endpoint endpoint, Result<nlohmann::ordered_json> document) {
  if (!document) co_return document.failure();
  const Result<HttpResponse> response = co_await callService(
      context, Service::Monitor, endpoint, PathArgs(), Query(), std::move(document).value());
  // Here the failure is passed on unformatted, so the caller chooses the wording, as saveSettings
  // does with formatConnectionError.
  if (!response) co_return response.failure();
  co_return TrelmoBootstrapResult::fromResponse(*response, context.clock.now());
}
