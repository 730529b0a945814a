/*
 * Runs the update installer for real against a throwaway application folder and judges it by what
 * is left on disk. The fixture builds an old app, packages are zipped by a Python child process,
 * and install() hands them to PosixUpdateInstaller, whose script carries on after the call
 * returns. The tests therefore wait for the end mark in install.log before they compare folders,
 * backups and the note left by the restarted stub app. They cover both package layouts, refused
 * packages, an app that stays open, a failed swap, a missing handshake and elevation.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <nlohmann/json.hpp>

#include "app/api/failure_texts/failure_text.h"
#include "app/platform/linux/detached_process_launcher.h"
#include "app/platform/linux/posix_install_script.h"
#include "app/platform/linux/posix_update_installer.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// An executable standing in for the app: started again, it notes which one it is and where. The
// note is written aside and renamed into place, so a test that sees the file sees it whole.
QByteArray stubApp(const char* which) {
  // The note is written to a relative path, so it turns up in the application folder only if the
  // app was started from there. `which` goes into the script unquoted and must stay a single shell
  // word: "new" gives a line such as "new /some/folder".
  return QByteArray("#!/bin/sh\nprintf '%s %s\\n' ") + which +
         " \"$(pwd)\" > relaunched.part && mv relaunched.part relaunched\n";
}

// One zip entry. `mode` counts for regular files only; a link is written with 0777 whatever it
// says.
struct Entry {
  std::string name;
  QByteArray content;
  int mode = 0644;
  bool link = false;  // `content` is then the link's target
};

// Zips the entries under exactly their names (an outside tool, so crafted names stay as given).
void makePackage(const QString& path, const std::vector<Entry>& entries) {
  // The list travels as one JSON command-line argument, so names and contents must be valid UTF-8.
  // The mode gets its file type bits here, 0100000 for a regular file and 0120000 for a symbolic
  // link: 0755 becomes 0100755. Python then shifts it into the upper 16 bits of the external
  // attributes, where Unix zip tools look for it, and create_system 3 marks the entry as made on
  // Unix.
  Json list = Json::array();
  for (const Entry& e : entries)
    list.push_back({e.name, e.content.toStdString(), e.link ? (0120777) : (0100000 | e.mode)});
  QProcess python;
  python.start(u"python3"_s, {u"-c"_s,
                              uR"(import json, sys, zipfile
path, entries = sys.argv[1], json.loads(sys.argv[2])
with zipfile.ZipFile(path, "w") as z:
    for name, content, mode in entries:
        info = zipfile.ZipInfo(name)
        info.create_system = 3
        info.external_attr = mode << 16
        z.writestr(info, content)
)"_s,
                              path, QString::fromStdString(list.dump())});
  // A failed ASSERT leaves only this helper; the calling test is marked failed but goes on.
  ASSERT_TRUE(python.waitForFinished(30000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

// Every file under `folder`, hidden ones included, by relative path, with its bytes.
std::map<QString, QByteArray> contentOf(const QString& folder) {
  // Only files are listed, so two equal maps say nothing about permissions or empty folders.
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    files[QDir(folder).relativeFilePath(path)] = file.readAll();
  }
  return files;
}

// A process id that no longer runs.
qint64 endedPid() {
  QProcess process;
  process.start(u"/bin/true"_s, {});
  EXPECT_TRUE(process.waitForFinished(10000));
  // Zero must not be returned, because install() takes a zero process id as not set yet.
  return process.processId() ? process.processId() : 999999;
}

// Holds one temporary tree with the installed app, the work folder and both backup roots, so that
// no test reaches the real system. Tests change `target` and `durations` before calling install(),
// which builds a new installer from them each time. `root` is declared first and so destroyed
// last, after the launcher.
class PosixInstallerTest : public testing::Test {
 protected:
  PosixInstallerTest() {
    const QDir base(root.path());
    appRoot = base.filePath(u"opt/tolvara"_s);
    work = base.filePath(u"tmp/TolvaraUpdate/2.0.0"_s);
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    EXPECT_TRUE(QDir().mkpath(appRoot + u"/lib"_s) && QDir().mkpath(work));
    write(appRoot + u"/tolvara"_s, stubApp("old"), 0755);
    write(appRoot + u"/lib/data.txt"_s, "old data");
    // A hidden file shows whether backups and untouched folders keep such files, and whether a
    // whole replacement drops them.
    write(appRoot + u"/.hidden"_s, "old hidden");
    package = work + u"/TolvaraApp-2.0.0.zip"_s;
    target.appRoot = appRoot;
    target.appPid = 0;
    target.userBackupRoot = base.filePath(u"share/Tolvara/Updates/backups"_s);
    target.systemBackupRoot = base.filePath(u"system/Tolvara/Updates/backups"_s);
  }

  static void write(const QString& path, const QByteArray& bytes, int mode = 0644) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.close();
    // Only exactly 0755 has an effect; with other modes the file keeps the permissions it was
    // created with.
    if (mode == 0755)
      file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
  }

  Result<void> install() {
    // The id is filled in once and kept for later installs in the same test. A test that needs a
    // live process sets appPid beforehand.
    if (!target.appPid) target.appPid = endedPid();
    PosixUpdateInstaller installer(launcher, durations, target);
    return QCoro::waitFor(installer.install(AppUpdateInfo(u"2.0.0"_s, {}, {}), package));
  }

  // The installer's log once it has ended.
  QString logAtEnd() {
    const QString path = work + u"/install.log"_s;
    QString log;
    // The event loop keeps running between reads. The file is opened anew each time because the
    // script is a separate process still adding to it. The mark is followed by the exit status, as
    // in " fim 0". After 60 seconds the test fails and gets whatever was logged so far.
    const bool ended = QTest::qWaitFor(
        [&] {
          QFile file(path);
          log = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
          return log.contains(u" fim "_s);
        },
        60000);
    EXPECT_TRUE(ended) << log.toStdString();
    return log;
  }

  // Which app was started again, and where; empty when none was.
  QString relaunched(bool expected = true) {
    const QString path = appRoot + u"/relaunched"_s;
    // The app is started by a detached script, so its note may come after the log has ended. With
    // `expected` false there is no wait, and only a note already there is seen.
    if (expected) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 10000));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).trimmed();
  }

  QStringList backups() const {
    return QDir(target.userBackupRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  }

  QTemporaryDir root;
  QString appRoot;
  QString work;
  QString package;
  PosixUpdateInstaller::Target target;
  DetachedProcessLauncher launcher;
  Durations durations = Durations::forTests();
};

}  // namespace

// Root and "app/" layouts: the new content replaces the folder whole, the version is recorded,
// the old folder is backed up and the new app started in its folder.
TEST_F(PosixInstallerTest, InstallsEitherLayoutWithBackupAndVersion) {
  const struct {
    const char* name;
    std::vector<Entry> entries;
  } layouts[] = {
      {"root", {{"tolvara", stubApp("new"), 0755}, {"lib/data.txt", "new data"}}},
      {"app folder",
       {{"README.txt", "outside the app"},
        {"app/tolvara", stubApp("new"), 0755},
        {"app/lib/data.txt", "new data"}}},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    // Both layouts share the fixture, so the first one's backup and note must go, or the second
    // would count two backups and read an old note.
    QDir(target.userBackupRoot).removeRecursively();
    QFile::remove(appRoot + u"/relaunched"_s);
    // On the second pass this is the app the first pass installed, version file included, and the
    // backup must match that.
    const std::map<QString, QByteArray> before = contentOf(appRoot);
    makePackage(package, layout.entries);
    const QString startedAt = QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_s);

    const Result<void> installed = install();
    ASSERT_TRUE(installed.ok()) << failureText(installed.failure()).toStdString();
    const QString script = work + u"/install-tolvara-update.sh"_s;
    // Qt keeps owner, user, group and other in one hex digit each, so 0x7777 covers all four. The
    // script must be open to its owner alone, which is mode 0700.
    EXPECT_EQ(QFileInfo(script).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ExeOwner | QFile::ReadUser |
                                                            QFile::WriteUser | QFile::ExeUser);
    const QString log = logAtEnd();
    EXPECT_TRUE(log.contains(u" fim 0"_s)) << log.toStdString();

    // The old .hidden file is missing here because nothing of the old folder is merged into the
    // new one. README.txt is missing because it lies beside "app/", not in it.
    const std::map<QString, QByteArray> expected{{u"tolvara"_s, stubApp("new")},
                                                 {u"lib/data.txt"_s, "new data"},
                                                 {u".delmoraengine-version"_s, "2.0.0\n"}};
    EXPECT_EQ(relaunched(), u"new "_s + appRoot);
    std::map<QString, QByteArray> after = contentOf(appRoot);
    after.erase(u"relaunched"_s);
    EXPECT_EQ(after, expected);
    ASSERT_EQ(backups().size(), 1);
    EXPECT_TRUE(backups()[0].startsWith(u"app-"_s));
    // Past the four characters of "app-" comes a time of fixed width, so comparing text also
    // compares time.
    EXPECT_GE(backups()[0].mid(4), startedAt);
    EXPECT_EQ(contentOf(QDir(target.userBackupRoot).filePath(backups()[0])), before);
    EXPECT_FALSE(QFileInfo::exists(appRoot + u".new"_s));
    EXPECT_FALSE(QFileInfo::exists(appRoot + u".old"_s));
    EXPECT_TRUE(QFileInfo::exists(work + u"/started"_s));
  }
}

// A package without the executable, or with an entry that would land outside the stage, stops
// the installer before the application folder is touched; the app as it was comes back.
TEST_F(PosixInstallerTest, RefusedPackagesLeaveTheAppAsItWas) {
  // The absolute-path case uses this very path as its entry name.
  const QString outside = QDir(root.path()).filePath(u"escaped"_s);
  const struct {
    const char* name;
    std::vector<Entry> entries;
    const char* logged;
  } cases[] = {
      {"no executable", {{"lib/data.txt", "new"}, {"tolvara.exe", "MZ"}}, "sem tolvara"},
      {"dot-dot step", {{"tolvara", stubApp("new"), 0755}, {"../../../escaped", "x"}}, "recusado"},
      {"absolute path",
       {{"tolvara", stubApp("new"), 0755}, {outside.toStdString(), "x"}},
       "recusado"},
      {"backslash dot-dot",
       {{"tolvara", stubApp("new"), 0755}, {"app\\..\\..\\escaped", "x"}},
       "recusado"},
      {"link out of the stage",
       {{"lib", root.path().toUtf8(), 0777, true}, {"tolvara", stubApp("new"), 0755}},
       "recusado"},
  };
  // Taken once for all cases, since each refused package has to leave the same folder for the
  // next.
  const std::map<QString, QByteArray> before = contentOf(appRoot);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(appRoot + u"/relaunched"_s);
    // Without this logAtEnd() would find the end mark of the previous case and return before the
    // new script has finished.
    QFile::remove(work + u"/install.log"_s);
    makePackage(package, c.entries);
    ASSERT_TRUE(install().ok());
    const QString log = logAtEnd();
    EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged))) << log.toStdString();
    EXPECT_TRUE(log.contains(u" fim 1"_s)) << log.toStdString();
    EXPECT_EQ(relaunched(), u"old "_s + appRoot);
    std::map<QString, QByteArray> after = contentOf(appRoot);
    after.erase(u"relaunched"_s);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(QFileInfo::exists(outside));
    // A refusal comes before the backup step, so not even a backup is left.
    EXPECT_TRUE(backups().isEmpty());
  }
}

TEST_F(PosixInstallerTest, AppStillRunningAfterTheWaitTouchesNothing) {
  QProcess app;
  // The process outlives the one-second wait set below by far, so the installer has to give up on
  // it.
  app.start(u"/bin/sleep"_s, {u"60"_s});
  ASSERT_TRUE(app.waitForStarted());
  target.appPid = app.processId();
  durations.set(Dur::InstallerWaitForApp, 1s);
  makePackage(package, {{"tolvara", stubApp("new"), 0755}});
  const std::map<QString, QByteArray> before = contentOf(appRoot);

  ASSERT_TRUE(install().ok());
  const QString log = logAtEnd();
  EXPECT_TRUE(log.contains(u"O app continua aberto; nada foi alterado."_s)) << log.toStdString();
  EXPECT_EQ(contentOf(appRoot), before);
  EXPECT_TRUE(relaunched(false).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(work + u"/stage"_s));
  app.kill();
  app.waitForFinished();
}

// The swap's second rename fails (a `mv` refusing to move the new folder): the first is undone.
TEST_F(PosixInstallerTest, FailingSecondRenameIsRolledBack) {
  const QString bin = QDir(root.path()).filePath(u"bin"_s);
  ASSERT_TRUE(QDir().mkpath(bin));
  write(bin + u"/mv"_s,
        "#!/bin/sh\nfor a in \"$@\"; do case $a in *.new) echo refused >&2; exit 1;; esac; done\n"
        "exec /bin/mv \"$@\"\n",
        0755);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(bin) + ':' + path);
  makePackage(package, {{"tolvara", stubApp("new"), 0755}});
  const std::map<QString, QByteArray> before = contentOf(appRoot);

  const Result<void> installed = install();
  // Put back before the first ASSERT, which could otherwise leave the test with the altered PATH
  // still set for later ones.
  qputenv("PATH", path);
  ASSERT_TRUE(installed.ok());
  const QString log = logAtEnd();
  EXPECT_TRUE(log.contains(u"a versao anterior foi mantida"_s)) << log.toStdString();
  EXPECT_TRUE(log.contains(u" fim 1"_s)) << log.toStdString();
  EXPECT_EQ(relaunched(), u"old "_s + appRoot);
  std::map<QString, QByteArray> after = contentOf(appRoot);
  after.erase(u"relaunched"_s);
  EXPECT_EQ(after, before);
  EXPECT_FALSE(QFileInfo::exists(appRoot + u".new"_s));
  EXPECT_FALSE(QFileInfo::exists(appRoot + u".old"_s));
  // The backup is made before the swap and stays even though the swap was undone.
  EXPECT_EQ(backups().size(), 1);
}

// An installer that never says it started (here a shell that runs nothing) keeps the app open.
TEST_F(PosixInstallerTest, WithoutTheHandshakeTheInstallFails) {
  // /bin/true ignores its arguments and exits with success, so the launch itself works and only
  // the confirmation is missing. The wait is cut to 300 ms because it has to run out.
  target.shell = u"/bin/true"_s;
  durations.set(Dur::InstallerHandshake, 300ms);
  makePackage(package, {{"tolvara", stubApp("new"), 0755}});
  const Result<void> installed = install();
  ASSERT_FALSE(installed.ok());
  EXPECT_EQ(failureText(installed.failure()), u"Exception: O instalador nao confirmou o inicio."_s);

  // Here the program cannot be started at all, which gives a different message from the one for a
  // missing confirmation.
  target.shell = QDir(root.path()).filePath(u"no-such-shell"_s);
  const Result<void> notStarted = install();
  ASSERT_FALSE(notStarted.ok());
  EXPECT_TRUE(failureText(notStarted.failure()).contains(u"Nao foi possivel iniciar"_s));
}

// pkexec is needed only when the user cannot replace the folder in its parent. The superuser
// can replace any, and never needs it.
TEST_F(PosixInstallerTest, ElevationOnlyForAFolderTheUserCannotReplace) {
  const InstallElevation locked =
      geteuid() == 0 ? InstallElevation::None : InstallElevation::SystemPrompt;
  EXPECT_EQ(PosixUpdateInstaller(launcher, durations, target).elevation(), InstallElevation::None);
  const QString parent = QFileInfo(appRoot).absolutePath();
  // Without the write bit entries cannot be renamed in the folder, while the execute bit still
  // lets paths through it resolve.
  const auto readOnly = QFile::ReadOwner | QFile::ExeOwner;
  const auto writable = readOnly | QFile::WriteOwner;
  for (const QString& folder : {parent, appRoot}) {
    QFile::setPermissions(folder, readOnly);
    EXPECT_EQ(PosixUpdateInstaller(launcher, durations, target).elevation(), locked)
        << folder.toStdString();
    // Restored inside the loop so that each folder is judged alone, and so that the temporary tree
    // can be deleted afterwards.
    QFile::setPermissions(folder, writable);
  }
}

// Elevated, only the file work goes through pkexec (here a stand-in that notes its arguments
// and runs them): backups go under the system's root and the app is started again by the
// unelevated part, as the user.
TEST_F(PosixInstallerTest, ElevatedOnlyTheFileWorkRunsThroughPkexec) {
  const QString bin = QDir(root.path()).filePath(u"bin"_s);
  const QString noted = QDir(root.path()).filePath(u"pkexec-arguments"_s);
  ASSERT_TRUE(QDir().mkpath(bin));
  write(bin + u"/pkexec"_s,
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(noted) + "'\nexec \"$@\"\n",
        0755);
  const QString script = work + u"/install-tolvara-update.sh"_s;
  // The test writes the script itself and calls it directly, since the arguments choose elevation
  // here. No execute bit is needed because /bin/sh gets the script as an argument.
  write(script, posixInstallScript());
  makePackage(package, {{"tolvara", stubApp("new"), 0755}});

  QProcess installer;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"PATH"_s, bin + u':' + environment.value(u"PATH"_s));
  installer.setProcessEnvironment(environment);
  installer.start(u"/bin/sh"_s, {script, u"run"_s, package, appRoot, QString::number(endedPid()),
                                 u"2.0.0"_s, target.systemBackupRoot, u"1"_s, u"pkexec"_s});
  ASSERT_TRUE(installer.waitForFinished(60000));
  EXPECT_EQ(installer.exitCode(), 0) << logAtEnd().toStdString();

  QFile arguments(noted);
  ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
  // The elevated call gets the unpacked stage and the "apply" step, but neither the package nor
  // the process id: waiting and unpacking stay with the user's part.
  EXPECT_EQ(QString::fromUtf8(arguments.readAll()).split(u'\n', Qt::SkipEmptyParts),
            (QStringList{u"/bin/sh"_s, script, u"apply"_s, work + u"/stage"_s, appRoot, u"2.0.0"_s,
                         target.systemBackupRoot}));
  EXPECT_EQ(relaunched(), u"new "_s + appRoot);
  EXPECT_EQ(QDir(target.systemBackupRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
  EXPECT_TRUE(backups().isEmpty());
}
