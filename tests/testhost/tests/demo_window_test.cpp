/*
 * Runs a real host on a named scenario in each test, then checks both what the window shows and
 * what the state holds. The fixture starts the host, waits for it to settle and keeps it; home()
 * and shownBody() read through it, so a test has to call start() first. Screens, toasts and
 * dialogs change through the event loop, which is why the tests wait on conditions and do not
 * check straight after an action.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoroTask>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/api/failure_texts/failure_text.h"
#include "app/platform/linux/settings_preferences.h"
#include "app/shell/monitor_home.h"
#include "app/shell/version_pill.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/commands/long_commands.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_session.h"
#include "app/widgets/app_style.h"
#include "gallery/src/feedback/delmora_alert.h"
#include "gallery/src/feedback/notification_card.h"
#include "gallery/src/overlay/modal_host.h"
#include "tests/testhost/demo_shots.h"
#include "tests/testhost/test_host.h"

// The demo's window as scripts/app-demo opens it: the real window UI, pickers and dialogs over
// the in-process fakes.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// GoogleTest makes a new fixture object for each test, so each has a host of its own.
class DemoWindow : public testing::Test {
 protected:
  // As the program and the test host set the application up, so the pictures look the same.
  static void SetUpTestSuite() {
    // Done once for the suite, since locale and style belong to the application and not to one
    // host. The application takes ownership of the style.
    QLocale::setDefault(frameLocale());
    QApplication::setStyle(new AppStyle);
  }

  // The host started and shown, its start over; none when it could not start.
  TestHost* start(const HostSetup& setup) {
    auto started = TestHost::start(setup);
    // The reason is recorded here; the null then lets the caller's ASSERT_NE stop the test before
    // it touches the host.
    if (!started) {
      ADD_FAILURE() << failureText(started.failure()).toStdString();
      return nullptr;
    }
    host = std::move(started).value();
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. A start that
    // never settles is reported, and the test still goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host->window()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return startSettled(*host); }, 10000));
    return host.get();
  }

  MonitorHome& home() const { return *qobject_cast<MonitorHome*>(host->window().centralWidget()); }
  std::optional<BodyChoice> shownBody() const { return home().bodyHost().choice(); }

  std::unique_ptr<TestHost> host;
};

// The other fields stay empty: no update check, no named view, and preferences in memory.
HostSetup demo(const QString& scenario) {
  HostSetup setup;
  setup.scenario = scenario;
  return setup;
}

}  // namespace

TEST_F(DemoWindow, SevenTapsOnTheVersionPillShowTheUnlockToastOnTheWindow) {
  ASSERT_NE(start(demo(u"three_branches_running"_s)), nullptr);
  TestHost& h = *host;
  VersionPill& pill = home().topBar().versionPill();
  ASSERT_TRUE(pill.isVisible());
  // Six taps, one short of the threshold, show that editing does not unlock early; the click after
  // the check is the seventh.
  for (int tap = 0; tap < 6; ++tap) QTest::mouseClick(&pill, Qt::LeftButton);
  EXPECT_FALSE(h.state().navigation().editingUnlocked());
  QTest::mouseClick(&pill, Qt::LeftButton);
  EXPECT_TRUE(h.state().navigation().editingUnlocked());

  delmora::DAlertOverlay* toast = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (toast = shownToast(h.window(), u"Alteracao liberada"_s)) != nullptr; }, 10000));
  // The message comes wrapped to the card's width, so its lines are joined again and the check
  // does not depend on where they break.
  EXPECT_EQ(toast->card().messageLines(toast->card().width()).join(u' '),
            u"Dados liberados para alteracao nesta sessao."_s);
}

TEST_F(DemoWindow, TheFullLoadAsksInAnInWindowDialogAndCancellingSendsNothing) {
  ASSERT_NE(start(demo(u"validated_three_branches"_s)), nullptr);
  TestHost& h = *host;
  // Held and not awaited, because it stays suspended until the dialog is answered by the click
  // below.
  QCoro::Task<> sending = h.state().commands().sendFiscalDocumentsFullLoad();
  delmora::ModalHost& modals = delmora::ModalHost::of(&h.window());
  ASSERT_TRUE(QTest::qWaitFor([&] { return modals.current() != nullptr; }, 10000));
  delmora::ModalCard& card = *modals.current();
  EXPECT_EQ(card.titleLabel()->text(), u"Enviar carga geral"_s);
  ASSERT_TRUE(QTest::qWaitFor([&] { return card.isVisible(); }, 10000));

  // Looked up by object name, so the button's wording does not matter here.
  auto* cancel = card.findChild<QWidget*>(u"dialogCancel"_s);
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
  // Runs the command to its end before the checks; looking earlier could miss a request it had yet
  // to send.
  QCoro::waitFor(std::move(sending));
  EXPECT_EQ(modals.current(), nullptr);
  EXPECT_TRUE(
      h.monitor()->requests("POST", "/api/monitor/fiscal-documents/send-full-load").isEmpty());
}

TEST_F(DemoWindow, TheRunningActivityCountsFromTheScenariosStartNotFromTheWindowsOpening) {
  ASSERT_NE(start(demo(u"three_branches_running"_s)), nullptr);
  TestHost& h = *host;
  // The routine's start was moved along with the scenario's "now". A count from the window's
  // opening would be only seconds long at this point and fail the check below.
  ASSERT_TRUE(QTest::qWaitFor([&] { return h.state().activity().activityRunning(); }, 10000));
  // The scenario's routine began 150 s before it was loaded, so it has run at least that long.
  EXPECT_GE(h.state().activity().activityElapsed(), 150s);
}

TEST_F(DemoWindow, AScenarioWithoutAStoredLoginIsAFirstStart) {
  ASSERT_NE(start(demo(u"fresh_install"_s)), nullptr);
  TestHost& h = *host;
  // The settings open by themselves, and every other screen stays behind the gate.
  EXPECT_FALSE(h.state().session().trelmoValidated());
  EXPECT_EQ(h.state().navigation().currentView(), MonitorView::Settings);
  EXPECT_FALSE(h.state().bodyChoice().gate);
  h.state().navigation().selectView(MonitorView::Products);
  // The body follows the state with a delay, so the gate is waited for. The optional is tested
  // before it is read, as there may be no body yet.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shownBody() && shownBody()->gate; }, 10000));
  // The lists are compared in order, the user before the password.
  EXPECT_EQ(h.state().session().startupSetupMissingItems(),
            (QStringList{u"Usuario do Trelmo."_s, u"Senha do Trelmo."_s}));
}

TEST_F(DemoWindow, ANamedViewOpensFirstAndAFoldersPreferencesAreTheMachines) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  HostSetup setup = demo(u"three_branches_running"_s);
  setup.view = MonitorView::Pricing;
  setup.preferencesFolder = folder.path();
  ASSERT_NE(start(setup), nullptr);
  TestHost& h = *host;
  EXPECT_EQ(shownBody(), (BodyChoice{false, MonitorView::Pricing}));
  // The folder was empty: the scenario's stored login is not used, and nothing opened the
  // settings over the named view.
  EXPECT_FALSE(h.state().session().trelmoValidated());
  EXPECT_EQ(h.state().navigation().currentView(), MonitorView::Pricing);

  // A second store opened on the same file shows what the host wrote there: the dismissal that
  // goes with a named view, and no login from the scenario.
  auto stored = SettingsPreferences::open(folder.filePath(u"preferences.ini"_s));
  ASSERT_TRUE(stored.ok());
  // The keys are spelled out, so renaming a stored key fails here. A missing flag fails too, as an
  // empty optional is not equal to true.
  EXPECT_EQ((*stored)->boolean(u"settings_dismissed"_s), true);
  EXPECT_EQ((*stored)->string(u"trelmo_user"_s), std::nullopt);
}
