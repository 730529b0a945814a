#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/helpers/failure_text.h"
#include "app/state/integration_monitor_state.h"
#include "app/platform/clock.h"

using namespace Qt::StringLiterals;

bool IntegrationMonitorState::hasLocalTrelmoConfig() const {
  return setupFacts().hasLocalTrelmoConfig();
}

void IntegrationMonitorState::showSettingsAutomatically() {
  if (!m_settingsDismissed) m_currentView = MonitorView::Settings;
}

nlohmann::ordered_json IntegrationMonitorState::trelmoPayload() const {
  return ::trelmoPayload(m_trelmoUserController->text(), m_trelmoPasswordController->text());
}

TrelmoBootstrapResult IntegrationMonitorState::trelmoBootstrapResultFromResponse(
    const HttpResponse& response) const {
  return TrelmoBootstrapResult::fromResponse(response, m_context.clock.now());
}

QCoro::Task<> IntegrationMonitorState::bootstrapStoredSettings() {
  const auto guard = lifeGuard();
  if (guard)
    update(StateGroup::Gate, [this] {
      m_validatingTrelmo = true;
      m_trelmoMessage = u"Carregando configuracao salva..."_s;
    });
  co_await loadSettingsFromBackend();
  if (!guard) co_return;
  if (hasLocalTrelmoConfig()) {
    co_await validateTrelmoOnStartup();
    co_return;
  }
  update(StateGroup::Gate | StateGroup::View, [this] {
    m_validatingTrelmo = false;
    m_trelmoValidated = false;
    m_trelmoMessage = trelmoLoginMissingMessage();
    showSettingsAutomatically();
  });
}

QCoro::Task<> IntegrationMonitorState::validateTrelmoOnStartup() {
  const auto guard = lifeGuard();
  update(StateGroup::Gate, [this] {
    m_validatingTrelmo = true;
    m_trelmoMessage = u"Conferindo conexao com o Trelmo..."_s;
  });
  const TrelmoBootstrapResult result = co_await validateTrelmoConnection();
  if (!guard) co_return;
  update(StateGroup::Gate | StateGroup::View | StateGroup::Branches, [&] {
    m_trelmoValidated = result.ready();
    m_validatingTrelmo = false;
    m_trelmoMessage = result.message;
    if (!result.branches.isEmpty()) replaceBranchesFromBackend(result.branches);
    if (!result.ready() && m_branches.isEmpty()) showSettingsAutomatically();
  });
  if (result.ready()) co_await loadCfopPendingRules();
}

QCoro::Task<TrelmoBootstrapResult> IntegrationMonitorState::validateTrelmoConnection() {
  auto request = monitorRequest(m_context.urls, monitor_api::kBootstrapValidate);
  if (!request) co_return TrelmoBootstrapResult::failure(formatConnectionError(request.failure()));
  const auto response =
      co_await m_context.http.send(withJsonBody(std::move(request).value(), trelmoPayload()));
  if (!response)
    co_return TrelmoBootstrapResult::failure(formatConnectionError(response.failure()));
  co_return TrelmoBootstrapResult::fromResponse(*response, m_context.clock.now());
}
