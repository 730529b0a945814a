#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

#include "app/helpers/result.h"

// Opens an address in the external browser; false when the launch reports failure.
class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  virtual QCoro::Task<Result<bool>> open(QUrl url) = 0;
};
