#include <gtest/gtest.h>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/platform/linux/settings_preferences.h"
#include "app/platform/linux/tests/seeded_store.h"

using namespace Qt::StringLiterals;

// A write that cannot reach the disk says so and leaves the caller free to keep its state.
TEST(SettingsPreferences, AWriteThatCannotReachTheDiskFails) {
  QTemporaryDir folder;
  const QString path = folder.filePath(u"preferences.ini"_s);
  auto store = SettingsPreferences::open(path);
  ASSERT_TRUE(store.ok());
  ASSERT_TRUE(QCoro::waitFor((*store)->setString(u"trelmo_user"_s, u"operador"_s)).ok());

  // The file's place is taken by a folder: nothing can be written there any more.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QDir().mkpath(path));
  EXPECT_FALSE(QCoro::waitFor((*store)->setString(u"trelmo_user"_s, u"outro"_s)).ok());
  EXPECT_FALSE(QCoro::waitFor((*store)->remove(u"trelmo_user"_s)).ok());
}

// A batch the file refuses changes nothing: every key reads as before, a key changed twice and
// a removed one included.
TEST(SettingsPreferences, ARefusedBatchLeavesEveryKeyAsItWas) {
  QTemporaryDir folder;
  const QString path = folder.filePath(u"preferences.ini"_s);
  const auto store =
      seededStore(path, {PreferenceChange::setString(u"trelmo_user"_s, u"operador"_s),
                         PreferenceChange::setString(u"trelmo_host"_s, u"erp"_s)});
  ASSERT_TRUE(store);
  auto& preferences = *store;

  ASSERT_TRUE(QFile::rename(path, path + u".saved"_s));
  ASSERT_TRUE(QDir().mkpath(path));
  const QList<PreferenceChange> batch{
      PreferenceChange::remove(u"trelmo_host"_s),
      PreferenceChange::setString(u"trelmo_user"_s, u"outro"_s),
      PreferenceChange::setString(u"trelmo_user"_s, u"terceiro"_s),
      PreferenceChange::setBoolean(u"settings_dismissed"_s, true),
  };
  EXPECT_FALSE(QCoro::waitFor(preferences.write(batch)).ok());
  EXPECT_EQ(preferences.string(u"trelmo_user"_s), u"operador"_s);
  EXPECT_EQ(preferences.string(u"trelmo_host"_s), u"erp"_s);
  EXPECT_FALSE(preferences.boolean(u"settings_dismissed"_s));
}
