#include "app/platform/linux/settings_preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

QString defaultPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
      .filePath(u"preferences.ini"_s);
}

}  // namespace

SettingsPreferences::SettingsPreferences(const QString& path)
    : m_settings(path, QSettings::IniFormat) {}

Result<std::unique_ptr<SettingsPreferences>> SettingsPreferences::open(const QString& path) {
  const QString file = path.isEmpty() ? defaultPath() : path;
  if (!QDir().mkpath(QFileInfo(file).absolutePath()))
    return Failure::exception(u"Nao foi possivel abrir as preferencias: "_s + file);
  std::unique_ptr<SettingsPreferences> store(new SettingsPreferences(file));
  if (store->m_settings.status() != QSettings::NoError || !store->m_settings.isWritable())
    return Failure::exception(u"Nao foi possivel abrir as preferencias: "_s + file);
  return store;
}

std::optional<QString> SettingsPreferences::string(const QString& key) const {
  const QVariant value = m_settings.value(key);
  if (!value.isValid() || value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}

std::optional<bool> SettingsPreferences::boolean(const QString& key) const {
  const QVariant value = m_settings.value(key);
  if (!value.isValid()) return std::nullopt;
  // INI files hold text: only the two words a write leaves count as a flag.
  const QString text = value.toString();
  if (text == u"true") return true;
  if (text == u"false") return false;
  return std::nullopt;
}

QCoro::Task<Result<void>> SettingsPreferences::write(QList<PreferenceChange> changes) {
  // What each key held before, so that a write the file refused can be taken back.
  QList<std::pair<QString, QVariant>> before;
  before.reserve(changes.size());
  for (const PreferenceChange& change : changes) {
    before.append({change.key, m_settings.value(change.key)});
    if (change.value)
      m_settings.setValue(change.key, *change.value);
    else
      m_settings.remove(change.key);
  }
  m_settings.sync();
  if (m_settings.status() == QSettings::NoError) co_return Result<void>();

  // The file is replaced whole or not at all, so it still holds the previous values; the keys
  // go back to them, so that reads, and whatever a later write puts on disk, agree with it.
  for (auto it = before.crbegin(); it != before.crend(); ++it) {
    if (it->second.isValid())
      m_settings.setValue(it->first, it->second);
    else
      m_settings.remove(it->first);
  }
  co_return Failure::exception(u"Nao foi possivel gravar as preferencias."_s);
}
