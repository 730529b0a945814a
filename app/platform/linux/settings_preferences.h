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
  // One sync and one status check for the whole batch.
  QCoro::Task<Result<void>> write(QList<PreferenceChange> changes) override;

 private:
  explicit SettingsPreferences(const QString& path);

  QSettings m_settings;
};
