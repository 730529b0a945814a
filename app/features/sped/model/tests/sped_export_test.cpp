/*
 * Drives the SPED model's TXT export from start to end against a fake service, a fake platform and
 * a real temporary folder. An export fetches and writes the open module's file, then asks for the
 * other module's latest consolidation and fetches and writes its file. The tests check the files,
 * the order of requests, the error and the inline message, and break off the run at each step:
 * refusal, unwritable folder, cancelled picker, leaving the screen. A folder answer has to be
 * queued before an export that gets as far as the picker.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/features/sped/model/tests/sped_test_fixture.h"
#include "tests/support/app/pool_gate.h"
#include "tests/support/app/ticks_after_reply.h"

using namespace Qt::StringLiterals;

namespace {

// The marker keeps a file that is not there from comparing equal to an empty one.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

}  // namespace

// Exports into a folder with a blank in its name, picked by the fake platform.
class SpedExport : public SpedTest {
 protected:
  SpedExport() {
    // The folder must exist before the export, which reports an error for a missing one.
    QDir(root.path()).mkpath(u"Exportacoes SPED"_s);
    folder = QDir(root.path()).filePath(u"Exportacoes SPED"_s);
  }

  void pickFolder() { app.platform.folders.push_back(folder); }
  QString file(const QString& name) const { return QDir(folder).filePath(name); }
  // Sorted by name, so EFD_CONTRIBUICOES comes before SPED_ICMS_IPI in the expected lists,
  // whichever was written first.
  QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir root;
  QString folder;
};

TEST_F(SpedExport, BothFilesAreWrittenIntoThePickedFolderReplacingOlderOnes) {
  app.sped.setCompanyRoots(Json::array({{{"cnpjRoot", "12.345.678/0001-90"}}}));
  // 23:00 at -03:00 is already 1 April in UTC; the name expected below ends in 202503, the month
  // as written.
  app.sped.setLatestConsolidation(
      u"icms-ipi"_s, Json{{"status", "valid"}, {"fiscalDate", "2025-03-31T23:00:00-03:00"}});
  // Without a fiscal date the file name takes the month of the clock set below, June 2025, hence
  // 202506.
  app.sped.setLatestConsolidation(u"contribuicoes"_s, Json{{"status", "valid"}});
  // The length is given because the content holds a zero byte, at which a plain literal would end:
  // 11 characters, CR, LF, 0x00 and 0xFF make 15.
  app.sped.setTxt(u"icms-ipi"_s, QByteArray("|0000|ICMS|\r\n\x00\xff", 15));
  app.sped.setTxt(u"contribuicoes"_s, "|0000|PIS|\n");
  app.clock.set(QDateTime(QDate(2025, 6, 10), QTime(9, 30), Qt::LocalTime));
  const QString icmsName = u"SPED_ICMS_IPI_RAIZ_12345678_202503.txt"_s;
  const QString otherName = u"EFD_CONTRIBUICOES_RAIZ_12345678_202506.txt"_s;
  {
    // The old content is longer than the new one, so a write that did not truncate would leave a
    // tail behind and fail the comparison.
    QFile older(file(icmsName));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("arquivo antigo, bem mais comprido que o novo");
  }
  open();
  ASSERT_TRUE(model->exportReady());
  pickFolder();
  QCoro::waitFor(model->exportTxt());

  EXPECT_EQ(app.platform.folderRequests,
            QStringList{u"Escolha a pasta para salvar o TXT do SPED"_s});
  EXPECT_EQ(files(), (QStringList{otherName, icmsName}));
  EXPECT_EQ(fileBytes(file(icmsName)), QByteArray("|0000|ICMS|\r\n\x00\xff", 15));
  EXPECT_EQ(fileBytes(file(otherName)), "|0000|PIS|\n");
  EXPECT_EQ(app.ui.inlineMessages,
            QStringList{u"Arquivos SPED salvos em "_s + QDir::toNativeSeparators(folder)});
  EXPECT_FALSE(model->error());
  EXPECT_FALSE(model->exporting());
  // This module's file first, then the other module's latest consolidation and its file.
  const QList<QByteArray> sent = log().mid(5);
  EXPECT_EQ(sent, (QList<QByteArray>{
                      "GET /api/sped/modules/icms-ipi/export/txt?cnpjRoot=12345678",
                      "GET /api/sped/modules/contribuicoes/consolidations/latest?cnpjRoot=12345678",
                      "GET /api/sped/modules/contribuicoes/export/txt?cnpjRoot=12345678"}));
}

TEST_F(SpedExport, FromTheOtherScreenItsOwnModuleGoesFirst) {
  // Without company roots the requests carry no cnpjRoot and the file names no "_RAIZ_" part.
  app.sped.setCompanyRoots(Json::array());
  open(SpedModuleKind::Contribuicoes);
  pickFolder();
  QCoro::waitFor(model->exportTxt());
  // The first five log entries date from opening the screen; what follows belongs to the export.
  EXPECT_EQ(log().mid(5), (QList<QByteArray>{"GET /api/sped/modules/contribuicoes/export/txt",
                                             "GET /api/sped/modules/icms-ipi/consolidations/latest",
                                             "GET /api/sped/modules/icms-ipi/export/txt"}));
  EXPECT_EQ(files(),
            (QStringList{u"EFD_CONTRIBUICOES_202503.txt"_s, u"SPED_ICMS_IPI_202503.txt"_s}));
}

TEST_F(SpedExport, ASecondExportRefusedKeepsTheFirstFileAndShowsItsText) {
  // Only the second module's file is refused. The expected error is the reply's text with the
  // outer blanks trimmed and its tags kept.
  app.sped.route("GET", kOtherTxt, FakeHttpService::text(500, "  <h1>Falha ao gerar o TXT</h1> "));
  open();
  pickFolder();
  QCoro::waitFor(model->exportTxt());
  // The first file was written before the second was asked for, and a later failure does not
  // remove it.
  EXPECT_EQ(files(), QStringList{u"SPED_ICMS_IPI_RAIZ_12345678_202503.txt"_s});
  EXPECT_EQ(model->error(), u"<h1>Falha ao gerar o TXT</h1>"_s);
  EXPECT_TRUE(app.ui.inlineMessages.isEmpty());
  EXPECT_FALSE(model->exporting());
  // The blocks stay as they were.
  EXPECT_EQ(blockCodes().size(), 4);
}

TEST_F(SpedExport, TheOtherModulesConsolidationFailingStopsBeforeItsFile) {
  open();
  // Set only after opening, because loading the screen asks for this consolidation too; this way
  // just the export's own request fails.
  app.sped.route("GET", kOtherLatest, FakeHttpService::text(503, "indisponivel"));
  pickFolder();
  QCoro::waitFor(model->exportTxt());
  EXPECT_EQ(model->error(), u"indisponivel"_s);
  EXPECT_TRUE(app.sped.requests("GET", kOtherTxt).isEmpty());
  EXPECT_EQ(files().size(), 1);
}

TEST_F(SpedExport, AFolderThatCannotBeWrittenIsTheError) {
  open();
  // This folder is never created, so writing the first file fails and the other module's file is
  // not asked for.
  app.platform.folders.push_back(QDir(folder).filePath(u"nao existe"_s));
  QCoro::waitFor(model->exportTxt());
  ASSERT_TRUE(model->error());
  EXPECT_TRUE(model->error()->startsWith(u"Nao foi possivel gravar "_s))
      << model->error()->toStdString();
  EXPECT_TRUE(app.sped.requests("GET", kOtherTxt).isEmpty());
  EXPECT_TRUE(app.ui.inlineMessages.isEmpty());
}

TEST_F(SpedExport, NotReadyOrCancelledAsksNothing) {
  // The status is "valid", but one remaining critique is enough to hold back both modules' export.
  app.sped.setLatestConsolidation(u"contribuicoes"_s,
                                  Json{{"status", "valid"}, {"totalCritiques", 1}});
  open();
  ASSERT_FALSE(model->exportReady());
  QCoro::waitFor(model->exportTxt());
  EXPECT_EQ(model->error(),
            u"Para exportar, o SPED ICMS/IPI e o EFD Contribuicoes precisam estar 100%."_s);
  // The refusal comes before the picker is shown.
  EXPECT_TRUE(app.platform.folderRequests.isEmpty());
  EXPECT_FALSE(model->exporting());

  app.sped.setLatestConsolidation(u"contribuicoes"_s, Json{{"status", "valid"}});
  // The model sees the corrected consolidation only after loading again.
  QCoro::waitFor(model->load());
  ASSERT_TRUE(model->exportReady());
  // An empty answer stands for a cancelled picker: nothing is requested, and it is not treated as
  // an error.
  app.platform.folders.push_back(std::nullopt);
  QCoro::waitFor(model->exportTxt());
  EXPECT_EQ(app.platform.folderRequests.size(), 1);
  EXPECT_TRUE(app.sped.requests("GET", kIcmsTxt).isEmpty());
  EXPECT_FALSE(model->error());
  EXPECT_FALSE(model->exporting());
  EXPECT_TRUE(app.ui.inlineMessages.isEmpty());
}

TEST_F(SpedExport, LeavingWhileAnExportIsHeldWritesNothing) {
  // Holds the export in turn at each of its three requests, so leaving is tried at every point
  // where it waits for the service.
  for (const char* held : {kIcmsTxt, kOtherLatest, kOtherTxt}) {
    // Removes the hold of the previous round, which would otherwise catch the requests made by
    // opening.
    app.sped.clearRoutes();
    open();
    // Opening already asks for the other module's consolidation, so the wait below is for one
    // request more than were counted here.
    const auto count = app.sped.requests("GET", held).size();
    app.sped.route("GET", held, Reply::held(FakeHttpService::text(200, "conteudo")));
    pickFolder();
    QCoro::Task<> task = model->exportTxt();
    ASSERT_TRUE(arrived("GET", held, count + 1)) << held;
    // Empty when the first request is held; in the later rounds this module's file is already
    // there and has to stay the only one.
    const QStringList before = files();
    // Leaving must come before the release, so that the held reply reaches a model already left.
    model->markLeft();
    app.sped.releaseHolds();
    QCoro::waitFor(std::move(task));
    EXPECT_EQ(files(), before) << held;
    EXPECT_TRUE(app.ui.inlineMessages.isEmpty()) << held;
    // The flag stays set because a model that was left is no longer updated.
    EXPECT_TRUE(model->exporting()) << held;
    // All rounds share one folder, so each has to start with it empty.
    for (const QString& name : files()) QFile::remove(file(name));
  }
}

// This module's TXT of some 48 MiB in the app's hands and its write held back on the shared pool:
// the window's timer goes on ticking meanwhile, the header stays busy, and once written both
// files hold the service's bytes under their names.
TEST_F(SpedExport, TheWindowAnswersWhileALargeFileIsWritten) {
  // The bytes run from 0 to 250. As 251 does not divide a power of two, a block of such a size
  // that was lost or moved would change the content.
  QByteArray cycle(251, Qt::Uninitialized);
  for (qsizetype i = 0; i < cycle.size(); ++i) cycle[i] = char(i);
  // 48 MiB is 50,331,648 bytes; whole cycles only give 200,524 repeats, or 50,331,524 bytes.
  const QByteArray large = cycle.repeated((48 << 20) / cycle.size());
  app.sped.setTxt(u"icms-ipi"_s, large);
  app.sped.setTxt(u"contribuicoes"_s, "|0000|PIS|\n");
  open();
  TicksAfterReply ticks(*app.http, QLatin1StringView(kIcmsTxt), [&] { return files().isEmpty(); });
  // Closed before the export starts, so the write cannot run until the release below.
  PoolGate gate;
  pickFolder();
  QCoro::Task<> exporting = model->exportTxt();
  // Three ticks while the folder is still empty show that the event loop runs during the held
  // write.
  ASSERT_TRUE(ticks.waitFor(3));
  EXPECT_TRUE(model->exporting());
  // The other module's turn comes only after this file is written.
  EXPECT_TRUE(app.sped.requests("GET", kOtherTxt).isEmpty());
  gate.release();
  QCoro::waitFor(std::move(exporting));
  const QString icmsName = u"SPED_ICMS_IPI_RAIZ_12345678_202503.txt"_s;
  const QString otherName = u"EFD_CONTRIBUICOES_RAIZ_12345678_202503.txt"_s;
  EXPECT_EQ(files(), (QStringList{otherName, icmsName}));
  // Compared as a plain condition, so that a failure does not print both contents of some 48 MiB.
  EXPECT_TRUE(fileBytes(file(icmsName)) == large);
  EXPECT_EQ(fileBytes(file(otherName)), "|0000|PIS|\n");
  EXPECT_FALSE(model->error());
  EXPECT_FALSE(model->exporting());
}
