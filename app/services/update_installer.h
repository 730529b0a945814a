#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include "app/helpers/result.h"
#include "app/services/app_update_info.h"

// Whom the installer will ask before it replaces the application: Windows' elevation prompt,
// the desktop's own administrator prompt, or nobody (the folder is the user's own).
enum class InstallElevation { WindowsPrompt, SystemPrompt, None };

// Hands a verified package to the platform's installer, which replaces the application once the
// app has ended and starts it again. Success means the installer runs and the app is to end now;
// a failure leaves everything as it was and the app open.
class UpdateInstaller {
 public:
  virtual ~UpdateInstaller() = default;
  virtual InstallElevation elevation() const = 0;
  virtual QCoro::Task<Result<void>> install(AppUpdateInfo info, QString packagePath) = 0;
};
