#pragma once

#include <QCoro/QCoroTask>
#include <QList>

#include "app/helpers/state_part.h"
#include "app/records/cfop_pending_rule.h"

struct AppContext;

// The CFOP rules the backend found missing while applying Brivex returns, as the settings show
// them. A load that fails keeps the rules shown.
class PendingCfopRulesModel final : public StatePart {
  Q_OBJECT
 public:
  explicit PendingCfopRulesModel(AppContext& context, QObject* parent = nullptr);

  const QList<CfopPendingRule>& cfopPendingRules() const { return m_cfopPendingRules; }
  bool loadingCfopPendingRules() const { return m_loadingCfopPendingRules; }

  QCoro::Task<> load();

 private:
  AppContext& m_context;
  QList<CfopPendingRule> m_cfopPendingRules;
  bool m_loadingCfopPendingRules = false;
};
