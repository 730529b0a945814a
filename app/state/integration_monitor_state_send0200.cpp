#include "app/api/monitor_api_config.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/commands/command_outcomes.h"
#include "app/platform/ui_port.h"

// Sending the product register ("0200") of every monitored branch to Brivex now, instead of at
// the backend's next scheduled time. A second press while one runs starts a second send.

using namespace Qt::StringLiterals;

QCoro::Task<> IntegrationMonitorState::send0200Now() {
  if (!alive()) co_return;
  if (!m_trelmoValidated) {
    m_context.ui.toast(ToastKind::Warning, u"Conferir o Trelmo antes de enviar produtos."_s);
    co_return;
  }
  // Named before the wait: g++ 12 destroys a braced temporary inside a co_await twice.
  LongCommand command{
      .activityTitle = u"Enviando produtos"_s,
      .activityMessage = u"Preparando dados e enviando para a Brivex."_s,
      .pausedTitle = command_outcomes::sendPausedTitle(),
      .failedTitle = command_outcomes::sendFailedTitle(),
      .endpoint = &monitor_api::kSend0200Now,
      .busy = &IntegrationMonitorState::m_sending0200,
      .body = [this](const QList<BranchConfig>& branches) { return settingsPayload(branches); },
      .outcome = &send_summaries::send0200Outcome,
  };
  co_await runLongCommand(std::move(command), currentBranchSettingsFromControllers());
}

void IntegrationMonitorState::showInlineMessage(const QString& text) {
  const QString trimmed = text.trimmed();
  if (!alive() || trimmed.isEmpty()) return;
  m_context.ui.inlineMessage(trimmed);
}
