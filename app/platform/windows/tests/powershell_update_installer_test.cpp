/*
 * Pins the quoting rule by cases, the script and the launch arguments by golden files, and the
 * install step by a fake platform whose recorded starts are inspected. The install test takes its
 * expected values from the same builder functions, so it checks only that their output is written
 * and started; a change of wording shows in the golden test.
 */
#include <gtest/gtest.h>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/api/failure_texts/failure_text.h"
#include "app/platform/windows/powershell_update_installer.h"
#include "tests/support/app/fake_platform.h"

using namespace Qt::StringLiterals;

namespace {

// EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value. An
// unreadable file is reported here and then gives empty bytes.
QByteArray golden(const QString& name) {
  QFile file(QDir(QStringLiteral(TOLVARA_PLATFORM_GOLDEN_DIR)).filePath(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  return file.readAll();
}

// A temporary folder and a user name with a blank and an apostrophe, as Windows allows.
const QString kFolder = uR"(C:\Users\Ana O'Brien\AppData\Local\Temp\TolvaraUpdate\1.0.2+5)"_s;

}  // namespace

TEST(QuotePowerShell, SingleQuotedWithEveryQuoteDoubled) {
  // A pair already in the text isn't taken as escaped: the two quotes of a''b become four.
  const std::pair<QString, QString> cases[] = {
      {QString(), u"''"_s},
      {u"abc"_s, u"'abc'"_s},
      {u"O'Brien"_s, u"'O''Brien'"_s},
      {u"a''b"_s, u"'a''''b'"_s},
      {uR"(C:\Program Files\Tolvara)"_s, uR"('C:\Program Files\Tolvara')"_s},
      // Nothing expands inside single quotes.
      {u"$env:TEMP `n \"x\""_s, u"'$env:TEMP `n \"x\"'"_s},
      // PowerShell closes a single-quoted literal at the typographic quotes too.
      {u"O\u2019Brien \u2018x\u201A\u201B"_s,
       u"'O\u2019\u2019Brien \u2018\u2018x\u201A\u201A\u201B\u201B'"_s},
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(quotePowerShell(text), quoted);
}

TEST(PowerShellInstaller, ScriptAndLaunchAsTheGoldenTexts) {
  // The apostrophes in the user name and in the version take the two different quoting paths of
  // the script.
  const QString script =
      buildInstallScript(uR"(C:\Program Files\Tolvara)"_s, 4242, u"1.0.2+5 d'Avila"_s,
                         kFolder + uR"(\TolvaraApp-1.0.2+5.zip)"_s);
  EXPECT_EQ(script.toUtf8(), golden(u"install_script.ps1"_s));

  // One argument per line, so text that moves from one argument to another changes the result.
  const PowerShellLaunch launch = powerShellLaunch(kFolder + uR"(\Install-TolvaraUpdate.ps1)"_s);
  EXPECT_EQ((QStringList{launch.program} + launch.arguments).join(u'\n') + u'\n',
            QString::fromUtf8(golden(u"launch_arguments.txt"_s)));
}

// The script goes beside the package as UTF-8 without a byte-order mark, lines ending in a line
// feed, and the elevating PowerShell is started on it in that folder.
TEST(PowerShellInstaller, InstallWritesTheScriptThenStartsPowerShell) {
  // The package itself is never created: install works from its path alone.
  QTemporaryDir folder;
  const QString package = folder.filePath(u"TolvaraApp-1.0.2.zip"_s);
  FakePlatform platform;
  PowerShellUpdateInstaller installer(platform, {uR"(C:\Tolvara)"_s, 77});
  EXPECT_EQ(installer.elevation(), InstallElevation::WindowsPrompt);
  const Result<void> installed =
      QCoro::waitFor(installer.install(AppUpdateInfo(u"1.0.2"_s, {}, {}), package));
  ASSERT_TRUE(installed.ok()) << failureText(installed.failure()).toStdString();

  const QString scriptPath = folder.filePath(u"Install-TolvaraUpdate.ps1"_s);
  QFile file(scriptPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes, buildInstallScript(uR"(C:\Tolvara)"_s, 77, u"1.0.2"_s, package).toUtf8());
  // A byte-order mark in front would make this fail.
  EXPECT_TRUE(bytes.startsWith("$ErrorActionPreference"));
  EXPECT_FALSE(bytes.contains('\r'));

  // ASSERT, because the lines below index the first start.
  ASSERT_EQ(platform.started.size(), 1);
  const PowerShellLaunch launch = powerShellLaunch(scriptPath);
  EXPECT_EQ(platform.started[0].program, launch.program);
  EXPECT_EQ(platform.started[0].arguments, launch.arguments);
  EXPECT_EQ(platform.started[0].workingDirectory, folder.path());

  // The script can still be written here, so the failure must come from the refused start.
  platform.refuseStarts = true;
  EXPECT_FALSE(QCoro::waitFor(installer.install(AppUpdateInfo(u"1.0.2"_s, {}, {}), package)).ok());
}
