#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "app/helpers/result.h"

// The app's local preferences: a few typed keys ("theme_mode", "settings_dismissed",
// "trelmo_user", "trelmo_password"). Reads answer at once; a write completes once it is on disk,
// or fails, leaving callers free to keep their previous state.
class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual std::optional<QString> string(const QString& key) const = 0;
  virtual std::optional<bool> boolean(const QString& key) const = 0;

  virtual QCoro::Task<Result<void>> setString(QString key, QString value) = 0;
  virtual QCoro::Task<Result<void>> setBoolean(QString key, bool value) = 0;
  virtual QCoro::Task<Result<void>> remove(QString key) = 0;
};
