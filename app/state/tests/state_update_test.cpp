#include <gtest/gtest.h>
#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/platform/linux/detached_process_launcher.h"
#include "app/platform/linux/posix_update_installer.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/update/self_update.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/fake_update_server.h"
#include "tests/support/app/later_ticks.h"
#include "tests/support/app/test_app.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

constexpr char kUpdateManifestPath[] = "/delmoraengine/v2/manifest.json";
constexpr char kPackagePath[] = "/packages/TolvaraApp-2.0.0.zip";
const QByteArray kPackage = "PK\x03\x04 tolvara 2.0.0";

QString sha256HexOf(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray manifestFor(const QString& sha256, const std::string& url = kPackagePath) {
  const Json manifest{{"components",
                       {{{"product", "TolvaraApp"},
                         {"runtime", "linux-x64"},
                         {"version", "2.0.0"},
                         {"url", url},
                         {"sha256", sha256.toStdString()}}}}};
  return QByteArray::fromStdString(manifest.dump());
}

// A central state whose update server is the HTTPS fake, with downloads under a temporary folder
// of the test's own.
class StateUpdateTest : public testing::Test {
 protected:
  StateUpdateTest() : m_previousTemp(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    app.context.urls.update = server.baseUrl() + QString::fromLatin1(kUpdateManifestPath);
  }
  ~StateUpdateTest() override { qputenv("TMPDIR", m_previousTemp); }

  IntegrationMonitorState& start() {
    state = std::make_unique<IntegrationMonitorState>(app.context, protector, InitialSecrets{});
    state->initialise();
    return *state;
  }
  const SelfUpdate& update() const { return state->selfUpdate(); }
  QString packageFile() const {
    return QDir(temp.path()).filePath(u"TolvaraUpdate/2.0.0/TolvaraApp-2.0.0.zip"_s);
  }
  void serveValidUpdate() {
    server.serve(kUpdateManifestPath, manifestFor(sha256HexOf(kPackage)), "application/json");
    server.serve(kPackagePath, kPackage);
  }
  qsizetype manifestRequests() const { return server.requestedPaths().count(kUpdateManifestPath); }

  QTemporaryDir temp;
  FakeUpdateServer server;
  TestApp app{TlsTrust{server.authority()}};
  FakeSecretProtector protector;
  std::unique_ptr<IntegrationMonitorState> state;

 private:
  QByteArray m_previousTemp;
};

}  // namespace

TEST_F(StateUpdateTest, OneSilentCheckAStartOffersTheNewerPackage) {
  serveValidUpdate();
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.ui.updateOffers.isEmpty(); }, 10000));
  EXPECT_EQ(app.ui.updateOffers[0].version, u"2.0.0"_s);
  EXPECT_EQ(app.ui.updateOffers[0].uri, server.baseUrl() + QString::fromLatin1(kPackagePath));
  EXPECT_FALSE(update().checkingUpdate());
  EXPECT_FALSE(update().installingUpdate());
  // A check delay later there still was only the one check, and nothing was downloaded.
  ASSERT_TRUE(repliesDeliveredAfterTicks(*app.http, app.durations[Dur::UpdateCheckDelay]));
  EXPECT_EQ(manifestRequests(), 1);
  EXPECT_EQ(app.ui.updateOffers.size(), 1);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(packageFile()));
}

TEST_F(StateUpdateTest, ChecksThatFindNothingOrFailShowNothing) {
  server.serve(
      "/older.json",
      R"({"components":[{"product":"TolvaraApp","runtime":"linux-x64","version":"1.0.1","url":"p.zip","sha256":")" +
          sha256HexOf(kPackage).toLatin1() + R"("}]})",
      "application/json");
  server.serve("/broken.json", "{", "application/json");
  server.serve("/insecure.json", manifestFor(sha256HexOf(kPackage), "http://127.0.0.1:9/p.zip"),
               "application/json");
  const QString cases[] = {QString(),
                           server.baseUrl() + u"/older.json"_s,
                           server.baseUrl() + u"/missing.json"_s,
                           server.baseUrl() + u"/broken.json"_s,
                           server.baseUrl() + u"/insecure.json"_s,
                           u"http://127.0.0.1:9/manifest.json"_s};
  for (const QString& url : cases) {
    app.context.urls.update = url;
    start();
    // The check's start and end.
    QSignalSpy moves(&update(), &StatePart::changed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moves.size() >= 2; }, 10000)) << url.toStdString();
    EXPECT_FALSE(update().checkingUpdate()) << url.toStdString();
    state.reset();
  }
  EXPECT_TRUE(app.ui.updateOffers.isEmpty());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

