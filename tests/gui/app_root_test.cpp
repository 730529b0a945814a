/*
 * Runs the application root with its window against preferences held in memory, in a slow store,
 * or in a real file, and checks that the theme mode travels from store to root to window and back.
 * A choice is written first and applied only once the write succeeds. Most tests build the store
 * before the root, so the root goes first on the way out. Theme changes are animated, so colours
 * are compared only after the scope stops animating. The last test starts the built program as a
 * separate process instead.
 */
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QCalendarWidget>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main/app_root.h"
#include "app/platform/linux/settings_preferences.h"
#include "app/shell/model/window_placement.h"
#include "app/theme/delmora_theme.h"
#include "gallery/src/overlay/overlay_layer.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/support/app/in_memory_preferences.h"

using namespace Qt::StringLiterals;

TEST(BrivexApp, WindowOpensWithItsTitleAndCloses) {
  InMemoryPreferences preferences;
  BrivexApp root(preferences);
  root.show();
  // Showing is asynchronous on a windowing system, so the test waits for exposure before it closes
  // the window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root.window()));
  EXPECT_EQ(root.window().windowTitle(), u"Monitor Brivex by Delmora"_s);
  EXPECT_TRUE(root.window().close());
  EXPECT_FALSE(root.window().isVisible());
}

// Whatever the screen, the window opens on it whole, and may be made as small as the compact
// shell allows.
TEST(BrivexApp, TheWindowOpensInsideItsScreensFreeArea) {
  InMemoryPreferences preferences;
  BrivexApp root(preferences);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root.window()));
  const QRect available = root.window().screen()->availableGeometry();
  // Placed again once the frame is known, on the event loop's next turn.
  ASSERT_TRUE(QTest::qWaitFor([&] { return available.contains(root.window().frameGeometry()); }));
  const QRect outer = root.window().frameGeometry(), inner = root.window().geometry();
  // QRect's right and bottom are one less than the true edge, but both rectangles share that
  // offset, so the differences are exact: an outer left of 100 and an inner left of 104 give a
  // left margin of 4.
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  // The largest client area that still fits on the screen once the frame is drawn around it.
  const QSize room = available.marginsRemoved(frame).size();
  // boundedTo takes the smaller width and the smaller height separately, so a screen that is only
  // too short cuts the height and leaves the design width.
  EXPECT_EQ(root.window().size(), kDesignWindowSize.boundedTo(room));
  EXPECT_EQ(root.window().minimumSize(), kMinimumWindowSize.boundedTo(room));
}

TEST(BrivexApp, ReadsTheStoredThemeModeOnce) {
  InMemoryPreferences preferences;
  // Stored before the root is built, since nothing later in the test asks it to read again.
  preferences.values.insert(u"theme_mode"_s, u"dark"_s);
  BrivexApp root(preferences);
  EXPECT_EQ(root.themeMode(), ThemeMode::Dark);
  EXPECT_EQ(root.window().themeMode(), ThemeMode::Dark);
}

TEST(BrivexApp, TheFrameDrawsInTheModesThemeAndChangesItOver200Ms) {
  InMemoryPreferences preferences;
  preferences.values.insert(u"theme_mode"_s, u"dark"_s);
  BrivexApp root(preferences);
  IntegrationMonitor& window = root.window();
  EXPECT_EQ(DelmoraThemeContext::delmora(&window).background, AppDelmoraColors::dark()->background);

  window.setThemeMode(ThemeMode::Light);
  delmora::ThemeScope* scope = delmora::ThemeScope::on(&window);
  ASSERT_NE(scope, nullptr);
  // Checked with no turn of the event loop in between, so the transition has to begin inside
  // setThemeMode itself.
  EXPECT_TRUE(scope->animating());
  EXPECT_EQ(scope->theme().motion.themeChange, 200);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !scope->animating(); }, 10000));
  EXPECT_EQ(DelmoraThemeContext::delmora(&window).background,
            AppDelmoraColors::light()->background);
  // Qt's own widgets colour themselves from the palette, so it has to arrive at the same colour as
  // the theme.
  EXPECT_EQ(window.palette().color(QPalette::Window), AppDelmoraColors::light()->background);
}

