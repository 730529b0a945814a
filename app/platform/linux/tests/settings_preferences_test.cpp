/*
 * Exercises the preferences store against real files: single writes, a batch, a path that cannot
 * be opened and the default location. Each write is a coroutine that the test waits for, and its
 * result says whether it succeeded. What was written is then checked through a second store opened
 * on the same path or in the raw lines of the file, so a value held only in memory would not pass.
 */
#include <gtest/gtest.h>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/api/failure_texts/failure_text.h"
#include "app/platform/linux/settings_preferences.h"
#include "app/platform/linux/tests/seeded_store.h"
#include "app/services/theme_mode.h"

using namespace Qt::StringLiterals;

TEST(SettingsPreferences, WritesReachTheFileAndReadBack) {
  QTemporaryDir folder;
  // The config folder does not exist yet, so the store has to create it along the way.
  const QString path = folder.filePath(u"config/preferences.ini"_s);
  {
    auto store = SettingsPreferences::open(path);
    ASSERT_TRUE(store.ok()) << failureText(store.failure()).toStdString();
    auto& preferences = **store;
    // A key never written has no value, and the theme then falls back to light.
    EXPECT_FALSE(preferences.string(u"theme_mode"_s));
    EXPECT_EQ(readThemeMode(preferences), ThemeMode::Light);
    EXPECT_TRUE(QCoro::waitFor(preferences.setString(u"theme_mode"_s, u"dark"_s)).ok());
    EXPECT_TRUE(QCoro::waitFor(preferences.setBoolean(u"settings_dismissed"_s, true)).ok());
    EXPECT_TRUE(QCoro::waitFor(preferences.setString(u"trelmo_user"_s, u"operador"_s)).ok());
    EXPECT_TRUE(QCoro::waitFor(preferences.remove(u"trelmo_user"_s)).ok());
  }
  ASSERT_TRUE(QFile::exists(path));
  auto reopened = SettingsPreferences::open(path);
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ(readThemeMode(**reopened), ThemeMode::Dark);
  EXPECT_EQ((*reopened)->boolean(u"settings_dismissed"_s), true);
  EXPECT_FALSE((*reopened)->string(u"trelmo_user"_s));
  // The key holds the text "dark", which must not read as a true boolean.
  EXPECT_FALSE((*reopened)->boolean(u"theme_mode"_s));
}

// A batch is one write of the file: every change in it is there at once, in order (a key set
// and removed in the same batch ends removed), and nothing else.
TEST(SettingsPreferences, ABatchLandsWhollyInTheFile) {
  QTemporaryDir folder;
  const QString path = folder.filePath(u"preferences.ini"_s);
  // The batch below removes the first two keys and never names theme_mode, which must survive it.
  const auto store = seededStore(path, {PreferenceChange::setString(u"trelmo_host"_s, u"erp"_s),
                                        PreferenceChange::setString(u"trelmo_port"_s, u"1521"_s),
                                        PreferenceChange::setString(u"theme_mode"_s, u"dark"_s)});
  ASSERT_TRUE(store);
  auto& preferences = *store;

  const QList<PreferenceChange> batch{
      PreferenceChange::remove(u"trelmo_host"_s),
      PreferenceChange::remove(u"trelmo_port"_s),
      PreferenceChange::setString(u"trelmo_user"_s, u"operador"_s),
      PreferenceChange::setString(u"trelmo_password"_s, u"keyring:v1"_s),
      PreferenceChange::setBoolean(u"settings_dismissed"_s, true),
      PreferenceChange::setString(u"scratch"_s, u"x"_s),
      PreferenceChange::remove(u"scratch"_s),
  };
  ASSERT_TRUE(QCoro::waitFor(preferences.write(batch)).ok());

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Sorting keeps the order of keys in the file out of the comparison. "[General]" comes first
  // because "[" sorts before lowercase letters.
  QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  lines.sort();
  EXPECT_EQ(lines, (QStringList{u"[General]"_s, u"settings_dismissed=true"_s, u"theme_mode=dark"_s,
                                u"trelmo_password=keyring:v1"_s, u"trelmo_user=operador"_s}));
  // The open store must agree with the file without being reopened.
  EXPECT_EQ(preferences.string(u"trelmo_user"_s), u"operador"_s);
  EXPECT_FALSE(preferences.string(u"trelmo_host"_s));
}

TEST(SettingsPreferences, AStoreThatCannotBeOpenedFails) {
  QTemporaryDir folder;
  // An ordinary file takes the name that the path below uses as a folder.
  QFile blocker(folder.filePath(u"blocked"_s));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A file where the folder should be: nothing can be created below it.
  EXPECT_FALSE(SettingsPreferences::open(folder.filePath(u"blocked/preferences.ini"_s)).ok());
}

TEST(SettingsPreferences, DefaultStoreLivesInTheUsersConfigFolder) {
  // With no path given the store is the user's own, and this test writes to it. It has to be run
  // with XDG_CONFIG_HOME pointing below the temporary folder, which the last check confirms.
  auto store = SettingsPreferences::open();
  ASSERT_TRUE(store.ok()) << failureText(store.failure()).toStdString();
  EXPECT_TRUE(QCoro::waitFor((*store)->setString(u"theme_mode"_s, u"system"_s)).ok());
  EXPECT_TRUE(qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(QDir::tempPath()));
}
