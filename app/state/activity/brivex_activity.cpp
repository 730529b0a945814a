/*
 * Moves the top-bar activity between running, finished and cleared, and keeps the return-check
 * countdown that an activity suspends. Starting an activity stops the countdown and drops its
 * deadline. Finishing freezes the elapsed time, arms a fresh countdown and leaves the texts to a
 * one-shot timer that clears them. Each transition writes its fields before calling notify, so a
 * listener reading the getters sees one consistent state.
 */
#include "app/state/activity/brivex_activity.h"

#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/state/settings/settings_form.h"

namespace {

BrivexActivity::Duration since(const QDateTime& start, const QDateTime& now) {
  return BrivexActivity::Duration(start.msecsTo(now));
}

}  // namespace

BrivexActivity::BrivexActivity(AppContext& context, const SettingsForm& form,
                               const Navigation& navigation, QObject* parent)
    : StatePart(parent), m_context(context), m_form(form), m_navigation(navigation) {
  // The constructor sets periods and connections but starts no timer, so nothing ticks until
  // startSync, start or scheduleNextReturnCheck is called.
  const Durations& durations = m_context.durations;
  m_returnCheckCountdownTimer.setInterval(durations[Dur::CountdownTick]);
  m_activityClearTimer.setInterval(durations[Dur::ActivityClear]);
  m_activityClearTimer.setSingleShot(true);
  m_activityElapsedTimer.setInterval(durations[Dur::ElapsedTick]);
  m_activityProgressTimer.setInterval(durations[Dur::ProgressPollPeriod]);
  m_activitySyncTimer.setInterval(durations[Dur::ActivitySyncPeriod]);
  connect(&m_returnCheckCountdownTimer, &QTimer::timeout, this,
          &BrivexActivity::updateReturnCountdown);
  connect(&m_activitySyncTimer, &QTimer::timeout, this, [this] { syncActivityState(); });
  connect(&m_activityElapsedTimer, &QTimer::timeout, this, &BrivexActivity::updateElapsed);
  // Polls are not serialised: each tick starts its own.
  connect(&m_activityProgressTimer, &QTimer::timeout, this, [this] { pollProgress(); });
  connect(&m_activityClearTimer, &QTimer::timeout, this, &BrivexActivity::clearFinished);
}

void BrivexActivity::startSync() {
  // The zero delay lets the caller finish its own work before the first request, and the periodic
  // timer would otherwise make the top bar wait a whole period.
  QTimer::singleShot(0, this, [this] { syncActivityState(); });
  m_activitySyncTimer.start();
}

void BrivexActivity::stopTimers() {
  for (QTimer* timer : {&m_returnCheckCountdownTimer, &m_activityClearTimer,
                        &m_activityElapsedTimer, &m_activityProgressTimer, &m_activitySyncTimer})
    timer->stop();
}

void BrivexActivity::scheduleNextReturnCheck(bool notifyChange) {
  // The "minute" comes from the durations table, so tests can run the countdown quickly.
  const Duration period = m_context.durations[Dur::CountdownMinute] * m_form.pollingMinutes();
  // The deadline is stored as an instant and later ticks subtract the clock from it. With a minute
  // of 60000 ms and 5 polling minutes it lies 300000 ms ahead.
  m_nextReturnCheckAt = m_context.clock.now().addMSecs(period.count());
  setReturnCountdown(period, notifyChange);
  m_returnCheckCountdownTimer.start();
}

void BrivexActivity::setReturnCountdown(Duration remaining, bool notifyChange) {
  m_returnCheckRemaining = remaining;
  if (notifyChange) notify();
}

void BrivexActivity::updateReturnCountdown() {
  // Without a deadline there is nothing to subtract from, so this tick arms a full period instead.
  if (!m_nextReturnCheckAt) {
    scheduleNextReturnCheck();
    return;
  }
  const QDateTime now = m_context.clock.now();
  Duration remaining(now.msecsTo(*m_nextReturnCheckAt));
  if (remaining <= Duration::zero()) {
    // Reaching zero starts nothing at the backend; it only looks at the activity at once.
    syncActivityState();
    const Duration period = m_context.durations[Dur::CountdownMinute] * m_form.pollingMinutes();
    // The new period counts from this tick's reading of the clock, so a tick that came late does
    // not shorten the next round.
    m_nextReturnCheckAt = now.addMSecs(period.count());
    remaining = period;
  }
  setReturnCountdown(remaining, true);
}

void BrivexActivity::start(QString title, QString message, std::optional<QString> progressKey,
                           std::optional<QDateTime> startedAt) {
  m_activityClearTimer.stop();
  m_activityElapsedTimer.stop();
  m_activityProgressTimer.stop();
  m_returnCheckCountdownTimer.stop();
  m_nextReturnCheckAt.reset();
  // One reading serves both as the default start and as the end of the elapsed time, so an
  // activity without a given start begins at exactly zero.
  const QDateTime now = m_context.clock.now();
  m_activityStartedAt = startedAt.value_or(now);
  m_activityProgressKey = progressKey;
  m_returnCheckRemaining = Duration::zero();
  m_activityElapsed = since(*m_activityStartedAt, now);
  m_activityTitle = std::move(title);
  m_activityMessage = std::move(message);
  m_activityRunning = true;
  m_activityWaiting = false;
  notify();
  m_activityElapsedTimer.start();
  // This has to come last: the first poll runs at once and returns early unless the key and the
  // running flag are already set.
  if (progressKey) startProgressPolling();
}

void BrivexActivity::updateElapsed() {
  if (!alive() || !m_activityStartedAt || !m_activityRunning) return;
  m_activityElapsed = since(*m_activityStartedAt, m_context.clock.now());
  notify();
}

void BrivexActivity::finish(QString title, QString message) {
  m_activityClearTimer.stop();
  m_activityElapsedTimer.stop();
  m_activityProgressTimer.stop();
  // Dropping the key and the running flag makes a poll that is still waiting for its reply discard
  // it, so it cannot finish the activity twice.
  m_activityProgressKey.reset();
  if (!alive()) return;
  m_activityElapsed =
      m_activityStartedAt ? since(*m_activityStartedAt, m_context.clock.now()) : m_activityElapsed;
  m_returnCheckRemaining = Duration::zero();
  m_activityTitle = std::move(title);
  m_activityMessage = std::move(message);
  m_activityRunning = false;
  m_activityWaiting = false;
  notify();
  // This notifies a second time, now with the full period in place of the zero shown just before.
  scheduleNextReturnCheck();
  m_activityClearTimer.start();
}

void BrivexActivity::clearFinished() {
  // An activity started since the finish keeps its texts.
  if (!alive() || m_activityRunning) return;
  m_activityTitle.clear();
  m_activityMessage.clear();
  m_activityWaiting = false;
  m_activityStartedAt.reset();
  m_activityElapsed = Duration::zero();
  notify();
}

void BrivexActivity::setLockStatus(const BrivexLockStatus& lock) {
  // An equal status is dropped here, so repeated syncs of an unchanged lock emit nothing.
  if (lock == m_lockStatus) return;
  m_lockStatus = lock;
  if (alive()) emit lockChanged();
}
