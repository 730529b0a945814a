/*
 * Sends the operator's approvals and price searches to the monitor service and carries the outcome
 * back into the model. Each action sets its busy mark before its first wait, so a repeated press
 * finds the mark and returns, and clears it as its last step. Between the two it calls the
 * service, reloads the list through loadItems when the service accepts, and shows a toast. After
 * each wait the life guard decides whether the model may still be touched; an action that stops
 * there shows nothing and changes no more state.
 */
#include "app/api/failure_texts/failure_text.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/features/pricing/model/pricing_model.h"
#include "app/features/pricing/model/pricing_requests.h"
#include "app/platform/app_context.h"
#include "app/platform/ui_port.h"

// The operator's actions on the prices: approval one by one and in bulk, and "Buscar agora".
// Each leaves the list, the ticks and the countdown as they were when it fails.

using namespace Qt::StringLiterals;

QCoro::Task<> PricingModel::approve(PricingPriceReturn price) {
  const auto guard = lifeGuard();
  const qint64 id = price.id;
  // The bulk approval puts its ids in the same set, so a price it is working on is turned away
  // here too.
  if (m_approvingIds.contains(id)) co_return;
  m_approvingIds.insert(id);
  notify();
  // Named first: g++ 12 mishandles a braced temporary handed to a coroutine inside a wait.
  PathArgs args;
  args.append({u"id"_s, QString::number(id)});
  const Result<HttpResponse> response = co_await callService(
      m_context, Service::Monitor, monitor_api::kApprovePriceReturn, std::move(args));
  if (!guard) co_return;
  // A reply that arrived can still carry a refusing status. Folding it into the same Result as a
  // failed call lets one branch report both.
  const Result<HttpResponse> accepted = response ? statusOrRaise(*response) : response;
  if (accepted) {
    co_await loadItems();
    if (!guard) co_return;
    // Said even when the reload failed: the price itself was approved.
    m_context.ui.toast(ToastKind::Success, u"Preco aprovado e aplicado na filial."_s);
  } else {
    m_context.ui.toast(ToastKind::Error, failureTextAfter(u"Nao foi possivel aprovar o preco: "_s,
                                                          accepted.failure()));
  }
  // Removed after the reload has ended, so the row stays busy until the list has had its chance to
  // show the new status.
  m_approvingIds.remove(id);
  notify();
}

QCoro::Task<> PricingModel::approveSelected() {
  const auto guard = lifeGuard();
  QList<qint64> ids;
  // A tick can outlive the status it was set under, so ticked ids that no longer await review are
  // left out here.
  for (const PricingPriceReturn& price : std::as_const(m_items))
    if (price.awaitingReview() && m_selectedIds.contains(price.id)) ids.append(price.id);
  if (ids.isEmpty() || m_approvingSelected) co_return;
  m_approvingSelected = true;
  for (const qint64 id : std::as_const(ids)) m_approvingIds.insert(id);
  notify();
  nlohmann::ordered_json body = approvePricesBody(ids);
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kApprovePriceReturns,
                           PathArgs(), Query(), std::move(body));
  if (!guard) co_return;
  const Result<BulkApproval> outcome = readBulkApproval(response, ids.size());
  if (outcome) {
    co_await loadItems();
    if (!guard) co_return;
    // The ticks go even on a partial outcome: with 2 approved and 1 failed the toast is an error,
    // yet nothing stays ticked.
    m_selectedIds.clear();
    if (outcome->failed != 0)
      m_context.ui.toast(ToastKind::Error,
                         QString::number(outcome->approved) + u" aprovado(s), "_s +
                             QString::number(outcome->failed) + u" com pendencia."_s);
    else
      m_context.ui.toast(ToastKind::Success,
                         QString::number(outcome->approved) + u" preco(s) aprovado(s)."_s);
  } else {
    m_context.ui.toast(
        ToastKind::Error,
        failureTextAfter(u"Nao foi possivel aprovar os selecionados: "_s, outcome.failure()));
  }
  m_approvingSelected = false;
  // Takes out this batch alone, so a single approval running for another price keeps its mark.
  for (const qint64 id : std::as_const(ids)) m_approvingIds.remove(id);
  notify();
}

QCoro::Task<> PricingModel::searchNow() {
  const auto guard = lifeGuard();
  if (m_searching) co_return;
  m_searching = true;
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kPriceReturnsCheckNow);
  if (!guard) co_return;
  std::optional<Failure> failure;
  if (const Result<HttpResponse> accepted = response ? statusOrRaise(*response) : response;
      !accepted) {
    failure = accepted.failure();
  } else {
    // Without its own toast, since the load's failure is told below as the search's failure and
    // would otherwise appear twice.
    const bool loaded = co_await loadItems(false);
    if (!guard) co_return;
    if (!loaded)
      failure = Failure::exception(
          m_loadError.value_or(u"busca concluida, mas a grade de precos nao carregou."_s));
  }
  if (failure) {
    m_context.ui.toast(ToastKind::Error,
                       failureTextAfter(u"Nao foi possivel buscar os precos: "_s, *failure));
  } else {
    resetCountdown();
    m_context.ui.toast(ToastKind::Success, u"Busca de precos concluida."_s);
  }
  m_searching = false;
  notify();
}