TEST(BrivexApp, ChoosingAThemeStoresItThenApplies) {
  InMemoryPreferences preferences;
  {
    // The block destroys the first root before the second is built, so the preferences alone carry
    // the mode across.
    BrivexApp root(preferences);
    QSignalSpy changes(&root, &BrivexApp::themeModeChanged);
    // Runs a nested event loop until the coroutine finishes, so the lines below see the finished
    // state.
    QCoro::waitFor(root.setThemeMode(ThemeMode::Dark));
    EXPECT_EQ(preferences.values.value(u"theme_mode"_s).toString(), u"dark"_s);
    EXPECT_EQ(root.themeMode(), ThemeMode::Dark);
    EXPECT_EQ(root.window().themeMode(), ThemeMode::Dark);
    EXPECT_EQ(changes.count(), 1);
  }
  // The next start opens dark again.
  BrivexApp restarted(preferences);
  EXPECT_EQ(restarted.themeMode(), ThemeMode::Dark);

  // A failed write changes nothing.
  preferences.failWrites = true;
  QSignalSpy changes(&restarted, &BrivexApp::themeModeChanged);
  // System differs from the current Dark, so a mode applied despite the failed write would show in
  // the checks below.
  QCoro::waitFor(restarted.setThemeMode(ThemeMode::System));
  EXPECT_EQ(restarted.themeMode(), ThemeMode::Dark);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(preferences.values.value(u"theme_mode"_s).toString(), u"dark"_s);
}

namespace {

// Reads the theme the frame really has rather than the mode asked for. The scope is dereferenced
// unchecked, so the window must already have one.
delmora::Brightness frameBrightness(IntegrationMonitor& window) {
  return delmora::ThemeScope::on(&window)->theme().brightness;
}

// Stores like the memory store, but each write completes only after a turn of the event loop,
// noting how the frame looked when the write was asked for.
class SlowPreferences final : public Preferences {
 public:
  std::optional<QString> string(const QString& key) const override { return memory.string(key); }
  std::optional<bool> boolean(const QString& key) const override { return memory.boolean(key); }
  // The changes are taken by value so that they live in the coroutine's frame across the sleep; a
  // reference could outlast the caller's list.
  QCoro::Task<Result<void>> write(QList<PreferenceChange> changes) override {
    // Runs before the first suspension, hence still inside the caller's request. With no window
    // set, the brightness stays empty.
    if (window) brightnessAtWrite = frameBrightness(*window);
    co_await QCoro::sleepFor(std::chrono::milliseconds(30));
    co_return co_await memory.write(std::move(changes));
  }

  InMemoryPreferences memory;
  // Borrowed, and null at first: the store must exist before the root that is built on it, so the
  // test fills this in afterwards.
  IntegrationMonitor* window = nullptr;
  // Empty until a write is asked for with a window set, so a write that never came cannot pass for
  // a light frame.
  std::optional<delmora::Brightness> brightnessAtWrite;
};

// Sets the application palette for one test, as the platform does when the system's colours
// change, and puts the previous one back at the end.
struct ApplicationPalette {
  // The palette is saved in the initializer list, before turn replaces it; turn also builds on the
  // saved copy.
  explicit ApplicationPalette(QColor window) : saved(QGuiApplication::palette()) { turn(window); }
  ~ApplicationPalette() { QGuiApplication::setPalette(saved); }
  void turn(QColor window) const {
    // Starts from the saved palette each time, so successive turns do not pile up and only the
    // Window colour differs from the original.
    QPalette palette = saved;
    palette.setColor(QPalette::Window, window);
    QGuiApplication::setPalette(palette);
  }
  QPalette saved;
};

const QColor kSystemDark(0x20, 0x20, 0x20);

}  // namespace

