#pragma once

#include <QString>
#include <QStringList>

#include "app/helpers/result.h"

// Starts a program detached from the app (the update installer).
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  virtual Result<void> startDetached(QString program, QStringList arguments,
                                     QString workingDirectory) = 0;
};
