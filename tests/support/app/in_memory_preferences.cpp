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

QCoro::Task<Result<void>> InMemoryPreferences::setString(QString key, QString value) {
  if (failWrites) co_return Failure::exception(u"write refused"_s);
  values.insert(key, value);
  co_return Result<void>();
}

QCoro::Task<Result<void>> InMemoryPreferences::setBoolean(QString key, bool value) {
  if (failWrites) co_return Failure::exception(u"write refused"_s);
  values.insert(key, value);
  co_return Result<void>();
}

QCoro::Task<Result<void>> InMemoryPreferences::remove(QString key) {
  if (failWrites) co_return Failure::exception(u"write refused"_s);
  values.remove(key);
  co_return Result<void>();
}
