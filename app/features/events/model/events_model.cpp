/*
 * Loads the communications and the audit log for the selected branch and tells the view when
 * either changes. Both requests run side by side, and each list is replaced as soon as its own
 * reply has been read. Counters mark the newest request of each kind, so late replies to an
 * earlier selection are dropped, and a life guard stops a coroutine from touching the model after
 * it is gone.
 */
#include "app/features/events/model/events_model.h"

#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/features/events/model/events_requests.h"
#include "app/helpers/json_read.h"
#include "app/platform/app_context.h"
#include "app/platform/ui_port.h"

// Set-up and the loads of both lists; the copy, the clearing and the returns check are in
// events_model_actions.cpp.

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
  // The task is not awaited: a QCoro task starts at once and runs on after its handle is dropped.
  loadEventsData();
}

void EventsModel::showCommunicationError() {
  m_context.ui.toast(ToastKind::Error, communicationFailedText());
}

// False means only that the reply could not be read. A superseded or orphaned request returns
// true, so it raises no error.
QCoro::Task<bool> EventsModel::loadCommunications() {
  const auto guard = lifeGuard();
  const quint64 request = ++m_communicationsRequest;
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kCommunications, {},
                           communicationsQuery(m_selectedBranchId));
  // The guard comes first, as the counter is a member and cannot be read once the model is
  // destroyed. If request 2 starts while 1 is waiting, reply 1 finds the counter at 2 and is
  // dropped.
  if (!guard || request != m_communicationsRequest) co_return true;
  Result<std::optional<QList<CommunicationEvent>>> list =
      readListReply<CommunicationEvent>(response, ListReplyPolicy::failUnreadable());
  if (!list) co_return false;
  // Without a list in the result, the old entries and version stay and the load still counts as
  // read.
  if (*list) {
    m_communications = std::move(*list.value());
    ++m_communicationsVersion;
    notify();
  }
  co_return true;
}

QCoro::Task<bool> EventsModel::loadAuditLogs() {
  const auto guard = lifeGuard();
  // Has its own counter, so the two lists go stale independently.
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
  // One toast covers both lists, even when both fail.
  if (!communicationsRead || !auditRead) showCommunicationError();
  // Only the newest load may clear the flag; an older one ending first would hide that loading
  // still goes on.
  if (load != m_loadRequest) co_return;
  m_loading = false;
  notify();
}

void EventsModel::selectBranch(QString branchId) {
  // Must be set before the load, which builds its queries from it. The previous branch's lists
  // stay until new ones are read.
  m_selectedBranchId = std::move(branchId);
  notify();
  loadEventsData();
}
