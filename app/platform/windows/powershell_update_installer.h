#pragma once

#include <QString>
#include <QStringList>

#include "app/services/update_installer.h"

class ProcessLauncher;

// `text` as a PowerShell single-quoted literal: in single quotes, each single quote doubled. The
// typographic single quotes close such a literal too, so they are doubled as well.
QString quotePowerShell(const QString& text);

// The installer script for Windows, each line ending in a line feed: it waits for the app's
// process, unpacks the package beside itself, backs the application folder up under the
// machine's application data, replaces the folder's content, records the version and starts the
// app again. Paths are Windows paths.
QString buildInstallScript(const QString& appFolder, qint64 processId, const QString& version,
                           const QString& packagePath);

// How the script is started: an unelevated PowerShell asks Windows to start a second one,
// elevated, on the script. The elevated one reads its arguments by the Windows command-line
// rules, where only double quotes group, so the path goes in double quotes inside the argument
// list, which itself is a PowerShell literal.
struct PowerShellLaunch {
  QString program;
  QStringList arguments;
};
PowerShellLaunch powerShellLaunch(const QString& scriptPath);

// The Windows installer: the script written beside the package as UTF-8 without a byte-order
// mark, then the elevating PowerShell started; the app ends once that has started.
class PowerShellUpdateInstaller final : public UpdateInstaller {
 public:
  struct Target {
    QString appFolder;  // Windows path of the folder holding "tolvara.exe"
    qint64 processId = 0;
    static Target runningApp();
  };

  PowerShellUpdateInstaller(ProcessLauncher& launcher, Target target);

  InstallElevation elevation() const override { return InstallElevation::WindowsPrompt; }
  QCoro::Task<Result<void>> install(AppUpdateInfo info, QString packagePath) override;

 private:
  ProcessLauncher& m_launcher;
  Target m_target;
};
