/*
 * Runs `HttpClient::download` against a fake update server and checks both the result and what is
 * left on disk. The fixture gives each test its own server, client and temporary folder, so a file
 * found at the target path comes from that test alone. An HTTP refusal still counts as an answered
 * call, while a stall, a refused redirect or an untrusted server ends in a client failure.
 */
#include <gtest/gtest.h>
#include <QCoroTask>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/api/failure_texts/failure_text.h"
#include "app/api/http_client.h"
#include "tests/support/app/fake_update_server.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class DownloadTest : public ::testing::Test {
 protected:
  Result<DownloadResult> download(const std::string& path) {
    // Runs an event loop until the task ends, so the tests can read the result in plain sequence.
    return QCoro::waitFor(
        http.download(QUrl(server.baseUrl() + QString::fromStdString(path)), target()));
  }
  QString target() const { return folder.filePath(u"TolvaraApp-1.0.2.zip"_s); }

  FakeUpdateServer server;
  Durations durations = Durations::forTests();
  // Declared after `server` and `durations` because it is built from both; members are initialised
  // in order of declaration.
  HttpClient http{durations, TlsTrust{server.authority()}};
  QTemporaryDir folder;
};

// The digest as an outside tool computes it from the file on disk.
QString sha256sumOf(const QString& file) {
  QProcess process;
  process.start(u"sha256sum"_s, {file});
  EXPECT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  // The tool prints 64 lowercase hex digits and then the file name, so the name is cut off and the
  // digits raised to the client's upper case.
  return QString::fromLatin1(process.readAllStandardOutput().left(64)).toUpper();
}

}  // namespace

TEST_F(DownloadTest, TwentyMegabytesStreamedToDiskWithTheirDigest) {
  constexpr qint64 size = 20 * 1024 * 1024;
  server.serveGenerated("/packages/TolvaraApp-1.0.2.zip", size);
  const auto result = download("/packages/TolvaraApp-1.0.2.zip");
  ASSERT_TRUE(result.ok()) << failureText(result.failure()).toStdString();
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->size, size);
  EXPECT_EQ(QFile(target()).size(), size);
  EXPECT_EQ(result->sha256.size(), 64);
  // The tool reads the finished file, so a digest that did not match the bytes on disk would show
  // here.
  EXPECT_EQ(result->sha256, sha256sumOf(target()));
  EXPECT_EQ(result->sha256, result->sha256.toUpper());
  // Never more than the read buffer between the network and the file.
  EXPECT_GT(result->largestRead, 0);
  EXPECT_LE(result->largestRead, HttpClient::kReadBufferSize);
}

TEST_F(DownloadTest, ReplacesAnExistingFile) {
  {
    // The scope closes the file, which flushes it, before the download writes to the same path.
    QFile old(target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Far longer than the 10 bytes that replace it: were the file not cut short, the old tail
    // would show in `readAll()` below.
    old.write(QByteArray(100000, 'x'));
  }
  // The space ends the `\x04` escape; a hex digit in its place would be read as part of it.
  server.serve("/small.zip", "PK\x03\x04 small");
  const auto result = download("/small.zip");
  ASSERT_TRUE(result.ok()) << failureText(result.failure()).toStdString();
  QFile file(target());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("PK\x03\x04 small"));
  EXPECT_EQ(result->sha256, QString::fromLatin1(QCryptographicHash::hash("PK\x03\x04 small",
                                                                         QCryptographicHash::Sha256)
                                                    .toHex()
                                                    .toUpper()));
}

TEST_F(DownloadTest, StalledStreamEndsWithAFailureAndKeepsThePartialFile) {
  durations.set(Dur::DownloadInactivity, 500ms);
  server.serveStalled("/stalled.zip", 4 * 1024 * 1024, 300 * 1024);
  const auto result = download("/stalled.zip");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failure().kind, Failure::Kind::Client);
  EXPECT_TRUE(QFile::exists(target()));
  // An upper bound only, 307,200 bytes: how much reached the disk before the stall is left open.
  EXPECT_LE(QFile(target()).size(), 300 * 1024);
}

TEST_F(DownloadTest, RefusalsWriteNothing) {
  const auto result = download("/missing.zip");
  // `ok()` tells only that an answer came, so the status has to be read before the file is used.
  ASSERT_TRUE(result.ok()) << failureText(result.failure()).toStdString();
  EXPECT_EQ(result->status, 404);
  EXPECT_TRUE(result->sha256.isEmpty());
  EXPECT_FALSE(QFile::exists(target()));
}

TEST_F(DownloadTest, RedirectToPlainHttpIsRefused) {
  server.redirect("/moved.zip", "http://127.0.0.1:9/insecure.zip");
  const auto result = download("/moved.zip");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failure().kind, Failure::Kind::Client);
  EXPECT_FALSE(QFile::exists(target()));
}

TEST_F(DownloadTest, UntrustedServerIsRefused) {
  server.serve("/small.zip", "PK");
  // Built without the server's authority, which the fixture's client is given; the durations are
  // the same.
  HttpClient untrusting(durations);
  const auto result =
      QCoro::waitFor(untrusting.download(QUrl(server.baseUrl() + u"/small.zip"_s), target()));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failure().kind, Failure::Kind::Client);
  EXPECT_FALSE(QFile::exists(target()));
}
