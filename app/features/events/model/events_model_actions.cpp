#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/features/common/copy_text.h"
#include "app/features/events/model/events_model.h"
#include "app/features/events/model/events_requests.h"
#include "app/features/events/model/return_check_texts.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/ui_port.h"

// The operator's actions: a row's detail copied, the communications cleared and the Brivex
// returns checked. Each sets its own flag while it runs; once the screen is left it drops what
// it got.

using namespace Qt::StringLiterals;

QCoro::Task<> EventsModel::copy(QString text) {
  co_await copyShownText(m_context, std::move(text));
}

QCoro::Task<> EventsModel::clearCommunications() {
  const auto guard = lifeGuard();
  m_clearing = true;
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kCommunicationsClear, {},
                           branchOnlyQuery(m_selectedBranchId));
  if (!guard) co_return;
  if (!response) {
    showCommunicationError();
  } else if (response->status >= 400) {
    const QString body = QString::fromUtf8(response->body);
    m_context.ui.toast(ToastKind::Error, body.isEmpty() ? communicationFailedText() : body);
  } else {
    m_communications.clear();
    ++m_communicationsVersion;
    notify();
    const bool reloaded = co_await loadCommunications();
    if (!guard) co_return;
    if (reloaded)
      m_context.ui.toast(ToastKind::Success, u"Eventos limpos da base."_s);
    else
      showCommunicationError();
  }
  m_clearing = false;
  notify();
}

QCoro::Task<> EventsModel::checkBrivexReturns() {
  const auto guard = lifeGuard();
  m_checkingReturns = true;
  notify();
  m_startBrivexActivity(u"Buscando respostas"_s,
                        u"Consultando a Brivex e aplicando retornos no Trelmo."_s, u"brivex"_s,
                        m_context.clock.now());
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kReturnsCheckNow, {},
                           branchOnlyQuery(m_selectedBranchId));
  // Once the screen is left the progress poll ends the activity, when the backend says so.
  if (!guard) co_return;

  const ReturnCheckOutcome outcome = returnCheckOutcome(response);
  m_finishBrivexActivity(outcome.title, outcome.message);
  if (outcome.ran) {
    co_await loadEventsData();
    if (!guard) co_return;
  }
  m_checkingReturns = false;
  notify();
}