// Accepted, the package is downloaded, verified and handed over; the toast says who will ask
// next, and the app is told to end.
TEST_F(StateUpdateTest, AcceptedUpdateIsVerifiedHandedToTheInstallerAndEndsTheApp) {
  const struct {
    InstallElevation elevation;
    QString message;
  } cases[] = {
      {InstallElevation::None, u"O instalador vai concluir a atualizacao."_s},
      {InstallElevation::SystemPrompt,
       u"O instalador vai pedir permissao do sistema para concluir."_s},
      {InstallElevation::WindowsPrompt,
       u"O instalador vai pedir permissao do Windows para concluir."_s},
  };
  serveValidUpdate();
  app.ui.acceptUpdates = true;
  for (const auto& c : cases) {
    app.installer.installs.clear();
    app.ui.toasts.clear();
    app.installer.elevationAnswer = c.elevation;
    start();
    QSignalSpy ended(&update(), &SelfUpdate::installerStarted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 1; }, 10000));
    ASSERT_EQ(app.installer.installs.size(), 1);
    EXPECT_EQ(app.installer.installs[0].version, u"2.0.0"_s);
    EXPECT_EQ(app.installer.installs[0].packagePath, packageFile());
    EXPECT_EQ(app.installer.installs[0].packageBytes, kPackage);
    ASSERT_EQ(app.ui.toasts.size(), 1);
    EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Info);
    EXPECT_EQ(app.ui.toasts[0].title, u"Atualizacao baixada"_s);
    EXPECT_EQ(app.ui.toasts[0].message, c.message);
    // The app is ending: nothing may start the update again.
    EXPECT_TRUE(update().installingUpdate());
    state.reset();
  }
}

TEST_F(StateUpdateTest, FailedDownloadOrInstallShowsWhyAndTheAppStays) {
  const QString digest = sha256HexOf(kPackage);
  const QString wrong = sha256HexOf("another package");
  server.serve(kPackagePath, kPackage);
  server.serveStalled("/packages/stalled.zip", 1 << 20, 64 * 1024);
  const Failure noHandshake = Failure::exception(u"O instalador nao confirmou o inicio."_s);
  const struct {
    const char* name;
    QByteArray manifest;
    std::optional<Failure> installFailure;
    std::optional<Failure> shown;  // none: the transport failure of the stalled stream
    bool downloaded;
    bool stalls = false;
  } cases[] = {
      {"digest mismatch", manifestFor(wrong), std::nullopt,
       Failure::exception(u"SHA256 invalido: esperado "_s + wrong + u", obtido "_s +
                          digest.toUpper() + u"."_s),
       false},
      {"refused package", manifestFor(digest, "/packages/missing.zip"), std::nullopt,
       Failure::exception(u"Download retornou HTTP 404."_s), false},
      {"stalled package", manifestFor(digest, "/packages/stalled.zip"), std::nullopt, std::nullopt,
       false, true},
      {"installer never started", manifestFor(digest), noHandshake, noHandshake, true},
  };
  app.ui.acceptUpdates = true;
  int row = 0;
  for (const auto& c : cases) {
    // Short only for the stream that stalls: a package a loaded machine pauses past a short
    // inactivity would read as stalled.
    app.durations.set(Dur::DownloadInactivity,
                      c.stalls ? 300ms : Durations::forTests()[Dur::DownloadInactivity]);
    app.ui.toasts.clear();
    // A path of its own: the server keeps the first answer given for a path.
    const std::string manifest = std::string(1, '/') + std::to_string(++row) + "/manifest.json";
    server.serve(manifest, c.manifest, "application/json");
    app.context.urls.update = server.baseUrl() + QString::fromStdString(manifest);
    if (c.installFailure) app.installer.answers.push_back(*c.installFailure);
    start();
    QSignalSpy ended(&update(), &SelfUpdate::installerStarted);
    const auto errors = [&] {
      return std::count_if(app.ui.toasts.begin(), app.ui.toasts.end(),
                           [](const FakeUi::Toast& t) { return t.kind == ToastKind::Error; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors() == 1; }, 10000)) << c.name;
    const FakeUi::Toast& error = app.ui.toasts.back();
    EXPECT_TRUE(error.message.startsWith(u"Nao foi possivel atualizar agora: "_s)) << c.name;
    if (c.shown)
      EXPECT_EQ(error.message,
                u"Nao foi possivel atualizar agora: "_s + formatConnectionError(*c.shown))
          << c.name;
    else
      EXPECT_TRUE(error.message.contains(u"Nao foi possivel falar com o monitor local."_s))
          << c.name;
    EXPECT_EQ(app.ui.toasts.size(), c.downloaded ? 2 : 1) << c.name;
    EXPECT_TRUE(ended.isEmpty()) << c.name;
    EXPECT_FALSE(update().installingUpdate()) << c.name;
    state.reset();
  }
}