TEST(BrivexApp, TheStoredModeGivesTheFramesTheme) {
  // With a light system, a value that falls back to the system and one that falls back to light
  // both give Light. The "Dark" and "DARK" cases then show that the match is case-sensitive.
  ApplicationPalette systemLight(Qt::white);
  const struct {
    std::optional<QString> stored;
    delmora::Brightness brightness;
  } cases[] = {
      {std::nullopt, delmora::Brightness::Light}, {u""_s, delmora::Brightness::Light},
      {u"Dark"_s, delmora::Brightness::Light},    {u"DARK"_s, delmora::Brightness::Light},
      {u"light"_s, delmora::Brightness::Light},   {u"dark"_s, delmora::Brightness::Dark},
      {u"system"_s, delmora::Brightness::Light},
  };
  for (const auto& c : cases) {
    InMemoryPreferences preferences;
    // An absent key is left out of the store altogether, which is a different case from a key
    // holding some text.
    if (c.stored) preferences.values.insert(u"theme_mode"_s, *c.stored);
    BrivexApp root(preferences);
    EXPECT_EQ(frameBrightness(root.window()), c.brightness)
        << c.stored.value_or(u"(absent)"_s).toStdString();
  }
}

TEST(BrivexApp, SystemModeFollowsTheSystemsPalette) {
  InMemoryPreferences preferences;
  preferences.values.insert(u"theme_mode"_s, u"system"_s);
  {
    // Set before the root is built, so this covers the system's colour at start; the later turns
    // cover changes while running.
    ApplicationPalette systemDark(kSystemDark);
    BrivexApp root(preferences);
    EXPECT_EQ(frameBrightness(root.window()), delmora::Brightness::Dark);
  }
  ApplicationPalette system(Qt::white);
  // Held by pointer so that the window can be destroyed midway while the palette guard lives on.
  auto root = std::make_unique<BrivexApp>(preferences);
  IntegrationMonitor& window = root->window();
  ASSERT_EQ(frameBrightness(window), delmora::Brightness::Light);
  const delmora::ThemeScope* scope = delmora::ThemeScope::on(&window);

  // The frame moves over with the system, both ways, in the theme's own 200 ms.
  const struct {
    QColor system;
    delmora::Brightness brightness;
    QColor background;
  } turns[] = {
      {kSystemDark, delmora::Brightness::Dark, AppDelmoraColors::dark()->background},
      {Qt::white, delmora::Brightness::Light, AppDelmoraColors::light()->background},
  };
  // Starting from Light, the turns go dark and then light, so each is a real change; a turn to the
  // current brightness would have no transition for the first assertion to find.
  for (const auto& turn : turns) {
    SCOPED_TRACE(turn.system.name().toStdString());
    system.turn(turn.system);
    ASSERT_TRUE(scope->animating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scope->animating(); }, 2000));
    EXPECT_EQ(frameBrightness(window), turn.brightness);
    EXPECT_EQ(window.palette().color(QPalette::Window), turn.background);
  }

  // A mode of its own leaves the system's changes unheard.
  window.setThemeMode(ThemeMode::Light);
  // The frame is light by its own mode here, so following the system would turn it dark and fail
  // the check below.
  system.turn(kSystemDark);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !scope->animating(); }, 2000));
  EXPECT_EQ(frameBrightness(window), delmora::Brightness::Light);

  // A window that is gone hears nothing more.
  root.reset();
  // There is nothing to compare: the test passes if these changes do not reach the destroyed
  // window. The window reference and the scope pointer are dangling from the reset on. White comes
  // first because the palette is dark now, so both calls change it.
  system.turn(Qt::white);
  system.turn(kSystemDark);
}

