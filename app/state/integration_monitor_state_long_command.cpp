/*
 * Runs a long command in two layers. The outer one raises the command's busy flag, starts the
 * activity, waits for an outcome, then finishes the activity and lowers the flag. The inner one
 * first saves the settings on the backend, takes over the branches that come back, and only then
 * sends the command itself, so the command's body is built from the merged settings.
 */
#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/state/integration_monitor_state.h"
#include "app/platform/ui_port.h"

// The one shape of the long Brivex commands. Every wait is followed by the life check: once the
// window has closed, nothing more happens, not even the busy flag's reset.

using Outcome = send_summaries::Outcome;

QCoro::Task<> IntegrationMonitorState::runLongCommand(LongCommand command,
                                                      QList<BranchConfig> settings) {
  const auto guard = lifeGuard();
  if (!guard) co_return;
  // Copied out because the command is moved into the call below, while the flag is still needed
  // after it.
  bool IntegrationMonitorState::*const busy = command.busy;
  update(StateGroup::Commands, [&] { this->*busy = true; });
  startBrivexActivity(command.activityTitle, command.activityMessage);

  const auto outcome = co_await longCommandOutcome(std::move(command), std::move(settings));
  // An empty outcome means the state went away during a wait. Failures met while it lives carry a
  // title and a text, so they still reach the reset of the flag.
  if (!guard || !outcome) co_return;
  finishBrivexActivity(outcome->title, outcome->message);
  update(StateGroup::Commands, [&] { this->*busy = false; });
}

QCoro::Task<std::optional<Outcome>> IntegrationMonitorState::longCommandOutcome(
    LongCommand command, QList<BranchConfig> settings) {
  const auto guard = lifeGuard();
  const Outcome failed{command.failedTitle, send_summaries::communicationFailedText()};

  const auto saved = co_await saveSettingsOnBackend(settings);
  if (!guard) co_return std::nullopt;
  if (!saved) co_return failed;
  // A save that was answered but is not ready pauses the command before its own request is built.
  if (!saved->ready()) {
    const QString& message = saved->message;
    co_return Outcome{command.pausedTitle,
                      message.isEmpty() ? send_summaries::communicationFailedText() : message};
  }
  if (!saved->branches.isEmpty()) {
    // The merge needs the values as typed, and settings is overwritten by its result.
    const QList<BranchConfig> typed = settings;
    settings = mergeBranchTokens(saved->branches, typed, true);
    update(StateGroup::Branches, [&] {
      m_branches = settings;
      syncControllers();
    });
  }

  auto request = monitorRequest(m_context.urls, *command.endpoint);
  if (!request) co_return failed;
  // A command with an empty body function, such as the returns check, goes out without a JSON
  // body.
  if (command.body) {
    const auto body = command.body(settings);
    if (!body) co_return failed;
    request = withJsonBody(std::move(request).value(), *body);
  }
  const auto response = co_await m_context.http.send(std::move(request).value());
  if (!guard) co_return std::nullopt;
  if (!response) co_return failed;
  const auto outcome = command.outcome(*response);
  if (!outcome) co_return failed;
  co_return *outcome;
}