TEST_F(StateUpdateTest, ClosingWhileTheManifestIsHeldShowsNothing) {
  server.hold(kUpdateManifestPath, manifestFor(sha256HexOf(kPackage)));
  server.serve(kPackagePath, kPackage);
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.held() == 1; }, 10000));
  EXPECT_TRUE(update().checkingUpdate());
  state->dispose();
  // The manifest arrives after the window closed.
  server.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return manifestRequests() == 1; }, 10000));
  ASSERT_TRUE(repliesDelivered(*app.http));
  state.reset();
  EXPECT_TRUE(app.ui.updateOffers.isEmpty());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(StateUpdateTest, ClosingWhileThePackageIsHeldShowsNothing) {
  server.serve(kUpdateManifestPath, manifestFor(sha256HexOf(kPackage), "/packages/stalled.zip"),
               "application/json");
  server.serveStalled("/packages/stalled.zip", 1 << 20, 64 * 1024);
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.ui.lastUpdateOffer.has_value(); }, 10000));
  // The offer's dialog follows the install: its actions are enabled until it runs.
  UpdateOffer offer = *app.ui.lastUpdateOffer;
  EXPECT_FALSE(offer.busy());
  QSignalSpy moved(offer.progress.get(), &StatePart::changed);
  offer.accept();
  EXPECT_TRUE(offer.busy());
  EXPECT_EQ(moved.size(), 1);
  const QString partial = QDir(temp.path()).filePath(u"TolvaraUpdate/2.0.0/TolvaraApp-2.0.0.zip"_s);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(partial).size() > 0; }, 10000));
  state->dispose();
  // The window has gone and the program ends with the package still on its way: the HTTP layer's
  // end (with the fixture) aborts it.
  state.reset();
  EXPECT_FALSE(offer.busy());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_TRUE(app.installer.installs.isEmpty());
}

// The Linux installer itself started, but it never says so (its shell runs nothing): the app
// stays open and tells why.
TEST_F(StateUpdateTest, WithoutTheInstallersHandshakeTheAppStaysOpen) {
  serveValidUpdate();
  app.ui.acceptUpdates = true;
  app.durations.set(Dur::InstallerHandshake, 300ms);
  QTemporaryDir appFolder;
  PosixUpdateInstaller::Target target;
  target.appRoot = appFolder.path();
  target.appPid = QCoreApplication::applicationPid();
  target.userBackupRoot = appFolder.filePath(u"backups"_s);
  target.systemBackupRoot = target.userBackupRoot;
  target.shell = u"/bin/true"_s;
  DetachedProcessLauncher launcher;
  PosixUpdateInstaller installer(launcher, app.durations, target);
  AppContext context{app.context.urls, app.durations, app.clock,    *app.http,
                     app.preferences,  app.ui,        app.platform, app.platform,
                     app.platform,     app.platform,  launcher,     installer};
  state = std::make_unique<IntegrationMonitorState>(context, protector, InitialSecrets{});
  state->initialise();
  QSignalSpy ended(&update(), &SelfUpdate::installerStarted);

  ASSERT_TRUE(QTest::qWaitFor([&] { return app.ui.toasts.size() == 2; }, 10000));
  EXPECT_EQ(app.ui.toasts[0].title, u"Atualizacao baixada"_s);
  EXPECT_EQ(app.ui.toasts[0].message, u"O instalador vai concluir a atualizacao."_s);
  EXPECT_EQ(app.ui.toasts[1].kind, ToastKind::Error);
  EXPECT_EQ(
      app.ui.toasts[1].message,
      u"Nao foi possivel atualizar agora: "_s +
          formatConnectionError(Failure::exception(u"O instalador nao confirmou o inicio."_s)));
  EXPECT_TRUE(ended.isEmpty());
  EXPECT_FALSE(update().installingUpdate());
  EXPECT_TRUE(QFileInfo::exists(
      QDir(temp.path()).filePath(u"TolvaraUpdate/2.0.0/install-tolvara-update.sh"_s)));
  state.reset();
}
