/*
 * Asks the operator for a confirmation or for two dates, then hands a described command to the
 * shared long-command runner. Both entry points differ only in texts, endpoint, busy flag and
 * request body, and meet in sendFiscalDocumentsManual, which gets the command settings and builds
 * the LongCommand. Cancelling a dialog ends the operation before anything is prepared or sent.
 */
#include "app/api/monitor_api_config.h"
#include "app/helpers/date_text.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/commands/command_outcomes.h"
#include "app/platform/clock.h"
#include "app/platform/ui_port.h"

// The two ways of sending the fiscal documents (C100/C170) besides the incremental send: the
// full load, which also restarts the backend's incremental cursor, and the resend of a period.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// The caller supplies what varies: body builds the request JSON from the branches it is given, and
// busy is a pointer to the member flag of that operation, so one runner can serve several flags.
QCoro::Task<> IntegrationMonitorState::sendFiscalDocumentsManual(
    QString activityMessage, QString activityTitle,
    std::function<Result<Json>(const QList<BranchConfig>&)> body, QString noDocumentTitle,
    const Endpoint* endpoint, bool IntegrationMonitorState::*busy, QString successTitle) {
  auto settings = brivexCommandSettings(BrivexCommand::Documents);
  // Without usable settings nothing is sent and the command is never built.
  if (!settings) co_return;
  // Named before the wait: g++ 12 destroys a braced temporary inside a co_await twice.
  LongCommand command{std::move(activityTitle),
                      std::move(activityMessage),
                      command_outcomes::sendPausedTitle(),
                      command_outcomes::sendFailedTitle(),
                      endpoint,
                      busy,
                      std::move(body),
                      [noDocumentTitle, successTitle](const HttpResponse& response) {
                        return command_outcomes::fiscalDocumentsSendOutcome(
                            response, noDocumentTitle, successTitle);
                      }};
  co_await runLongCommand(std::move(command), std::move(settings).value());
}

QCoro::Task<> IntegrationMonitorState::sendFiscalDocumentsFullLoad() {
  const auto guard = lifeGuard();
  // Tested before the dialog opens, so a press during a running full load asks nothing.
  if (!guard || m_sendingFiscalDocumentsFullLoad) co_return;
  ConfirmRequest confirmation{
      u"Enviar carga geral"_s,
      u"A carga geral reenviara todos os documentos C100/C170 encontrados na base e reiniciara o cursor incremental."_s,
      u"Cancelar"_s, u"Enviar"_s};
  const auto answer = co_await m_context.ui.confirm(std::move(confirmation));
  // Only an answer of true goes on; the guard comes first because the state may have ended while
  // the dialog was open.
  if (!guard || answer != true) co_return;
  std::function<Result<Json>(const QList<BranchConfig>&)> body =
      [this](const QList<BranchConfig>& branches) { return settingsPayload(branches); };
  co_await sendFiscalDocumentsManual(
      u"Enviando todos os documentos fiscais para a Brivex."_s, u"Enviando carga geral"_s,
      std::move(body), command_outcomes::noDocumentSentTitle(),
      &monitor_api::kFiscalDocumentsFullLoad,
      &IntegrationMonitorState::m_sendingFiscalDocumentsFullLoad, u"Carga geral enviada"_s);
}

QCoro::Task<> IntegrationMonitorState::resendFiscalDocumentsPeriod() {
  const auto guard = lifeGuard();
  if (!guard || m_resendingFiscalDocumentsPeriod) co_return;
  // Read once, so both pickers share the same last day even if midnight passes between them.
  const QDate today = m_context.clock.now().date();
  // On 15 March 2024 this offers 1 March as the start and accepts days from 1 January 2020 to 15
  // March.
  DatePickRequest startPick{u"Data inicial"_s, QDate(today.year(), today.month(), 1),
                            QDate(2020, 1, 1), today};
  const auto start = co_await m_context.ui.pickDate(std::move(startPick));
  if (!guard || !start) co_return;
  // The chosen start is the earliest end: with a start of 10 March, the end lies between 10 March
  // and today, so the period is never reversed. The same day twice is a period of one day.
  DatePickRequest endPick{u"Data final"_s, today, *start, today};
  const auto end = co_await m_context.ui.pickDate(std::move(endPick));
  if (!guard || !end) co_return;
  // Qt::ISODate writes 10 March 2024 as "2024-03-10". The body below captures this by value and
  // ignores the branches.
  const Json period{{"startDate", start->toString(Qt::ISODate).toStdString()},
                    {"endDate", end->toString(Qt::ISODate).toStdString()}};
  std::function<Result<Json>(const QList<BranchConfig>&)> body =
      [period](const QList<BranchConfig>&) -> Result<Json> { return period; };
  // The settings are saved first, although the period's body does not carry them.
  co_await sendFiscalDocumentsManual(
      u"Reenviando documentos fiscais de "_s + dateLabel(*start) + u" a "_s + dateLabel(*end) +
          u'.',
      u"Reenviando periodo"_s, std::move(body), u"Nenhum documento no periodo"_s,
      &monitor_api::kFiscalDocumentsResendPeriod,
      &IntegrationMonitorState::m_resendingFiscalDocumentsPeriod, u"Periodo reenviado"_s);
}
