#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

#include "app/helpers/state_part.h"
#include "app/records/brivex_lock_status.h"

struct AppContext;
class Navigation;
class SettingsForm;

// The one current Brivex activity of the top bar, the countdown to the next return check and
// the queue lock. Commands and screens start and finish activities; the backend's own routine
// is mirrored every few seconds on the poll lane, and a failed read leaves everything as it
// was. Shown times derive from the clock, so coarse timers never drift. The top bar follows
// `changed` alone; `lockChanged` announces a new lock state.
class BrivexActivity final : public StatePart {
  Q_OBJECT
 public:
  using Duration = std::chrono::milliseconds;

  BrivexActivity(AppContext& context, const SettingsForm& form, const Navigation& navigation,
                 QObject* parent = nullptr);

  const QString& activityTitle() const { return m_activityTitle; }
  const QString& activityMessage() const { return m_activityMessage; }
  bool activityRunning() const { return m_activityRunning; }
  // The shown activity is the wait for another routine's queue lock to be released.
  bool activityWaiting() const { return m_activityWaiting; }
  Duration activityElapsed() const { return m_activityElapsed; }
  const std::optional<QDateTime>& activityStartedAt() const { return m_activityStartedAt; }
  const std::optional<QString>& activityProgressKey() const { return m_activityProgressKey; }
  Duration returnCheckRemaining() const { return m_returnCheckRemaining; }
  const std::optional<QDateTime>& nextReturnCheckAt() const { return m_nextReturnCheckAt; }
  const BrivexLockStatus& lockStatus() const { return m_lockStatus; }

  // A new activity replaces the shown one; with a progress key its progress is polled.
  void start(QString title, QString message, std::optional<QString> progressKey = std::nullopt,
             std::optional<QDateTime> startedAt = std::nullopt);
  // The activity stays shown finished for a while, then clears.
  void finish(QString title, QString message);

  // Arms the countdown to the next return check; silently while the window is being set up.
  void scheduleNextReturnCheck(bool notifyChange = true);
  // Starts the periodic sync; the first one runs at the next turn of the event loop.
  void startSync();
  // Stops the timers in the order countdown, clear, elapsed, progress, sync.
  void stopTimers();

  QCoro::Task<> syncActivityState();
  QCoro::Task<> loadLockStatus();

 signals:
  void lockChanged();

 private:
  void setReturnCountdown(Duration remaining, bool notifyChange);
  void updateReturnCountdown();
  void updateElapsed();
  void clearFinished();
  void startProgressPolling();
  QCoro::Task<> pollProgress();
  QCoro::Task<std::optional<BrivexLockStatus>> readLockStatus();
  void setLockStatus(const BrivexLockStatus& lock);

  AppContext& m_context;
  const SettingsForm& m_form;
  const Navigation& m_navigation;

  // An inactive timer is "none".
  QTimer m_returnCheckCountdownTimer;
  QTimer m_activityClearTimer;
  QTimer m_activityElapsedTimer;
  QTimer m_activityProgressTimer;
  QTimer m_activitySyncTimer;
  std::optional<QDateTime> m_nextReturnCheckAt;
  Duration m_returnCheckRemaining{0};
  std::optional<QDateTime> m_activityStartedAt;
  Duration m_activityElapsed{0};
  QString m_activityTitle;
  QString m_activityMessage;
  std::optional<QString> m_activityProgressKey;
  bool m_activityRunning = false;
  bool m_activityWaiting = false;
  bool m_syncingActivity = false;
  BrivexLockStatus m_lockStatus{
      false, {}, {}, {}, {}, {}, QStringLiteral("Status do lock ainda nao carregado.")};
};
