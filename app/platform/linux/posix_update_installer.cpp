/*
 * Writes the installer script beside the package, starts it through the launcher and succeeds once
 * the script's marker file appears. The permissions of the application folder and its parent
 * decide whether the script elevates and which backup root it gets. Success leaves the replacement
 * still to come, because the script first waits for the target process to end.
 */
#include "app/platform/linux/posix_update_installer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/platform/linux/file_wait.h"
#include "app/platform/linux/posix_install_script.h"
#include "app/platform/process_launcher.h"

using namespace Qt::StringLiterals;

namespace {

// Only builds the path, such as /var/lib/Tolvara/Updates/backups; the script creates the folder
// when it makes a backup.
QString backupsUnder(const QString& root) {
  return QDir(root).filePath(u"Tolvara/Updates/backups"_s);
}

// The folder is replaced by renaming it within its parent, so both must be writable.
bool userCanReplace(const QString& appRoot) {
  // A folder that does not exist passes when its parent is writable, since the script then moves
  // the new one straight into place.
  const QFileInfo folder(appRoot);
  const QFileInfo parent(folder.absolutePath());
  return (!folder.exists() || folder.isWritable()) && parent.isWritable();
}

// Whole seconds, at least one, as the installer's wait counts them.
qint64 wholeSeconds(std::chrono::milliseconds duration) {
  // Rounds up, so the wait is never cut short: 1500 ms gives 2, 2000 ms gives 2, and 0 is raised
  // to 1.
  return std::max<qint64>(1, (duration.count() + 999) / 1000);
}

}  // namespace

PosixUpdateInstaller::Target PosixUpdateInstaller::Target::runningApp() {
  Target target;
  target.appRoot = QCoreApplication::applicationDirPath();
  target.appPid = QCoreApplication::applicationPid();
  target.userBackupRoot =
      backupsUnder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  target.systemBackupRoot = backupsUnder(u"/var/lib"_s);
  return target;
}

PosixUpdateInstaller::PosixUpdateInstaller(ProcessLauncher& launcher, const Durations& durations,
                                           Target target)
    : m_launcher(launcher), m_durations(durations), m_target(std::move(target)) {}

InstallElevation PosixUpdateInstaller::elevation() const {
  return userCanReplace(m_target.appRoot) ? InstallElevation::None : InstallElevation::SystemPrompt;
}

QCoro::Task<Result<void>> PosixUpdateInstaller::install(AppUpdateInfo info, QString packagePath) {
  const QDir work = QFileInfo(packagePath).absoluteDir();
  const QString script = work.filePath(u"install-tolvara-update.sh"_s);
  const QString marker = work.filePath(u"started"_s);
  // A marker left by an earlier attempt would end the wait below before this script had started.
  QFile::remove(marker);
  // The permissions given to open() apply when the file is created, so an old script must go
  // first.
  QFile::remove(script);
  QFile file(script);
  const QByteArray text = posixInstallScript();
  // A short write or failed flush counts as failure too, so a truncated script is not started.
  if (!file.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
      file.write(text) != text.size() || !file.flush())
    co_return Failure::exception(u"Nao foi possivel gravar o instalador "_s + script + u": "_s +
                                 file.errorString());
  file.close();

  // Read once, so the backup root and the elevation word passed below agree.
  const bool elevated = elevation() == InstallElevation::SystemPrompt;
  const QStringList arguments{script,
                              u"run"_s,
                              QFileInfo(packagePath).absoluteFilePath(),
                              m_target.appRoot,
                              QString::number(m_target.appPid),
                              info.version,
                              elevated ? m_target.systemBackupRoot : m_target.userBackupRoot,
                              QString::number(wholeSeconds(m_durations[Dur::InstallerWaitForApp])),
                              elevated ? u"pkexec"_s : u"direct"_s};
  // A successful start shows only that the shell was launched; the marker shows that the script
  // reached `run`.
  if (Result<void> started = m_launcher.startDetached(m_target.shell, arguments, work.path());
      !started)
    co_return started.failure();

  // Only once the installer runs may the app end: it is the installer's to start it again.
  if (!co_await waitForFile(m_waits, marker, m_durations[Dur::InstallerHandshake]))
    co_return Failure::exception(u"O instalador nao confirmou o inicio."_s);
  // The script is now waiting for the process to end; whether the replacement works is not known
  // here.
  co_return Result<void>();
}
