#pragma once

#include <QObject>
#include <QString>

#include "app/api/durations.h"
#include "app/services/update_installer.h"

class ProcessLauncher;

// The Linux installer: writes the sh installer beside the package (mode 0700), starts it
// detached, through pkexec for the file work only when the application folder cannot be
// replaced by the user, and succeeds once the installer says it has started.
class PosixUpdateInstaller final : public UpdateInstaller {
 public:
  // What is replaced and where its backups go.
  struct Target {
    QString appRoot;           // the folder holding the executable "tolvara"
    qint64 appPid = 0;         // the process the installer waits for
    QString userBackupRoot;    // backups when the user replaces the folder
    QString systemBackupRoot;  // backups when the folder is replaced elevated
    QString shell = QStringLiteral("/bin/sh");

    // The running app's folder and process; backups in the user's data folder, or the system's.
    static Target runningApp();
  };

  PosixUpdateInstaller(ProcessLauncher& launcher, const Durations& durations, Target target);

  InstallElevation elevation() const override;
  QCoro::Task<Result<void>> install(AppUpdateInfo info, QString packagePath) override;

 private:
  ProcessLauncher& m_launcher;
  const Durations& m_durations;
  Target m_target;
  // Owns the waits for the installer's start, so none outlives this.
  QObject m_waits;
};
