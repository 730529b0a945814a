/*
 * Drives a command from its checks to its closing text. run marks the kind as running and starts
 * the activity, outcomeOf saves the settings, sends the routine's request and reads the reply, and
 * run then finishes the activity and clears the mark. Ordinary failures travel back as an Outcome
 * to show, while an empty optional means the window is gone and nothing may be touched. Only a
 * second run of the same kind is turned away here; different kinds are not kept apart.
 */
#include "app/state/commands/long_commands.h"

#include <algorithm>

#include "app/api/service_call.h"
#include "app/platform/app_context.h"
#include "app/platform/ui_port.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/branches/branch_merge.h"
#include "app/state/commands/command_outcomes.h"
#include "app/state/session/erp_requests.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/settings_form.h"
#include "app/state/settings/settings_payload.h"

// The one shape of the long Brivex commands. Every wait is followed by the life check: once the
// window has closed, nothing more happens, not even the busy state's reset.

using namespace Qt::StringLiterals;
using Outcome = send_summaries::Outcome;

LongCommand::LongCommand(LongCommandKind kind, Endpoint endpoint, Reading outcome)
    : kind(kind), endpoint(endpoint), outcome(std::move(outcome)) {}

LongCommands::LongCommands(AppContext& context, const ErpSession& session, SettingsForm& form,
                           BranchDirectory& branches, BrivexActivity& activity, QObject* parent)
    : StatePart(parent),
      m_context(context),
      m_session(session),
      m_form(form),
      m_branches(branches),
      m_activity(activity) {
  // The Brivex-busy flag moves with the activity too.
  connect(&m_activity, &StatePart::changed, this, &LongCommands::announceIfBusyMoved);
}

// The full load and the period resend have no term of their own: they count only through the
// activity.
bool LongCommands::brivexBusy() const {
  return m_activity.activityRunning() || sending0200() || sendingPricing() || checkingReturns();
}

// Announces only when the combined value flips, so an activity change during a product send, which
// is busy already, adds no signal.
void LongCommands::announceIfBusyMoved() {
  if (brivexBusy() == m_announcedBusy) return;
  m_announcedBusy = brivexBusy();
  notify();
}

void LongCommands::setRunning(LongCommandKind kind, bool running) {
  // The enum value is the index, so a new kind needs a larger m_running.
  m_running[std::size_t(kind)] = running;
  // Stored before notify, so that the activity change that follows in run does not announce the
  // same value again.
  m_announcedBusy = brivexBusy();
  notify();
}

// No value means either that the window closed or that a toast has already told the user why;
// callers just stop.
std::optional<QList<BranchConfig>> LongCommands::brivexCommandSettings(Checks checks) {
  if (!alive()) return std::nullopt;
  const auto refuse = [this](QString message) -> std::optional<QList<BranchConfig>> {
    m_context.ui.toast(ToastKind::Warning, std::move(message));
    return std::nullopt;
  };
  const bool documents = checks == Checks::Documents;
  if (!m_session.trelmoValidated())
    return refuse(documents ? u"Conferir o Trelmo antes de enviar documentos fiscais."_s
                            : u"Conferir o Trelmo antes de buscar retornos."_s);
  // The returns check runs whether the documents are switched on or not.
  if (documents && !m_form.flag(SettingFlag::FiscalDocumentsEnabled))
    return refuse(u"Ligue os documentos fiscais antes de enviar."_s);
  QList<BranchConfig> settings = m_form.branchesAsEdited(m_branches.branches());
  // none_of is true for an empty list, so having no branches is refused here too.
  if (std::none_of(settings.begin(), settings.end(), hasActiveBrivexToken))
    return refuse(u"Informe a chave Brivex em pelo menos uma filial habilitada."_s);
  return settings;
}

LongCommand LongCommands::settingsSend(LongCommandKind kind, Endpoint endpoint,
                                       LongCommand::Reading outcome) const {
  LongCommand command(kind, endpoint, std::move(outcome));
  const SettingsForm& form = m_form;
  // Capturing the reference binds to the form itself, not to the local name, so the body can be
  // built after this function returns. It reads the form at that later moment.
  command.body = [&form](const QList<BranchConfig>& branches) {
    return settingsPayload(form, branches);
  };
  command.pausedTitle = command_outcomes::sendPausedTitle();
  command.failedTitle = command_outcomes::sendFailedTitle();
  return command;
}

QCoro::Task<> LongCommands::run(LongCommand command, QList<BranchConfig> settings) {
  const auto guard = lifeGuard();
  // A second press while the command runs starts nothing: its finish belongs to the first.
  if (!guard || running(command.kind)) co_return;
  // Copied because the command is moved away before the mark is cleared.
  const LongCommandKind kind = command.kind;
  setRunning(kind, true);
  m_activity.start(command.activityTitle, command.activityMessage);

  const auto outcome = co_await outcomeOf(std::move(command), std::move(settings));
  if (!guard || !outcome) co_return;
  // The mark is still set while the activity finishes, so for the kinds brivexBusy lists the busy
  // state drops once, in the next line.
  m_activity.finish(outcome->title, outcome->message);
  setRunning(kind, false);
}

QCoro::Task<std::optional<Outcome>> LongCommands::outcomeOf(LongCommand command,
                                                            QList<BranchConfig> settings) {
  const auto guard = lifeGuard();
  // Shared by the four failing exits below: the save, the body, the request and the reading.
  const Outcome failed{command.failedTitle, communicationFailedText()};

  const auto saved = co_await sendSettingsDocument(m_context, monitor_api::kSettingsSave,
                                                   settingsPayload(m_form, settings));
  if (!guard) co_return std::nullopt;
  if (!saved) co_return failed;
  // The settings reached the backend but it is not ready, so the routine's request is not sent and
  // the activity closes as paused.
  if (!saved->ready()) {
    const QString& message = saved->message;
    co_return Outcome{command.pausedTitle, message.isEmpty() ? communicationFailedText() : message};
  }
  // The merged branches go both to the directory and into the body built next, so this must come
  // before it. A reply without branches leaves the edited ones in use.
  if (!saved->branches.isEmpty()) {
    settings = mergeBranchTokens(saved->branches, settings, m_form, true);
    m_branches.replace(settings);
  }

  RequestBody body;
  if (command.body) {
    auto built = command.body(settings);
    if (!built) co_return failed;
    body = std::move(built).value();
  }
  const Result<HttpResponse> response = co_await callService(
      m_context, Service::Monitor, command.endpoint, PathArgs(), Query(), std::move(body));
  if (!guard) co_return std::nullopt;
  if (!response) co_return failed;
  // An HTTP refusal arrives here as a response, and the reading words it from its status and body.
  const auto outcome = command.outcome(*response);
  if (!outcome) co_return failed;
  co_return *outcome;
}
