#pragma once

#include <QSettings>
#include <memory>

#include "app/services/preferences.h"

// Preferences in an INI file under the user's configuration folder.
class SettingsPreferences final : public Preferences {
 public:
  // The store at `path`, or the user's own one when empty; fails when it cannot be read or
  // written (the program then ends before showing anything).
  static Result<std::unique_ptr<SettingsPreferences>> open(const QString& path = {});

  std::optional<QString> string(const QString& key) const override;
  std::optional<bool> boolean(const QString& key) const override;
  QCoro::Task<Result<void>> setString(QString key, QString value) override;
  QCoro::Task<Result<void>> setBoolean(QString key, bool value) override;
  QCoro::Task<Result<void>> remove(QString key) override;

 private:
  explicit SettingsPreferences(const QString& path);
  Result<void> flush();

  QSettings m_settings;
};
