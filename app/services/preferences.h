#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "app/helpers/result.h"

// One change of a preference, as part of a write: a text or a flag set, or the key removed.
// Made by the three functions only, never braced: it travels into coroutines (see ui_port.h).
class PreferenceChange {
 public:
  static PreferenceChange setString(QString key, QString value) {
    return PreferenceChange(std::move(key), QVariant(std::move(value)));
  }
  static PreferenceChange setBoolean(QString key, bool value) {
    return PreferenceChange(std::move(key), QVariant(value));
  }
  static PreferenceChange remove(QString key) {
    return PreferenceChange(std::move(key), std::nullopt);
  }

  QString key;
  std::optional<QVariant> value;  // none: the key is removed

  bool operator==(const PreferenceChange&) const = default;

 private:
  PreferenceChange(QString key, std::optional<QVariant> value)
      : key(std::move(key)), value(std::move(value)) {}
};

// The app's local preferences: a few typed keys ("theme_mode", "settings_dismissed",
// "trelmo_user", "trelmo_password"). Reads answer at once; a write completes once it is on disk,
// or fails, leaving callers free to keep their previous state.
class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual std::optional<QString> string(const QString& key) const = 0;
  virtual std::optional<bool> boolean(const QString& key) const = 0;

  // Applies `changes` in order and puts them on disk together, all or none as far as the store
  // allows: a write that fails leaves every key as it was.
  virtual QCoro::Task<Result<void>> write(QList<PreferenceChange> changes) = 0;

  // A write of one change.
  QCoro::Task<Result<void>> setString(QString key, QString value) {
    return write({PreferenceChange::setString(std::move(key), std::move(value))});
  }
  QCoro::Task<Result<void>> setBoolean(QString key, bool value) {
    return write({PreferenceChange::setBoolean(std::move(key), value)});
  }
  QCoro::Task<Result<void>> remove(QString key) {
    return write({PreferenceChange::remove(std::move(key))});
  }
};
