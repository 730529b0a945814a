/*
 * Decides whether a Brivex command may run and starts the returns check. The shared check either
 * hands back the branch settings or shows one warning toast and hands back none, which ends the
 * command before anything is sent. The settings that passed are the ones given to the long
 * command, so it works on the same list that was checked.
 */
#include <algorithm>

#include "app/api/monitor_api_config.h"
#include "app/main/state/integration_monitor_state.h"
#include "app/main/summaries/command_outcomes.h"
#include "app/platform/ui_port.h"

// The documents and prices send and the Brivex returns check, and the checks they share with
// the fiscal documents sends.

using namespace Qt::StringLiterals;

std::optional<QList<BranchConfig>> IntegrationMonitorState::brivexCommandSettings(
    BrivexCommand command) {
  // A state that is gone refuses silently, since the toast goes through the context.
  if (!alive()) return std::nullopt;
  // Shows the reason and yields the empty result in one step, so each check below can return it
  // directly. The first check that fails decides the message.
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
  // An empty branch list is refused too, as none_of is true for it.
  if (std::none_of(settings.begin(), settings.end(), send_summaries::hasActiveBrivexToken))
    return refuse(u"Informe a chave Brivex em pelo menos uma filial habilitada."_s);
  // The whole list goes back, including disabled branches and those without a key.
  return settings;
}

QCoro::Task<> IntegrationMonitorState::checkProductReturnsNow() {
  auto settings = brivexCommandSettings(BrivexCommand::Returns);
  if (!settings) co_return;
  co_await runLongCommand({u"Buscando retornos"_s,
                           u"Consultando retornos da Brivex e aplicando no Trelmo."_s,
                           u"Busca pausada"_s,
                           u"Busca falhou"_s,
                           &monitor_api::kReturnsCheckNow,
                           &IntegrationMonitorState::m_checkingReturns,
                           {},
                           command_outcomes::returnsCheckOutcome},
                          std::move(settings).value());
}
