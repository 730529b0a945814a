/*
 * Runs the built test host as a child process and judges it by its exit code, its two output
 * streams and the files it leaves. runHost does the launching for each test, and reportedPlace
 * reads back from the output where a picture shows its toast or dialog. The refusal tests expect
 * code 2, a reason on the error stream and nothing on standard output; the others expect code 0.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>

// The test host's own arguments, on the program itself (offscreen, as ctest runs it).

using namespace Qt::StringLiterals;

namespace {

struct HostRun {
  int exitCode = -1;
  QString output;
  QString errors;
};

HostRun runHost(const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess host;
  host.setProcessEnvironment(environment);
  host.start(QStringLiteral(TOLVARA_TESTHOST), arguments);
  // False if the program never started or is still running after 60 seconds. The check doesn't
  // stop the test, so the caller's own checks still run on whatever is returned.
  EXPECT_TRUE(host.waitForFinished(60000));
  return {host.exitCode(), QString::fromUtf8(host.readAllStandardOutput()),
          QString::fromUtf8(host.readAllStandardError())};
}

// Where the program's report says a picture shows what it names: "toast.png: toast "..." at
// x,y wxh".
std::optional<QRect> reportedPlace(const QString& output, const QString& line) {
  // The text is escaped so that its dots match only dots, and the closing newline makes the height
  // the end of its line. For example, "at 10,20 300x80" gives QRect(10, 20, 300, 80). A negative
  // coordinate doesn't match, so it gives nullopt.
  const QRegularExpression place(QRegularExpression::escape(line) +
                                 uR"( at (\d+),(\d+) (\d+)x(\d+)\n)"_s);
  const QRegularExpressionMatch match = place.match(output);
  if (!match.hasMatch()) return std::nullopt;
  return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
               match.captured(4).toInt());
}

}  // namespace

TEST(TestHostProgram, AnUnknownViewEndsItWithCodeTwoNamingTheViews) {
  // Differs from a real view name only by its capital letter, so this also shows that case counts.
  const HostRun run = runHost({u"--scenario"_s, u"fresh_install"_s, u"--view"_s, u"Pricing"_s});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.errors.contains(u"unknown view \"Pricing\""_s)) << run.errors.toStdString();
  EXPECT_TRUE(run.errors.contains(u"pricing, fiscal-entry"_s)) << run.errors.toStdString();
  EXPECT_TRUE(run.output.isEmpty()) << run.output.toStdString();
}

TEST(TestHostProgram, ArgumentsItCannotRunWithEndItWithCodeTwoSayingWhy) {
  struct Case {
    QStringList arguments;
    QString said;
  };
  // Each row pairs arguments with a fragment of the expected message. The second row passes no
  // arguments at all, and the fourth gives one address without its scheme.
  const Case cases[] = {
      {{u"--scenario"_s, u"no_such_scenario"_s}, u"no_such_scenario.json"_s},
      {{}, u"give --scenario NAME, or --monitor-url and --sped-url"_s},
      {{u"--monitor-url"_s, u"http://127.0.0.1:5038"_s}, u"--monitor-url and --sped-url"_s},
      {{u"--monitor-url"_s, u"127.0.0.1:5038"_s, u"--sped-url"_s, u"http://127.0.0.1:5045"_s},
       u"as http(s) URLs"_s},
      {{u"--scenario"_s, u"fresh_install"_s, u"--monitor-url"_s, u"http://127.0.0.1:5038"_s},
       u"not both"_s},
      {{u"--scenario"_s, u"fresh_install"_s, u"--quit-after-ms"_s, u"soon"_s}, u"not \"soon\""_s},
      {{u"--scenario"_s, u"fresh_install"_s, u"--update-url"_s,
        u"http://127.0.0.1:9/delmoraengine/v2/manifest.json"_s},
       u"--update-url takes an https URL"_s},
  };
  for (const Case& c : cases) {
    const HostRun run = runHost(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments.join(u' ').toStdString();
    EXPECT_TRUE(run.errors.contains(c.said)) << run.errors.toStdString();
    // Refused before any window or service.
    EXPECT_TRUE(run.output.isEmpty()) << run.output.toStdString();
  }
}

// Anywhere: without a display and without a platform named.
TEST(TestHostProgram, HelpListsTheViewNames) {
  // A copy of the whole environment with only these names taken out, so the child keeps the rest,
  // such as its search paths, and the test's own process isn't changed.
  QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
  for (const QString& name : {u"QT_QPA_PLATFORM"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s})
    noDisplay.remove(name);
  const HostRun run = runHost({u"--help"_s}, noDisplay);
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_TRUE(run.output.contains(u"--view <name>"_s)) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(u"sped-contribuicoes"_s)) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(u"--preferences <DIR>"_s)) << run.output.toStdString();
}

TEST(TestHostProgram, ANamedViewAndAPreferencesFolderStartItThereAndKeepTheStoreInTheFolder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // With --quit-after-ms the program ends by itself after a short run, well within runHost's wait.
  const HostRun run =
      runHost({u"--scenario"_s, u"validated_three_branches"_s, u"--view"_s, u"fiscal-documents"_s,
               u"--preferences"_s, folder.path(), u"--quit-after-ms"_s, u"300"_s});
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_TRUE(run.output.contains(u"monitor backend: http://127.0.0.1:"_s))
      << run.output.toStdString();
  // Read only after the program has exited. If the file or the key is missing, the value is an
  // empty string, so the check below fails then too.
  const QSettings stored(folder.filePath(u"preferences.ini"_s), QSettings::IniFormat);
  EXPECT_EQ(stored.value(u"settings_dismissed"_s).toString(), u"true"_s);
}

// The demo's pictures, made in a folder of the test's own (another run of the suite may be
// making its own meanwhile) and then left in the build's demo_shots folder for looking at.
TEST(TestHostProgram, ShotsSaveTheBranchesTheUnlockToastAndThenTheFullLoadDialog) {
  // The folder and its pictures are deleted when the test ends, so the copies at the end must be
  // made before that.
  const QTemporaryDir made;
  ASSERT_TRUE(made.isValid());
  const QDir folder(made.path());
  const QStringList names{u"branches.png"_s, u"toast.png"_s, u"dialog.png"_s};
  const HostRun run =
      runHost({u"--scenario"_s, u"three_branches_running"_s, u"--shots"_s, folder.path()});
  ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

  const QImage toast(folder.filePath(u"toast.png"_s));
  const QImage dialog(folder.filePath(u"dialog.png"_s));
  ASSERT_FALSE(toast.isNull());
  ASSERT_FALSE(dialog.isNull());
  EXPECT_EQ(toast.size(), dialog.size());
  // This also catches a missing branches.png: an image that can't be loaded has size 0x0, while
  // toast is known to be loaded by now.
  EXPECT_EQ(QImage(folder.filePath(u"branches.png"_s)).size(), toast.size());
  const auto toastPlace = reportedPlace(run.output, u"toast.png: toast \"Alteracao liberada\""_s);
  const auto dialogPlace =
      reportedPlace(run.output, u"dialog.png: dialog \"Enviar carga geral\""_s);
  // Must stop the test on failure, because both places are dereferenced below.
  ASSERT_TRUE(toastPlace && dialogPlace) << run.output.toStdString();
  // One rectangle serves both pictures because their sizes are equal. A place inside it has a
  // centre that can be read in either image.
  const QRect picture(QPoint(0, 0), toast.size());
  EXPECT_TRUE(picture.contains(*toastPlace)) << run.output.toStdString();
  EXPECT_TRUE(picture.contains(*dialogPlace)) << run.output.toStdString();
  // Each picture has its card where the window said: the other picture shows something else
  // there (the toast has left before the dialog opens).
  EXPECT_NE(toast.pixel(toastPlace->center()), dialog.pixel(toastPlace->center()));
  EXPECT_NE(dialog.pixel(dialogPlace->center()), toast.pixel(dialogPlace->center()));

  const QDir kept(QStringLiteral(TOLVARA_DEMO_SHOTS_DIR));
  // mkpath(".") creates the folder itself with any missing parents, and succeeds if it is already
  // there.
  ASSERT_TRUE(kept.mkpath(u"."_s));
  for (const QString& name : names) {
    // Each replaced whole, at once: a run copying the same picture meanwhile finds no gap.
    QFile source(folder.filePath(name));
    // QSaveFile writes to a temporary file and puts it in place on commit. The && chain reaches
    // commit only after a full write, so a failed step leaves the earlier picture as it was.
    QSaveFile copy(kept.filePath(name));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly) &&
                copy.write(source.readAll()) == source.size() && copy.commit())
        << name.toStdString();
  }
}
