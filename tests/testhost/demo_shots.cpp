/*
 * Takes a started host through its screens and saves a picture of each: the branches view, the
 * toast that tapping the version pill brings, and the full-load dialog. Between steps it polls
 * live widgets from a coroutine, so the event loop goes on painting and animating while it waits.
 * A wait or save that fails ends the run with its own message and leaves the pictures already
 * written. The steps build on each other: the first view is put back before the taps, and the
 * toast is gone before the dialog is asked for.
 */
#include "tests/testhost/demo_shots.h"

#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QTextStream>
#include <chrono>
#include <functional>

#include "app/shell/monitor_home.h"
#include "app/shell/side_panel.h"
#include "app/shell/version_pill.h"
#include "app/state/commands/long_commands.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_session.h"
#include "gallery/src/feedback/delmora_alert.h"
#include "gallery/src/feedback/notification_card.h"
#include "gallery/src/overlay/modal_host.h"
#include "tests/testhost/test_host.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Long enough for a loaded machine; the demo's fakes answer at once.
constexpr auto kShowLimit = 10s;
// Has to reach the count at which editing unlocks: the sixth tap leaves it locked and the seventh
// unlocks it. With fewer, the wait for the toast runs to its limit.
constexpr int kUnlockTaps = 7;
// Both titles are compared exactly with what is on screen, so a reworded one shows up as a wait
// that times out.
const QString kUnlockTitle = u"Alteracao liberada"_s;
const QString kFullLoadTitle = u"Enviar carga geral"_s;

MonitorHome& homeOf(TestHost& host) {
  return *qobject_cast<MonitorHome*>(host.window().centralWidget());
}

// Resumes once `holds` is true, looking again every few milliseconds without blocking the
// window; false when the limit passed first.
QCoro::Task<bool> eventually(std::function<bool()> holds) {
  // The condition is looked at before the deadline, so one that already holds costs no wait and
  // one that turns true during the last sleep still counts.
  const QDeadlineTimer deadline(kShowLimit);
  while (!holds()) {
    if (deadline.hasExpired()) co_return false;
    co_await QCoro::sleepFor(20ms);
  }
  co_return true;
}

// A rect at 10,20 that is 300 wide and 40 high gives "10,20 300x40".
QString geometryText(const QRect& rect) {
  return u"%1,%2 %3x%4"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Saves the window, overlays included, and says what it shows and where.
Result<void> save(QWidget& window, const QDir& folder, const QString& name, const QString& what,
                  const QRect& where) {
  const QString path = folder.filePath(name);
  if (!window.grab().save(path)) return Failure::exception(u"could not write "_s + path);
  QTextStream(stdout) << name << ": " << what << " at " << geometryText(where) << Qt::endl;
  return {};
}

}  // namespace

bool startSettled(TestHost& host) {
  MonitorHome& home = homeOf(host);
  const std::optional<BodyChoice> shown = home.bodyHost().choice();
  if (host.state().session().validatingTrelmo() || !shown || *shown != host.state().bodyChoice())
    return false;
  // The window fits its screen: on a small one the compact shell has no side panel to wait for.
  if (home.shellKind() == ShellKind::Compact) return true;
  // A list without rows has nothing to show and counts as settled; waiting for it to appear could
  // use up the whole limit.
  const QListView& branches = home.sidePanel().branchList();
  return branches.model()->rowCount() == 0 || branches.isVisible();
}

delmora::DAlertOverlay* shownToast(QWidget& window, const QString& title) {
  for (auto* entry : delmora::OverlayLayer::of(&window).entries()) {
    auto* toast = qobject_cast<delmora::DAlertOverlay*>(entry);
    // Stopping at 0.999 leaves room for rounding at the end of the slide. A toast at 0.5 is passed
    // over, and the caller looks again.
    if (toast && toast->card().title() == title && toast->shown() >= 0.999) return toast;
  }
  return nullptr;
}

QCoro::Task<Result<void>> takeDemoShots(TestHost& host, QDir folder) {
  if (!folder.mkpath(u"."_s)) co_return Failure::exception(u"could not make "_s + folder.path());
  QWidget& window = host.window();
  if (!co_await eventually([&] { return startSettled(host); }))
    co_return Failure::exception(u"the window did not settle after its start"_s);

  // The branches screen, its times read from the demo's start as an operator would see them.
  const MonitorView opened = host.state().navigation().currentView();
  host.state().navigation().selectView(MonitorView::Branches);
  if (!co_await eventually([&] { return startSettled(host); }))
    co_return Failure::exception(u"the branches screen did not settle"_s);
  if (const auto saved =
          save(window, folder, u"branches.png"_s, u"the branches screen"_s, window.rect());
      !saved)
    co_return saved;
  host.state().navigation().selectView(opened);
  if (!co_await eventually([&] { return startSettled(host); }))
    co_return Failure::exception(u"the first screen did not settle again"_s);

  VersionPill& pill = homeOf(host).topBar().versionPill();
  if (!pill.isVisible()) co_return Failure::exception(u"the version pill is not shown"_s);
  for (int tap = 0; tap < kUnlockTaps; ++tap) QTest::mouseClick(&pill, Qt::LeftButton);
  // Set inside the condition, so once the wait succeeds it points at the toast found by the last
  // look.
  delmora::DAlertOverlay* toast = nullptr;
  if (!co_await eventually([&] { return (toast = shownToast(window, kUnlockTitle)) != nullptr; }))
    co_return Failure::exception(u"no \""_s + kUnlockTitle + u"\" toast after the taps"_s);
  if (const auto saved = save(window, folder, u"toast.png"_s, u"toast \""_s + kUnlockTitle + u'"',
                              toast->geometry());
      !saved)
    co_return saved;

  // The toast leaves first, so the dialog's picture shows the dialog alone.
  toast->dismiss();
  // Waits for the whole layer to empty, not just for this toast to go.
  if (!co_await eventually([&] { return delmora::OverlayLayer::of(&window).entries().isEmpty(); }))
    co_return Failure::exception(u"the toast did not leave"_s);

  // Kept and not awaited yet: the command waits for the dialog's answer, which is given further
  // down, so awaiting it here would never end.
  QCoro::Task<> asking = host.state().commands().sendFiscalDocumentsFullLoad();
  delmora::ModalHost& modals = delmora::ModalHost::of(&window);
  const auto cardShown = [&] {
    const delmora::ModalCard* card = modals.current();
    return card && card->isVisible() && card->titleLabel()->text() == kFullLoadTitle;
  };
  if (!co_await eventually(cardShown))
    co_return Failure::exception(u"no \""_s + kFullLoadTitle + u"\" dialog"_s);
  delmora::ModalCard& card = *modals.current();
  // A widget's own position is relative to its parent, so the corner is mapped to the window to
  // match the picture.
  const QRect where(card.mapTo(&window, QPoint(0, 0)), card.size());
  if (const auto saved =
          save(window, folder, u"dialog.png"_s, u"dialog \""_s + kFullLoadTitle + u'"', where);
      !saved)
    co_return saved;
  // Dismissing answers the dialog with a cancel, which lets the command finish; awaiting it then
  // keeps it from outliving this run.
  card.dismiss();
  co_await std::move(asking);
  co_return Result<void>();
}
