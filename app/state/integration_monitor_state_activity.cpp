/*
 * Moves the shown activity through start, a ticking elapsed time, finish and a delayed clear, and
 * fills the idle time with a countdown. A start stops the countdown and drops its deadline; a
 * finish schedules a full new one. The source values are two instants, m_activityStartedAt and
 * m_nextReturnCheckAt, and a tick recomputes the shown duration from them instead of adding to it.
 */
#include <algorithm>

#include "app/helpers/json_read.h"
#include "app/state/integration_monitor_state.h"
#include "app/platform/clock.h"

// The top-bar activity (start, elapsed clock, finish, clear) and the countdown to the next
// Brivex return check. Shown times derive from the clock, so coarse timers never drift.

using namespace Qt::StringLiterals;

namespace {

IntegrationMonitorState::Duration since(const QDateTime& start, const QDateTime& now) {
  return IntegrationMonitorState::Duration(start.msecsTo(now));
}

}  // namespace

int IntegrationMonitorState::pollingMinutes() const {
  const qint64 minutes = m_pollingController
                             ? json_read::parseWholeNumber(m_pollingController->text()).value_or(5)
                             : 5;
  // Unreadable text or a missing controller has already become 5 here. A parsed 0 becomes 1 and a
  // parsed 5000 becomes 1440, so the countdown period is never zero or negative.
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
  // Without notify, or once the state is no longer alive, the value is stored but no change of the
  // Activity group is announced.
  if (!alive() || !notify) {
    m_returnCheckRemaining = remaining;
    return;
  }
  update(StateGroup::Activity, [&] { m_returnCheckRemaining = remaining; });
}

void IntegrationMonitorState::updateBrivexReturnCountdown() {
  // An activity start resets the deadline, so a tick that finds none begins a full period instead
  // of reading an empty optional.
  if (!m_nextReturnCheckAt) {
    scheduleNextBrivexReturnCheck();
    return;
  }
  const QDateTime now = m_context.clock.now();
  Duration remaining(now.msecsTo(*m_nextReturnCheckAt));
  if (remaining <= Duration::zero()) {
    // Reaching zero starts nothing at the backend; it only looks at the activity at once.
    syncBrivexActivityState();
    const Duration period = m_context.durations[Dur::CountdownMinute] * pollingMinutes();
    // Counted from now, not from the missed deadline: a tick 3 seconds late moves the next check
    // by 3 seconds and leaves no backlog.
    m_nextReturnCheckAt = now.addMSecs(period.count());
    remaining = period;
  }
  setBrivexReturnCountdown(remaining, true);
}

void IntegrationMonitorState::startBrivexActivity(QString title, QString message,
                                                  std::optional<QString> progressKey,
                                                  std::optional<QDateTime> startedAt) {
  // A clear still pending from the previous finish must not fire into the new activity, nor may
  // old progress polls go on under the new key.
  m_activityClearTimer.stop();
  m_activityElapsedTimer.stop();
  m_activityProgressTimer.stop();
  m_returnCheckCountdownTimer.stop();
  m_nextReturnCheckAt.reset();
  const QDateTime now = m_context.clock.now();
  // A caller can pass an earlier start: one 90 seconds ago shows 90 seconds at once, not zero.
  m_activityStartedAt = startedAt.value_or(now);
  m_activityProgressKey = progressKey;
  update(StateGroup::Activity, [&] {
    m_returnCheckRemaining = Duration::zero();
    m_activityElapsed = since(*m_activityStartedAt, now);
    m_activityTitle = std::move(title);
    m_activityMessage = std::move(message);
    m_activityRunning = true;
  });
  m_activityElapsedTimer.start();
  if (progressKey) startBrivexActivityProgressPolling();
}

void IntegrationMonitorState::updateBrivexActivityElapsed() {
  if (!alive() || !m_activityStartedAt || !m_activityRunning) return;
  update(StateGroup::Activity,
         [&] { m_activityElapsed = since(*m_activityStartedAt, m_context.clock.now()); });
}

void IntegrationMonitorState::finishBrivexActivity(QString title, QString message) {
  m_activityClearTimer.stop();
  m_activityElapsedTimer.stop();
  m_activityProgressTimer.stop();
  m_activityProgressKey.reset();
  if (!alive()) return;
  // Measured once more, since the last tick may be old; without a start time the last shown value
  // stays.
  const Duration duration =
      m_activityStartedAt ? since(*m_activityStartedAt, m_context.clock.now()) : m_activityElapsed;
  update(StateGroup::Activity, [&] {
    m_returnCheckRemaining = Duration::zero();
    m_activityElapsed = duration;
    m_activityTitle = std::move(title);
    m_activityMessage = std::move(message);
    m_activityRunning = false;
  });
  scheduleNextBrivexReturnCheck();
  m_activityClearTimer.start();
}

void IntegrationMonitorState::clearFinishedBrivexActivity() {
  // An activity started since the finish keeps its texts.
  if (!alive() || m_activityRunning) return;
  update(StateGroup::Activity, [&] {
    m_activityTitle.clear();
    m_activityMessage.clear();
    m_activityStartedAt.reset();
    m_activityElapsed = Duration::zero();
  });
}

// The self-update check comes with the update service.
QCoro::Task<> IntegrationMonitorState::checkForApplicationUpdate() {
  co_return;
}
