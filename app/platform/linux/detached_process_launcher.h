#pragma once

#include "app/platform/process_launcher.h"

// Starts the program on its own, outliving the app.
class DetachedProcessLauncher final : public ProcessLauncher {
 public:
  Result<void> startDetached(QString program, QStringList arguments,
                             QString workingDirectory) override;
};
