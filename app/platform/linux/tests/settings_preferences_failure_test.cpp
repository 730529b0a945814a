#include <gtest/gtest.h>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/platform/linux/settings_preferences.h"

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
