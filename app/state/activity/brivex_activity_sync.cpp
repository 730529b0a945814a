/*
 * Mirrors the backend's routine into the activity through two independent loops. The sync asks
 * what the backend is doing: a busy reply goes through start, which also begins progress polling,
 * while any other readable reply leads to a lock read and then idle, finished or waiting texts.
 * The progress poll updates the message of the running activity and calls finish when the backend
 * says it is no longer busy. After each await the life guard is tested before members are touched,
 * because the object may be gone by then.
 */
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/helpers/json_read.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/state/activity/activity_texts.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/navigation/navigation.h"

// What the backend's own Brivex routine is doing, read every few seconds on the poll lane: the
// activity sync, the progress poll of a running activity and the queue lock. None of these ever
// tells the operator about a failure; a failed read leaves everything as it was.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

QString trimmedTextField(const Json& object, std::string_view key) {
  return json_read::optionalText(object, key).value_or(QString()).trimmed();
}

// A missing member or the text "true" matches neither value, so a reply without a real boolean
// counts as neither busy nor finished.
bool isLiteral(const Json& object, std::string_view key, bool value) {
  const Json& member = json_read::member(object, key);
  return member.is_boolean() && member.get<bool>() == value;
}

}  // namespace

QCoro::Task<> BrivexActivity::syncActivityState() {
  const auto guard = lifeGuard();
  if (!guard || m_syncingActivity) co_return;
  // Raised before the first await, so a timer tick or a countdown reaching zero during a slow
  // request returns at the check above instead of starting a second sync.
  m_syncingActivity = true;
  const std::optional<Json> reply = readObjectReply(
      co_await callService(m_context, Service::Monitor, monitor_api::kBrivexActivity));
  if (!guard) co_return;
  if (reply && isLiteral(*reply, "isBusy", true)) {
    const auto startedAt = json_read::localDateTime(*reply, "startedAt");
    QString title = trimmedTextField(*reply, "title");
    if (title.isEmpty()) title = u"Buscando respostas"_s;
    QString message = activity_texts::formatProgress(*reply);
    if (message.trimmed().isEmpty()) {
      const auto own = json_read::optionalText(*reply, "message");
      // The default text applies when the reply has no message to read, not when the message is
      // merely blank.
      message = own ? own->trimmed() : u"Consultando a Brivex."_s;
    }
    // Passing the backend's own start time keeps the elapsed time right when the routine began
    // before this sync noticed it. The fixed key is the one the progress poll then asks for.
    start(title, message, u"brivex"_s, startedAt);
  } else if (reply) {
    const std::optional<BrivexLockStatus> lock = co_await readLockStatus();
    if (!guard) co_return;
    if (lock) setLockStatus(*lock);
    // Tested after the lock read because an activity may have started during that wait. One that
    // is running keeps its texts, and its end is left to the progress poll or to whoever started
    // it.
    if (!m_activityRunning) {
      const QString title = trimmedTextField(*reply, "title");
      const QString message = trimmedTextField(*reply, "message");
      std::optional<QString> status = json_read::optionalText(*reply, "status");
      if (status) status = status->trimmed().toLower();
      // An active lock is shown as waiting except in the pricing view, where the ordinary idle or
      // finished texts appear. A failed lock read also counts as not waiting.
      m_activityWaiting =
          lock && lock->isActive && m_navigation.currentView() != MonitorView::Pricing;
      if (m_activityWaiting) {
        m_activityTitle = u"Brivex aguardando liberar"_s;
        m_activityMessage = activity_texts::formatLockActivity(*lock, m_context.clock.now());
      } else {
        // The reply's title is tested for being empty but not shown. A non-empty title with status
        // " Success " is lowered to "success" and gives the finished title for that word.
        m_activityTitle = title.isEmpty() || status == u"idle"_s
                              ? u"Backend ocioso"_s
                              : activity_texts::finishedTitle(status);
        m_activityMessage = message.isEmpty() ? u"Aguardando proximo timer."_s : message;
      }
      m_activityRunning = false;
      notify();
    }
  }
  m_syncingActivity = false;
}

void BrivexActivity::startProgressPolling() {
  pollProgress();
  m_activityProgressTimer.start();
}

QCoro::Task<> BrivexActivity::pollProgress() {
  const auto guard = lifeGuard();
  if (!guard || !m_activityProgressKey || !m_activityRunning) co_return;
  // Copied before the await, since start or finish can replace or clear the member while the
  // request is on its way.
  const QString key = *m_activityProgressKey;
  PathArgs args{{u"progressKey"_s, key}};
  const std::optional<Json> reply = readObjectReply(co_await callService(
      m_context, Service::Monitor, monitor_api::kActivityProgress, std::move(args)));
  // A late reply never touches a newer activity.
  if (!guard || !reply || !m_activityRunning || m_activityProgressKey != key) co_return;
  const QString progress = activity_texts::formatProgress(*reply);
  // Anything but a literal false means still running, and a blank progress text leaves the
  // previous message in place.
  if (!isLiteral(*reply, "isBusy", false)) {
    if (!progress.trimmed().isEmpty()) {
      m_activityMessage = progress;
      notify();
    }
    co_return;
  }
  // A "finished" right after the start may still describe the previous run: the next poll
  // decides.
  if (m_activityStartedAt && m_activityStartedAt->msecsTo(m_context.clock.now()) <
                                 m_context.durations[Dur::ProgressFinishedGuard].count())
    co_return;
  const QString title = activity_texts::finishedTitle(json_read::optionalText(*reply, "status"));
  QString message = progress.trimmed().isEmpty() ? trimmedTextField(*reply, "message") : progress;
  finish(title, message);
}

QCoro::Task<std::optional<BrivexLockStatus>> BrivexActivity::readLockStatus() {
  const auto guard = lifeGuard();
  if (!guard) co_return std::nullopt;
  const std::optional<Json> reply =
      readObjectReply(co_await callService(m_context, Service::Monitor, monitor_api::kBrivexLock));
  if (!guard || !reply) co_return std::nullopt;
  // An empty result means the read failed, while a readable reply gives a status even when the
  // lock is inactive. Callers rely on that difference to keep the old status on failure.
  co_return BrivexLockStatus::fromJson(*reply);
}

QCoro::Task<> BrivexActivity::loadLockStatus() {
  const auto guard = lifeGuard();
  const std::optional<BrivexLockStatus> lock = co_await readLockStatus();
  if (!guard || !lock) co_return;
  setLockStatus(*lock);
}
