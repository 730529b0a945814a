/*
 * Notes the package before choosing the answer, so a queued failure is recorded too; a file that
 * cannot be opened leaves its bytes empty.
 */
#include "tests/support/app/fake_update_installer.h"

#include <QFile>

QCoro::Task<Result<void>> FakeUpdateInstaller::install(AppUpdateInfo info, QString packagePath) {
  QFile package(packagePath);
  QByteArray bytes;
  if (package.open(QIODevice::ReadOnly)) bytes = package.readAll();
  installs.append({info.version, packagePath, bytes});
  if (answers.empty()) co_return Result<void>();
  Result<void> answer = answers.front();
  answers.pop_front();
  co_return answer;
}
