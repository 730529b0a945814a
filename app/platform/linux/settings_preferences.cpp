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

QCoro::Task<Result<void>> SettingsPreferences::setString(QString key, QString value) {
  m_settings.setValue(key, value);
  co_return flush();
}

QCoro::Task<Result<void>> SettingsPreferences::setBoolean(QString key, bool value) {
  m_settings.setValue(key, value);
  co_return flush();
}

QCoro::Task<Result<void>> SettingsPreferences::remove(QString key) {
  m_settings.remove(key);
  co_return flush();
}

Result<void> SettingsPreferences::flush() {
  m_settings.sync();
  if (m_settings.status() != QSettings::NoError)
    return Failure::exception(u"Nao foi possivel gravar as preferencias."_s);
  return {};
}
