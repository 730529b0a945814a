#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <deque>

#include "app/services/update_installer.h"

// Records each package handed over, with its bytes as they were then, and answers from what the
// test queued (success when nothing is).
class FakeUpdateInstaller final : public UpdateInstaller {
 public:
  struct Install {
    QString version;
    QString packagePath;
    QByteArray packageBytes;
  };

  InstallElevation elevation() const override { return elevationAnswer; }
  QCoro::Task<Result<void>> install(AppUpdateInfo info, QString packagePath) override;

  InstallElevation elevationAnswer = InstallElevation::None;
  std::deque<Result<void>> answers;
  QList<Install> installs;
};
