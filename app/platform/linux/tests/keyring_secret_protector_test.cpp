/*
 * Checks that a password saved through the desktop keyring never reaches the preferences file, and
 * what is read when no keyring answers. The first test protects a password, stores only the
 * returned token, reads the raw file and then recovers the password through a reopened store and
 * the same protector. The second expects protecting and unprotecting to fail softly. The two need
 * opposite surroundings, a session bus with an unlocked keyring and no bus at all, so they cannot
 * pass in the same run.
 */
#include <gtest/gtest.h>
#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include "app/api/failure_texts/failure_text.h"
#include "app/platform/linux/keyring_secret_protector.h"
#include "app/platform/linux/settings_preferences.h"
#include "app/services/initial_secrets.h"

using namespace Qt::StringLiterals;

namespace {

const QString kPassword = u"Senha-ç ☃ 42"_s;

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

}  // namespace

// Runs inside a private session bus with an unlocked keyring daemon (see with_keyring.sh).
TEST(KeyringSecretProtector, RoundTripThroughTheDesktopKeyring) {
  QTemporaryDir folder;
  const QString path = folder.filePath(u"preferences.ini"_s);
  KeyringSecretProtector protector;
  {
    // The inner scope closes this store before the file is read raw and opened again.
    auto store = SettingsPreferences::open(path);
    ASSERT_TRUE(store.ok());
    const auto token = QCoro::waitFor(protector.protect(kPassword));
    ASSERT_TRUE(token.ok()) << failureText(token.failure()).toStdString();
    EXPECT_NE(*token, kPassword);
    ASSERT_TRUE(QCoro::waitFor((*store)->setString(u"trelmo_password"_s, *token)).ok());
  }
  const QByteArray onDisk = fileBytes(path);
  // Finding the key first gives the two absences below their meaning: an empty file would pass
  // them too.
  EXPECT_TRUE(onDisk.contains("trelmo_password"));
  EXPECT_FALSE(onDisk.contains(kPassword.toUtf8()));
  // The ASCII start is searched apart, since a file that escapes other characters would hide the
  // password from the UTF-8 search.
  EXPECT_FALSE(onDisk.contains("Senha"));

  auto reopened = SettingsPreferences::open(path);
  ASSERT_TRUE(reopened.ok());
  const InitialSecrets secrets = QCoro::waitFor(readInitialSecrets(**reopened, protector));
  EXPECT_EQ(secrets.trelmoPassword, kPassword);

  // A changed password replaces the old one under the same token.
  ASSERT_TRUE(QCoro::waitFor(protector.protect(u"outra"_s)).ok());
  EXPECT_EQ(QCoro::waitFor(protector.unprotect(KeyringSecretProtector::token())), u"outra"_s);
  // What the protector did not write reads as nothing.
  EXPECT_FALSE(QCoro::waitFor(protector.unprotect(u"senha em texto"_s)));
}

// Runs with no session bus to reach: no keyring at all.
TEST(KeyringSecretProtector, WithoutAKeyringNothingIsWrittenAndThePasswordReadsEmpty) {
  KeyringSecretProtector protector;
  const auto token = QCoro::waitFor(protector.protect(kPassword));
  EXPECT_FALSE(token.ok());
  EXPECT_FALSE(QCoro::waitFor(protector.unprotect(KeyringSecretProtector::token())));

  QTemporaryDir folder;
  auto store = SettingsPreferences::open(folder.filePath(u"preferences.ini"_s));
  ASSERT_TRUE(store.ok());
  // A token the keyring cannot answer must read as an empty password, not as the token's own text.
  ASSERT_TRUE(QCoro::waitFor((*store)->setString(u"trelmo_password"_s, u"keyring:v1"_s)).ok());
  EXPECT_EQ(QCoro::waitFor(readInitialSecrets(**store, protector)).trelmoPassword, QString());
}
