/*
 * Keeps the time left until the next return check and syncs the activity when that time runs out.
 * Scheduling sets a target time and starts the timer; the countdown update measures what is left
 * against the context's clock, so the shown time follows the clock and not a count of ticks. The
 * polling interval is read afresh for each new period, so an edited value takes effect from the
 * next one.
 */
#include <algorithm>

#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/helpers/json_read.h"
#include "app/main/state/integration_monitor_state.h"
#include "app/platform/clock.h"

// The countdown to the next Brivex return check and the periodic activity sync.

int IntegrationMonitorState::pollingMinutes() const {
  const qint64 minutes = m_pollingController
                             ? json_read::parseWholeNumber(m_pollingController->text()).value_or(5)
                             : 5;
  // Clamped while still 64 bits wide, so the cast to int cannot overflow: 0 gives 1, 5000 gives
  // 1440 (a day).
  return int(std::clamp<qint64>(minutes, 1, 1440));
}

void IntegrationMonitorState::scheduleNextBrivexReturnCheck(bool notify) {
  // The "minute" comes from the durations table, so tests can run the countdown quickly.
  const Duration period = m_context.durations[Dur::CountdownMinute] * pollingMinutes();
  m_nextReturnCheckAt = m_context.clock.now().addMSecs(period.count());
  setBrivexReturnCountdown(period, notify);
  m_returnCheckCountdownTimer.start();
}

void IntegrationMonitorState::setBrivexReturnCountdown(Duration remaining, bool notify) {
  // Without notify, or once the state is no longer alive, the value is stored without going
  // through update().
  if (!alive() || !notify) {
    m_returnCheckRemaining = remaining;
    return;
  }
  update(StateGroup::Activity, [&] { m_returnCheckRemaining = remaining; });
}

void IntegrationMonitorState::updateBrivexReturnCountdown() {
  if (!m_nextReturnCheckAt) {
    scheduleNextBrivexReturnCheck();
    return;
  }
  const QDateTime now = m_context.clock.now();
  Duration remaining(now.msecsTo(*m_nextReturnCheckAt));
  if (remaining <= Duration::zero()) {
    syncBrivexActivityState();
    // The new target counts from now, not from the missed one: with 5 minutes, a tick at 10:07 for
    // a 10:00 target sets 10:12, so a long delay brings one sync and not a burst.
    const Duration period = m_context.durations[Dur::CountdownMinute] * pollingMinutes();
    m_nextReturnCheckAt = now.addMSecs(period.count());
    remaining = period;
  }
  setBrivexReturnCountdown(remaining, true);
}

QCoro::Task<> IntegrationMonitorState::syncBrivexActivityState() {
  const auto guard = lifeGuard();
  // One request at a time: a call made while another waits for its reply ends here.
  if (!guard || m_syncingActivity) co_return;
  m_syncingActivity = true;
  auto request = monitorRequest(m_context.urls, monitor_api::kBrivexActivity);
  if (request) [[maybe_unused]]
    const auto reply = co_await m_context.http.send(std::move(request).value());
  // The state may have gone during the wait, so the guard is tested again before any member is
  // touched.
  if (!guard) co_return;
  m_syncingActivity = false;
}

QCoro::Task<> IntegrationMonitorState::checkForApplicationUpdate() {
  co_return;
}
