#pragma once

#include <QHash>
#include <QVariant>

#include "app/services/preferences.h"

// Preferences held in memory; `failWrites` makes every write fail and change nothing.
class InMemoryPreferences final : public Preferences {
 public:
  std::optional<QString> string(const QString& key) const override;
  std::optional<bool> boolean(const QString& key) const override;
  QCoro::Task<Result<void>> setString(QString key, QString value) override;
  QCoro::Task<Result<void>> setBoolean(QString key, bool value) override;
  QCoro::Task<Result<void>> remove(QString key) override;

  bool failWrites = false;
  QHash<QString, QVariant> values;
};
