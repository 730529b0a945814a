#include "app/features/events/model/events_model.h"

#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/features/common/copy_text.h"
#include "app/features/events/model/events_requests.h"
#include "app/features/events/model/return_check_texts.h"
#include "app/helpers/json_read.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/ui_port.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

EventsModel::EventsModel(AppContext& context, const BranchDirectory& branches,
                         StartBrivexActivity startBrivexActivity,
                         FinishBrivexActivity finishBrivexActivity, QObject* parent)
    : ScreenModel(parent),
      m_context(context),
      m_branches(branches),
      m_startBrivexActivity(std::move(startBrivexActivity)),
      m_finishBrivexActivity(std::move(finishBrivexActivity)),
      m_selectedBranchId(u"all"_s) {}

void EventsModel::start() {
  loadEventsData();
}

void EventsModel::showCommunicationError() {
  m_context.ui.toast(ToastKind::Error, communicationFailedText());
}

QCoro::Task<bool> EventsModel::loadCommunications() {
  const auto guard = lifeGuard();
  const quint64 request = ++m_communicationsRequest;
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kCommunications, {},
                           communicationsQuery(m_selectedBranchId));
  if (!guard || request != m_communicationsRequest) co_return true;
  Result<std::optional<QList<CommunicationEvent>>> list =
      readListReply<CommunicationEvent>(response, ListReplyPolicy::failUnreadable());
  if (!list) co_return false;
  if (*list) {
    m_communications = std::move(*list.value());
    ++m_communicationsVersion;
    notify();
  }
  co_return true;
}

QCoro::Task<bool> EventsModel::loadAuditLogs() {
  const auto guard = lifeGuard();
  const quint64 request = ++m_auditRequest;
  const Result<HttpResponse> response = co_await callService(
      m_context, Service::Monitor, monitor_api::kAuditLogs, {}, auditLogsQuery(m_selectedBranchId));
  if (!guard || request != m_auditRequest) co_return true;
  Result<std::optional<QList<AuditLogEntry>>> list =
      readListReply<AuditLogEntry>(response, ListReplyPolicy::failUnreadable());
  if (!list) co_return false;
  if (*list) {
    m_auditEntries = std::move(*list.value());
    ++m_auditVersion;
    notify();
  }
  co_return true;
}

QCoro::Task<> EventsModel::loadEventsData() {
  const auto guard = lifeGuard();
  const quint64 load = ++m_loadRequest;
  m_loading = true;
  notify();
  // Both are on their way before either is awaited.
  QCoro::Task<bool> communications = loadCommunications();
  QCoro::Task<bool> audit = loadAuditLogs();
  const bool communicationsRead = co_await std::move(communications);
  const bool auditRead = co_await std::move(audit);
  if (!guard) co_return;
  if (!communicationsRead || !auditRead) showCommunicationError();
  if (load != m_loadRequest) co_return;
  m_loading = false;
  notify();
}

void EventsModel::selectBranch(QString branchId) {
  m_selectedBranchId = std::move(branchId);
  notify();
  loadEventsData();
}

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
