/*
 * Fetches the pending rules from the monitor service, notifying once as loading starts and once
 * when the list and the flag are both settled.
 */
#include "app/state/settings/pending_cfop_rules_model.h"

#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/platform/app_context.h"

PendingCfopRulesModel::PendingCfopRulesModel(AppContext& context, QObject* parent)
    : StatePart(parent), m_context(context) {}

QCoro::Task<> PendingCfopRulesModel::load() {
  const auto guard = lifeGuard();
  if (!guard) co_return;
  m_loadingCfopPendingRules = true;
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kPendingCfopRules);
  // The model may be gone after the wait, so no member is touched before this check.
  if (!guard) co_return;
  std::optional<QList<CfopPendingRule>> rules =
      readListReply<CfopPendingRule>(response, ListReplyPolicy::keepShown()).value();
  // No value means the shown list stays.
  if (rules) m_cfopPendingRules = *std::move(rules);
  m_loadingCfopPendingRules = false;
  notify();
}
