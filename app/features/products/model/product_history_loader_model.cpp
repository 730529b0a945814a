/*
 * Loads the history of one product and loads it again on a timer while a topic has the received
 * status. The first load and the timer's reloads both run through load(), which waits for both
 * replies, stores either the data or the failure, and notifies. Only a successful load decides
 * whether the timer runs. Each coroutine takes a life guard before it waits and checks it before
 * touching a member again.
 */
#include "app/features/products/model/product_history_loader_model.h"

#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/platform/app_context.h"
#include "app/platform/clipboard.h"
#include "app/platform/ui_port.h"

using namespace Qt::StringLiterals;

namespace {

// Touches nothing of the dialog once sent, so it may outlive the model.
QCoro::Task<Result<ProductHistoryData>> loadHistory(AppContext& context, ProductIntegration product,
                                                    QString activityPeriod) {
  // The product and the period are by-value parameters, so they live in the coroutine's own frame.
  // Only the context is a reference and has to outlive the task.
  const Query query = productHistoryQuery(product, activityPeriod);
  QCoro::Task<Result<HttpResponse>> audit =
      callService(context, Service::Monitor, monitor_api::kAuditLogs, {}, query);
  QCoro::Task<Result<HttpResponse>> topics =
      callService(context, Service::Monitor, monitor_api::kReturnTopics, {}, query);
  // The topics reply is awaited even when the audit call failed, because productHistoryFromReplies
  // takes both and joins their refusals.
  const Result<HttpResponse> auditReply = co_await std::move(audit);
  const Result<HttpResponse> topicsReply = co_await std::move(topics);
  co_return productHistoryFromReplies(auditReply, topicsReply);
}

}  // namespace

ProductHistoryLoaderModel::ProductHistoryLoaderModel(AppContext& context,
                                                     ProductIntegration product,
                                                     QString activityPeriod, QObject* parent)
    : ScreenModel(parent),
      m_context(context),
      m_product(std::move(product)),
      m_activityPeriod(std::move(activityPeriod)) {
  // This only sets the interval. The timer first starts in syncAutoRefresh(), after a load has
  // succeeded.
  m_refresh.setInterval(m_context.durations[Dur::ProductHistoryRefresh]);
  connect(&m_refresh, &QTimer::timeout, this, [this] { load(false); });
}

ProductHistoryLoaderModel::~ProductHistoryLoaderModel() = default;

void ProductHistoryLoaderModel::start() {
  load(true);
}

void ProductHistoryLoaderModel::close() {
  m_refresh.stop();
  markLeft();
}

QCoro::Task<> ProductHistoryLoaderModel::load(bool withSpinner) {
  // A timer tick that finds a load still running is dropped, not queued. The next tick tries
  // again.
  if (m_fetching || !alive()) co_return;
  const auto guard = lifeGuard();
  m_fetching = true;
  if (withSpinner) m_loading = true;
  notify();
  Result<ProductHistoryData> loaded = co_await loadHistory(m_context, m_product, m_activityPeriod);
  // The model may be gone after the wait, so this check has to come before any member is used.
  if (!guard) co_return;
  m_loading = false;
  m_fetching = false;
  if (!loaded) {
    // The timer is left as it was: a failure says nothing about the subjects.
    m_error = loaded.failure();
    notify();
    co_return;
  }
  m_data = std::move(loaded).value();
  // The version moves before notify(), so a view that reacts to the notification already sees the
  // new number with the new data.
  ++m_dataVersion;
  m_error.reset();
  notify();
  syncAutoRefresh();
}

void ProductHistoryLoaderModel::syncAutoRefresh() {
  // Calling start() on a running QTimer would begin its interval afresh, so an active timer is
  // left alone.
  if (!m_data || !m_data->anyTopicReceived())
    m_refresh.stop();
  else if (!m_refresh.isActive())
    m_refresh.start();
}

QCoro::Task<> ProductHistoryLoaderModel::copyProductInfo(QString label, QString value) {
  const QString text = value.trimmed();
  if (text.isEmpty()) co_return;
  const auto guard = lifeGuard();
  co_await m_context.clipboard.setText(text);
  // m_context is reached through the model, so the toast needs the guard even though the label is
  // the coroutine's own copy.
  if (!guard) co_return;
  m_context.ui.toast(ToastKind::Success, label + u" copiado."_s);
}
