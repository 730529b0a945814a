/*
 * Reads give none both for a missing key and for a value of another type, without converting: the
 * text "true" is not a boolean.
 */
#include "tests/support/app/in_memory_preferences.h"

using namespace Qt::StringLiterals;

std::optional<QString> InMemoryPreferences::string(const QString& key) const {
  const auto found = values.constFind(key);
  if (found == values.cend() || found->typeId() != QMetaType::QString) return std::nullopt;
  return found->toString();
}

std::optional<bool> InMemoryPreferences::boolean(const QString& key) const {
  const auto found = values.constFind(key);
  if (found == values.cend() || found->typeId() != QMetaType::Bool) return std::nullopt;
  return found->toBool();
}

QCoro::Task<Result<void>> InMemoryPreferences::write(QList<PreferenceChange> changes) {
  // Kept before the refusal, so failed writes are listed too.
  writes.append(changes);
  if (failWrites) co_return Failure::exception(u"write refused"_s);
  for (const PreferenceChange& change : changes) {
    // A change without a value removes its key, and the last change to a key wins.
    if (change.value)
      values.insert(change.key, *change.value);
    else
      values.remove(change.key);
  }
  co_return Result<void>();
}
