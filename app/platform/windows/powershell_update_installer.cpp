/*
 * Builds an update script from the target folder, process id, version and package path, writes it
 * beside the package and asks the launcher to start an elevated PowerShell on it. Paths and the
 * version enter the script through the same quote doubling, so an apostrophe in them can't end a
 * literal early. The order counts: the script is committed to disk before PowerShell is started on
 * it, and the script in turn waits for the app's process before it touches the application folder.
 */
#include "app/platform/windows/powershell_update_installer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "app/platform/process_launcher.h"

using namespace Qt::StringLiterals;

namespace {

// The text with every single quote PowerShell knows doubled, as inside a single-quoted literal.
QString doubledQuotes(QString text) {
  // No replacement produces a quote that a later pass looks for, so the order of the list doesn't
  // matter and each quote is doubled exactly once.
  static constexpr char16_t kQuotes[] = {u'\'', u'\u2018', u'\u2019', u'\u201A', u'\u201B'};
  for (char16_t quote : kQuotes) text.replace(QChar(quote), QString(2, QChar(quote)));
  return text;
}

}  // namespace

QString quotePowerShell(const QString& text) {
  return u'\'' + doubledQuotes(text) + u'\'';
}

// The script's order protects the installed app: 'Stop' ends it at the first failing cmdlet, so a
// package that can't be unpacked or has no tolvara.exe ends the run before the folder is emptied,
// and the backup is copied before that too. The package may hold its files at the top or under
// 'app'; $source settles which. The version uses doubledQuotes alone because its line already
// supplies the outer quotes.
QString buildInstallScript(const QString& appFolder, qint64 processId, const QString& version,
                           const QString& packagePath) {
  // clang-format off
  const QStringList lines{
      u"$ErrorActionPreference = 'Stop'"_s,
      u"$ProgressPreference = 'SilentlyContinue'"_s,
      u"$zipPath = "_s + quotePowerShell(packagePath),
      u"$appRoot = "_s + quotePowerShell(appFolder),
      u"$stage = Join-Path ([IO.Path]::GetDirectoryName($zipPath)) 'stage'"_s,
      u"$backupRoot = Join-Path ([Environment]::GetFolderPath('CommonApplicationData')) 'Tolvara\\Updates\\backups'"_s,
      u"$backup = Join-Path $backupRoot ('app-' + (Get-Date -Format 'yyyyMMddHHmmss'))"_s,
      u"Wait-Process -Id "_s + QString::number(processId) + u" -Timeout 120 -ErrorAction SilentlyContinue"_s,
      u"Remove-Item -LiteralPath $stage -Recurse -Force -ErrorAction SilentlyContinue"_s,
      u"New-Item -ItemType Directory -Force -Path $stage | Out-Null"_s,
      u"Expand-Archive -LiteralPath $zipPath -DestinationPath $stage -Force"_s,
      u"$source = $stage"_s,
      u"if (Test-Path -LiteralPath (Join-Path $stage 'app\\tolvara.exe')) {"_s,
      u"  $source = Join-Path $stage 'app'"_s,
      u"}"_s,
      u"if (-not (Test-Path -LiteralPath (Join-Path $source 'tolvara.exe'))) {"_s,
      u"  throw 'Pacote do Tolvara sem tolvara.exe.'"_s,
      u"}"_s,
      u"New-Item -ItemType Directory -Force -Path $backupRoot | Out-Null"_s,
      u"if (Test-Path -LiteralPath $appRoot) {"_s,
      u"  Copy-Item -LiteralPath $appRoot -Destination $backup -Recurse -Force"_s,
      u"}"_s,
      u"New-Item -ItemType Directory -Force -Path $appRoot | Out-Null"_s,
      u"Get-ChildItem -LiteralPath $appRoot -Force | Remove-Item -Recurse -Force"_s,
      u"Copy-Item -Path (Join-Path $source '*') -Destination $appRoot -Recurse -Force"_s,
      u"Set-Content -LiteralPath (Join-Path $appRoot '.delmoraengine-version') -Value '"_s + doubledQuotes(version) + u"' -Encoding UTF8"_s,
      u"Start-Process -FilePath (Join-Path $appRoot 'tolvara.exe') -WorkingDirectory $appRoot"_s,
  };
  // clang-format on
  return lines.join(u'\n') + u'\n';
}

// Two layers of quoting meet here. The path gets double quotes for the second PowerShell, then the
// whole argument text becomes one literal for the first. O'Brien in the path is thus sent as
// O''Brien, and the first PowerShell turns it back before passing it on.
PowerShellLaunch powerShellLaunch(const QString& scriptPath) {
  const QString elevatedArguments =
      u"-NoProfile -ExecutionPolicy Bypass -File \""_s + scriptPath + u'"';
  return {u"powershell.exe"_s,
          {u"-NoProfile"_s, u"-ExecutionPolicy"_s, u"Bypass"_s, u"-Command"_s,
           u"Start-Process powershell.exe -Verb RunAs -ArgumentList "_s +
               quotePowerShell(elevatedArguments)}};
}

PowerShellUpdateInstaller::Target PowerShellUpdateInstaller::Target::runningApp() {
  return {QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
          QCoreApplication::applicationPid()};
}

// The launcher is kept by reference and must outlive the installer.
PowerShellUpdateInstaller::PowerShellUpdateInstaller(ProcessLauncher& launcher, Target target)
    : m_launcher(launcher), m_target(std::move(target)) {}

// Success is the launcher's own result: it says that PowerShell was started, not that the update
// was installed.
QCoro::Task<Result<void>> PowerShellUpdateInstaller::install(AppUpdateInfo info,
                                                             QString packagePath) {
  const QFileInfo package(packagePath);
  const QString folder = package.absolutePath();
  const QString script =
      QDir::toNativeSeparators(QDir(folder).filePath(u"Install-TolvaraUpdate.ps1"_s));
  // QSaveFile puts the content under the final name only on commit, so a failed write leaves no
  // half-written script there.
  QSaveFile file(script);
  const QByteArray text = buildInstallScript(m_target.appFolder, m_target.processId, info.version,
                                             QDir::toNativeSeparators(package.absoluteFilePath()))
                              .toUtf8();
  // The chain stops at the first step that fails, and a short write counts as a failure. The size
  // compared is that of the UTF-8 bytes, not of the characters.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
    co_return Failure::exception(u"Nao foi possivel gravar o instalador "_s + script + u": "_s +
                                 file.errorString());
  const PowerShellLaunch launch = powerShellLaunch(script);
  co_return m_launcher.startDetached(launch.program, launch.arguments, folder);
}
