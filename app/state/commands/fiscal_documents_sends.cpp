/*
 * Both commands ask the user first, one for a confirmation and the other for two dates, and stop
 * quietly when the user backs out. After each dialog the life guard is tested again, because the
 * window may have closed meanwhile. The command is then built with settingsSend and passed to
 * sendFiscalDocuments, so the document checks and the reading of the edited settings happen after
 * the dialogs, on the state of that moment.
 */
#include "app/helpers/date_text.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/ui_port.h"
#include "app/state/commands/command_outcomes.h"
#include "app/state/commands/long_commands.h"

// The two ways of sending the fiscal documents (C100/C170) besides the incremental send: the
// full load, which also restarts the backend's incremental cursor, and the resend of a period.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// How a fiscal documents send reads: the titles differ for an empty send and a successful one.
LongCommand::Reading fiscalDocumentsReading(QString noDocumentTitle, QString successTitle) {
  // The titles are captured by value because the reading is called after the network waits, when
  // these parameters no longer exist.
  return [noDocumentTitle, successTitle](const HttpResponse& response) {
    return command_outcomes::fiscalDocumentsSendOutcome(response, noDocumentTitle, successTitle);
  };
}

}  // namespace

QCoro::Task<> LongCommands::sendFiscalDocuments(LongCommand command) {
  auto settings = brivexCommandSettings(Checks::Documents);
  if (!settings) co_return;
  co_await run(std::move(command), std::move(settings).value());
}

QCoro::Task<> LongCommands::sendFiscalDocumentsFullLoad() {
  const auto guard = lifeGuard();
  // Keeps a second press from opening a dialog while this kind runs. run makes the same test
  // again, as another start may happen while the dialog is open.
  if (!guard || sendingFiscalDocumentsFullLoad()) co_return;
  ConfirmRequest confirmation(
      u"Enviar carga geral"_s,
      u"A carga geral reenviara todos os documentos C100/C170 encontrados na base e reiniciara o cursor incremental."_s,
      u"Enviar"_s);
  const auto answer = co_await m_context.ui.confirm(std::move(confirmation));
  // Anything other than an explicit yes ends the command, a dismissed dialog included.
  if (!guard || answer != true) co_return;
  LongCommand command = settingsSend(
      LongCommandKind::FiscalDocumentsFullLoad, monitor_api::kFiscalDocumentsFullLoad,
      fiscalDocumentsReading(command_outcomes::noDocumentSentTitle(), u"Carga geral enviada"_s));
  command.activityTitle = u"Enviando carga geral"_s;
  command.activityMessage = u"Enviando todos os documentos fiscais para a Brivex."_s;
  co_await sendFiscalDocuments(std::move(command));
}

QCoro::Task<> LongCommands::resendFiscalDocumentsPeriod() {
  const auto guard = lifeGuard();
  if (!guard || resendingFiscalDocumentsPeriod()) co_return;
  // Read once, so both pickers share the same last day even if midnight passes between them.
  const QDate today = m_context.clock.now().date();
  DatePickRequest startPick(u"Data inicial"_s, QDate(today.year(), today.month(), 1),
                            QDate(2020, 1, 1), today);
  const auto start = co_await m_context.ui.pickDate(std::move(startPick));
  if (!guard || !start) co_return;
  // The chosen start is the earliest end allowed, which keeps the period from running backwards; a
  // single day is possible.
  DatePickRequest endPick(u"Data final"_s, today, *start, today);
  const auto end = co_await m_context.ui.pickDate(std::move(endPick));
  if (!guard || !end) co_return;
  // ISO dates, for example 2025-03-01 and 2025-03-17.
  const Json period{{"startDate", start->toString(Qt::ISODate).toStdString()},
                    {"endDate", end->toString(Qt::ISODate).toStdString()}};
  // Used here for its pause and failure titles; the settings body it sets is replaced below.
  LongCommand command = settingsSend(
      LongCommandKind::FiscalDocumentsPeriodResend, monitor_api::kFiscalDocumentsResendPeriod,
      fiscalDocumentsReading(u"Nenhum documento no periodo"_s, u"Periodo reenviado"_s));
  // The settings are saved first, although the period's body does not carry them.
  command.body = [period](const QList<BranchConfig>&) -> Result<Json> { return period; };
  command.activityTitle = u"Reenviando periodo"_s;
  command.activityMessage = u"Reenviando documentos fiscais de "_s + dateLabel(*start) + u" a "_s +
                            dateLabel(*end) + u'.';
  co_await sendFiscalDocuments(std::move(command));
}
