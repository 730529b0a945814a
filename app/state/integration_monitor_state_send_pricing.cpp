#include <algorithm>

#include "app/api/monitor_api_config.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/commands/command_outcomes.h"
#include "app/platform/ui_port.h"

// The documents and prices send and the Brivex returns check, and the checks they share with
// the fiscal documents sends.

using namespace Qt::StringLiterals;

std::optional<QList<BranchConfig>> IntegrationMonitorState::brivexCommandSettings(
    BrivexCommand command) {
  if (!alive()) return std::nullopt;
  const auto refuse = [this](QString message) -> std::optional<QList<BranchConfig>> {
    m_context.ui.toast(ToastKind::Warning, std::move(message));
    return std::nullopt;
  };
  const bool documents = command == BrivexCommand::Documents;
  if (!m_trelmoValidated)
    return refuse(documents ? u"Conferir o Trelmo antes de enviar documentos fiscais."_s
                            : u"Conferir o Trelmo antes de buscar retornos."_s);
  // The returns check runs whether the documents are switched on or not.
  if (documents && !m_pricingEnabled)
    return refuse(u"Ligue os documentos fiscais antes de enviar."_s);
  QList<BranchConfig> settings = currentBranchSettingsFromControllers();
  if (std::none_of(settings.begin(), settings.end(), send_summaries::hasActiveBrivexToken))
    return refuse(u"Informe a chave Brivex em pelo menos uma filial habilitada."_s);
  return settings;
}

QCoro::Task<> IntegrationMonitorState::sendPricingNow() {
  auto settings = brivexCommandSettings(BrivexCommand::Documents);
  if (!settings) co_return;
  // Named before the wait: g++ 12 destroys a braced temporary inside a co_await twice.
  LongCommand command{
      u"Enviando documentos fiscais"_s,
      u"Enviando ofertas vigentes e documentos fiscais pela Brivex."_s,
      command_outcomes::sendPausedTitle(),
      command_outcomes::sendFailedTitle(),
      &monitor_api::kSendPricingNow,
      &IntegrationMonitorState::m_sendingPricing,
      [this](const QList<BranchConfig>& branches) { return settingsPayload(branches); },
      command_outcomes::documentsSendOutcome};
  co_await runLongCommand(std::move(command), std::move(settings).value());
}

QCoro::Task<> IntegrationMonitorState::checkProductReturnsNow() {
  auto settings = brivexCommandSettings(BrivexCommand::Returns);
  if (!settings) co_return;
  // Named before the wait, as above.
  LongCommand command{u"Buscando retornos"_s,
                      u"Consultando retornos da Brivex e aplicando no Trelmo."_s,
                      u"Busca pausada"_s,
                      u"Busca falhou"_s,
                      &monitor_api::kReturnsCheckNow,
                      &IntegrationMonitorState::m_checkingReturns,
                      {},
                      command_outcomes::returnsCheckOutcome};
  co_await runLongCommand(std::move(command), std::move(settings).value());
}
