/*
 * Both commands run their checks first, which may end them with a warning toast, then fill in a
 * LongCommand and hand it to run, which saves the settings, sends the request and closes the
 * activity. They differ in the checks chosen, the request body and the function that reads the
 * reply.
 */
#include "app/state/commands/command_outcomes.h"
#include "app/state/commands/long_commands.h"

// The documents and prices send and the Brivex returns check.

using namespace Qt::StringLiterals;

QCoro::Task<> LongCommands::sendPricingNow() {
  auto settings = brivexCommandSettings(Checks::Documents);
  if (!settings) co_return;
  LongCommand command =
      settingsSend(LongCommandKind::DocumentsAndPricesSend, monitor_api::kSendPricingNow,
                   command_outcomes::documentsSendOutcome);
  command.activityTitle = u"Enviando documentos fiscais"_s;
  command.activityMessage = u"Enviando ofertas vigentes e documentos fiscais pela Brivex."_s;
  co_await run(std::move(command), std::move(settings).value());
}

QCoro::Task<> LongCommands::checkProductReturnsNow() {
  auto settings = brivexCommandSettings(Checks::Returns);
  if (!settings) co_return;
  // No body and no header: the backend reads the settings just saved.
  LongCommand command(LongCommandKind::ReturnsCheck, monitor_api::kReturnsCheckNow,
                      command_outcomes::returnsCheckOutcome);
  command.activityTitle = u"Buscando retornos"_s;
  command.activityMessage = u"Consultando retornos da Brivex e aplicando no Trelmo."_s;
  // settingsSend sets these two titles for the sends; a command built directly must set both, or a
  // paused or failed run would close with an empty title.
  command.pausedTitle = u"Busca pausada"_s;
  command.failedTitle = u"Busca falhou"_s;
  co_await run(std::move(command), std::move(settings).value());
}
