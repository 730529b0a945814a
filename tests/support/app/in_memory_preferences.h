#pragma once

#include <QHash>
#include <QList>
#include <QVariant>

#include "app/services/preferences.h"

// Preferences held in memory, keeping every write asked for; `failWrites` makes each write fail
// and change nothing.
class InMemoryPreferences final : public Preferences {
 public:
  std::optional<QString> string(const QString& key) const override;
  std::optional<bool> boolean(const QString& key) const override;
  QCoro::Task<Result<void>> write(QList<PreferenceChange> changes) override;

  bool failWrites = false;
  QHash<QString, QVariant> values;
  QList<QList<PreferenceChange>> writes;  // each write's changes, in the order asked
};