TEST(BrivexApp, ChoosingDarkStoresItBeforeTheFrameTurnsDark) {
  SlowPreferences preferences;
  BrivexApp root(preferences);
  preferences.window = &root.window();
  // Nothing is stored, so the frame opens light. Without this the brightness noted at the write
  // would prove nothing about the order.
  ASSERT_EQ(frameBrightness(root.window()), delmora::Brightness::Light);

  // The task starts at once and runs until the store's sleep suspends it, so the checks before
  // waitFor see the choice half done.
  QCoro::Task<> choice = root.window().chooseThemeMode(ThemeMode::Dark);
  EXPECT_EQ(preferences.brightnessAtWrite, delmora::Brightness::Light);
  EXPECT_FALSE(choice.isReady());
  EXPECT_EQ(frameBrightness(root.window()), delmora::Brightness::Light);  // write still pending
  QCoro::waitFor(std::move(choice));
  EXPECT_EQ(preferences.memory.values.value(u"theme_mode"_s), QVariant(u"dark"_s));
  EXPECT_EQ(root.themeMode(), ThemeMode::Dark);
  delmora::ThemeScope* scope = delmora::ThemeScope::on(&root.window());
  // The finished choice has only started the transition; the dark colours are compared once it
  // ends.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !scope->animating(); }, 10000));
  EXPECT_EQ(scope->theme().brightness, delmora::Brightness::Dark);
  EXPECT_EQ(root.window().palette().color(QPalette::Window), AppDelmoraColors::dark()->background);
}

TEST(BrivexApp, ARestartOpensInTheChosenMode) {
  QTemporaryDir folder;
  const QString path = folder.filePath(u"preferences.ini"_s);
  {
    // Store and root both end with this block, so the reopened store can know the mode only from
    // the file.
    auto store = SettingsPreferences::open(path);
    ASSERT_TRUE(store.ok());
    // Dereferenced twice: first the result, then the pointer it holds.
    BrivexApp root(**store);
    QCoro::waitFor(root.setThemeMode(ThemeMode::Dark));
  }
  auto reopened = SettingsPreferences::open(path);
  ASSERT_TRUE(reopened.ok());
  BrivexApp root(**reopened);
  EXPECT_EQ(root.themeMode(), ThemeMode::Dark);
  EXPECT_EQ(frameBrightness(root.window()), delmora::Brightness::Dark);
}

TEST(BrivexApp, AFailedWriteLeavesTheThemeAsItWasAndShowsNothing) {
  InMemoryPreferences preferences;
  preferences.failWrites = true;
  BrivexApp root(preferences);
  root.show();
  QCoro::waitFor(root.window().chooseThemeMode(ThemeMode::Dark));
  EXPECT_EQ(root.themeMode(), ThemeMode::Light);
  EXPECT_EQ(root.window().themeMode(), ThemeMode::Light);
  const delmora::ThemeScope* scope = delmora::ThemeScope::on(&root.window());
  // Checked at once, so even a transition that started and led back to light would be caught.
  EXPECT_FALSE(scope->animating());
  EXPECT_EQ(scope->theme().brightness, delmora::Brightness::Light);
  EXPECT_TRUE(delmora::OverlayLayer::of(&root.window()).entries().isEmpty());
}

TEST(BrivexApp, TheToolkitsOwnWordsAreEnglish) {
  InMemoryPreferences preferences;
  BrivexApp root(preferences);
  EXPECT_EQ(root.window().locale(), QLocale(QLocale::English, QLocale::UnitedStates));
  // A child widget inherits its parent's locale, so the calendar shows what Qt's own widgets
  // inside the window will use, whatever the machine's language.
  QCalendarWidget calendar(&root.window());
  EXPECT_EQ(calendar.locale().monthName(1), u"January"_s);
}

// The real program, started with a configuration folder that is a file: the preferences cannot
// be opened, so it ends with 1 before any window and says nothing.
TEST(TolvaraProgram, EndsWithOneAndShowsNothingWhenThePreferencesCannotBeOpened) {
  QTemporaryDir folder;
  QFile blocker(folder.filePath(u"config"_s));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  // Opening for writing created the file, and a regular file at this path means no folder or
  // settings file can be made beneath it.
  blocker.close();
  QProcess program;
  // Starts from the current environment so that the program still finds what it needs to run; just
  // the two variables below are replaced.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"XDG_CONFIG_HOME"_s, blocker.fileName());
  environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(TOLVARA_PROGRAM), {});
  // Also false when the program could not be started, so the exit checks below are reached only
  // after a real run.
  ASSERT_TRUE(program.waitForFinished(30000));
  // Tells a deliberate end from a crash, after which the exit code means nothing.
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 1);
  EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
  EXPECT_TRUE(program.readAllStandardError().isEmpty());
}
