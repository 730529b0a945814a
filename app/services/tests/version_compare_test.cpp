/*
 * Pins down the rules the self-update code depends on: how versions are split and ordered, which
 * folder and package names come from a version, when a digest can be read, and which addresses are
 * accepted. The first three tests run tables of cases and print the version or versions of a
 * failing row, so a new rule needs just a new row.
 */
#include <gtest/gtest.h>

#include "app/api/failure_texts/failure_text.h"
#include "app/services/app_update_service.h"
#include "app/services/version_compare.h"

using namespace Qt::StringLiterals;

TEST(VersionParts, MainNumbersPaddedToThreeThenTheBuildNumber) {
  const struct {
    QString version;
    QList<qint64> parts;
  } cases[] = {
      {u"1.0.1+2"_s, {1, 0, 1, 2}},
      {u"1.2"_s, {1, 2, 0, 0}},
      {u"2.0.0-beta"_s, {2, 0, 0, 0}},
      {u"1.0.1.5+3"_s, {1, 0, 1, 5, 3}},
      {u"1.0.1-rc"_s, {1, 0, 1, 0}},
      // The build number is read after the last "+" and cut at its first "-" or ".".
      {u"1.0.1+7-hotfix.2"_s, {1, 0, 1, 7}},
      {u"1.0+2+9.1"_s, {1, 0, 0, 9}},
      // Pieces that are no numbers count as 0.
      {u"x.2.y+z"_s, {0, 2, 0, 0}},
      {QString(), {0, 0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(versionParts(c.version), c.parts) << c.version.toStdString();
}

TEST(CompareVersions, OrdersByNumbersThenBuild) {
  const struct {
    QString a;
    QString b;
    int sign;
  } cases[] = {
      {u"1.0.1+3"_s, u"1.0.1+2"_s, 1},
      {u"1.0.1"_s, u"1.0.1+2"_s, -1},  // no build number counts as 0
      {u"1.0.1-rc"_s, u"1.0.1"_s, 0},
      {u"1.0.2"_s, u"1.0.1+2"_s, 1},
      {u"1.10.0"_s, u"1.9.9+99"_s, 1},  // numbers, not texts
      {u"2.0.0"_s, u"2.0"_s, 0},
      // A fourth dotted number stands where a three-number version keeps its build number.
      {u"1.0.1.5"_s, u"1.0.1+5"_s, 0},
      {u"1.0.1.5+1"_s, u"1.0.1+5"_s, 1},
  };
  for (const auto& c : cases) {
    const int got = compareVersions(c.a, c.b);
    // The size of the result is no part of the contract, so it is reduced to -1, 0 or 1 before the
    // check.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a.toStdString() << " vs " << c.b.toStdString();
    // Swapping the arguments must flip the sign, and a tie must stay 0, or sorting by this order
    // would be inconsistent.
    const int back = compareVersions(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b.toStdString() << " vs " << c.a.toStdString();
  }
}

// Each character that is not kept becomes one underscore, so lengths match. Slashes, backslashes
// and colons are replaced while dots stay: "1.0/../../x" becomes "1.0_.._.._x", a single path
// segment.
TEST(UpdateNames, FolderAndPackageKeepOnlySafeCharacters) {
  const struct {
    QString version;
    QString folder;
  } cases[] = {
      {u"1.2.3 beta"_s, u"1.2.3_beta"_s}, {u"1.0.2+5"_s, u"1.0.2+5"_s},
      {u"2.0.0-rc_1"_s, u"2.0.0-rc_1"_s}, {u"1.0/../../x"_s, u"1.0_.._.._x"_s},
      {u"1.0\\2:3"_s, u"1.0_2_3"_s},      {u"versão 2"_s, u"vers_o_2"_s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sanitizedVersion(c.version), c.folder) << c.version.toStdString();
    EXPECT_EQ(packageFileName(c.version), u"TolvaraApp-"_s + c.folder + u".zip"_s);
  }
}

TEST(DigestSink, GivesWhatWasAddedAndFailsBefore) {
  DigestSink sink;
  // A digest read too early is a failure and not an empty text. The assertion ends the test here
  // if that changes, before failure() is read from a success.
  ASSERT_FALSE(sink.digest().ok());
  EXPECT_EQ(failureText(sink.digest().failure()), u"Bad state: Hash nao foi calculado."_s);
  sink.add(u"ABC"_s);
  ASSERT_TRUE(sink.digest().ok());
  EXPECT_EQ(*sink.digest(), u"ABC"_s);
}

// The scheme is matched without regard to letter case. A relative or empty address has no scheme
// and is refused like http, and the message repeats the address as it was given.
TEST(EnsureHttps, OnlyHttpsPasses) {
  EXPECT_TRUE(AppUpdateService::ensureHttps(u"https://127.0.0.1/a.zip"_s).ok());
  EXPECT_TRUE(AppUpdateService::ensureHttps(u"HTTPS://example.test/a.zip"_s).ok());
  for (const QString& address :
       {u"http://example.test/a.zip"_s, u"ftp://example.test/a.zip"_s, u"a.zip"_s, QString()}) {
    const Result<void> checked = AppUpdateService::ensureHttps(address);
    ASSERT_FALSE(checked.ok()) << address.toStdString();
    EXPECT_EQ(failureText(checked.failure()), u"Exception: URL insegura recusada: "_s + address);
  }
}
