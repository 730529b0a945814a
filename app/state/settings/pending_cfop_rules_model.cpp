#include "app/state/settings/pending_cfop_rules_model.h"

#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/platform/app_context.h"

PendingCfopRulesModel::PendingCfopRulesModel(AppContext& context, QObject* parent)
    : StatePart(parent), m_context(context) {}

QCoro::Task<> PendingCfopRulesModel::load() {
  const auto guard = lifeGuard();
  if (!guard) co_return;
  m_loadingCfopPendingRules = true;
  notify();
  std::optional<std::vector<ListEntry>> entries;
  if (auto request = monitorRequest(m_context.urls, monitor_api::kPendingCfopRules)) {
    const auto response = co_await m_context.http.send(std::move(request).value());
    if (response) entries = readObjectList(*response);
  }
  if (!guard) co_return;
  if (entries) {
    QList<CfopPendingRule> rules;
    rules.reserve(qsizetype(entries->size()));
    for (const ListEntry& entry : *entries) rules.append(CfopPendingRule::fromJson(entry.object));
    m_cfopPendingRules = std::move(rules);
  }
  m_loadingCfopPendingRules = false;
  notify();
}
