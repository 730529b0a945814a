/*
 * Follows the LC 224 report from its texts to the file on disk. The first tests call the pure
 * helpers for dates, names and the picker's limits. The others run generateLc224Report on a model
 * opened by the fixture: it asks for a period, a format and a folder, sends one GET, writes the
 * reply into the folder and shows a toast. Answers must be queued before the call, since the fake
 * dialogs and the folder picker take them as the report reaches each question. Held replies and a
 * blocked thread pool stop the report midway, so that its busy state and what happens on leaving
 * can be observed.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "app/features/products/model/lc224_report.h"
#include "app/features/products/model/tests/products_test_fixture.h"
#include "tests/support/app/fake_product_catalog.h"
#include "tests/support/app/pool_gate.h"
#include "tests/support/app/replies_delivered.h"
#include "tests/support/app/ticks_after_reply.h"

// The LC 224 sales report: its dates and file name, the three choices asked in order, the
// request as the backend receives it, the file in the folder picked and the toasts.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;

namespace {

// The path without its query; it serves both to route the fake replies and to pick out the
// report's requests afterwards.
constexpr char kReport[] = "/api/monitor/products/lc224-report";

// A file that cannot be opened and an empty file both read as empty bytes, so compare with content
// that is not empty when the file's existence matters.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(Lc224ReportTexts, DatesFileNamesAndQuery) {
  const QDate april1(2025, 4, 1), april15(2025, 4, 15), early(999, 1, 2);
  EXPECT_EQ(apiReportDate(april1), u"2025-04-01"_s);
  EXPECT_EQ(compactReportDate(april15), u"20250415"_s);
  EXPECT_EQ(formatReportDate(april1), u"01/04/2025"_s);
  // The year always in four digits.
  EXPECT_EQ(apiReportDate(early), u"0999-01-02"_s);
  EXPECT_EQ(formatReportDate(early), u"02/01/0999"_s);
  // Only the exact text "pdf" gives a .pdf name. Anything else, including "PDF" in capitals, ends
  // in .csv. A period of one day still carries its date twice.
  const struct {
    QString format;
    DateRange period;
    QString name;
  } names[] = {
      {u"csv"_s, {april1, april15}, u"vendas-lc224-20250401-20250415.csv"_s},
      {u"pdf"_s, {april1, april15}, u"vendas-lc224-20250401-20250415.pdf"_s},
      {u"xlsx"_s, {april15, april15}, u"vendas-lc224-20250415-20250415.csv"_s},
      {u"PDF"_s, {april1, april1}, u"vendas-lc224-20250401-20250401.csv"_s},
  };
  for (const auto& c : names)
    EXPECT_EQ(lc224ReportFileName(c.format, c.period), c.name) << c.format.toStdString();
  const Query query = lc224ReportQuery(u"pdf"_s, {april1, april15});
  EXPECT_EQ(query, (Query{{u"format"_s, u"pdf"_s},
                          {u"startDate"_s, u"2025-04-01"_s},
                          {u"endDate"_s, u"2025-04-15"_s}}));
}

TEST(Lc224ReportTexts, ThePeriodPickerRunsFrom2020ToTheEndOfNextYear) {
  // The preset runs from the first of the current month to today. The lower limit is fixed, while
  // the upper one follows the year of the date passed in: a day in 2025 allows dates up to the
  // last day of 2026.
  const DateRangeRequest request = lc224PeriodRequest(QDate(2025, 4, 15));
  EXPECT_EQ(request.initial.start, QDate(2025, 4, 1));
  EXPECT_EQ(request.initial.end, QDate(2025, 4, 15));
  EXPECT_EQ(request.first, QDate(2020, 1, 1));
  EXPECT_EQ(request.last, QDate(2026, 12, 31));
  // On the first of a month the preset period is that one day.
  const DateRangeRequest first = lc224PeriodRequest(QDate(2025, 1, 1));
  EXPECT_EQ(first.initial.start, QDate(2025, 1, 1));
  EXPECT_EQ(first.initial.end, QDate(2025, 1, 1));
}

// Adds a picked folder and a fixed day to the products fixture. Each test starts with the screen
// open and the folder empty, and finds its results in the folder, the requests and the toasts.
class ProductsLc224ReportTest : public ProductsTest {
 protected:
  void SetUp() override {
    ProductsTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without a
    // usable folder.
    ASSERT_TRUE(root.isValid());
    // A blank and letters beyond ASCII in the folder's name.
    folder = QDir(root.path()).filePath(u"Relatórios de venda ção"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    startWithProducts();
    // Set before the screen opens. With the day fixed at 15 April the preset period is 1 to 15
    // April, which the expected file names and queries below rely on.
    app.clock.set(QDateTime(QDate(2025, 4, 15), QTime(10, 30), QTimeZone("America/Sao_Paulo")));
    open();
  }

  // The preset period accepted, then `format` and the folder.
  void answerAll(const QString& format, std::optional<DateRange> period = std::nullopt) {
    // The period has to be queued ahead of the format because the report asks for them in that
    // order. The folder goes into a separate queue, as it is asked through the platform and not
    // through the dialogs.
    app.ui.answer(period.value_or(DateRange(QDate(2025, 4, 1), QDate(2025, 4, 15))));
    app.ui.answer(format);
    app.platform.folders.push_back(folder);
  }

  QList<QByteArray> reportTargets() const {
    QList<QByteArray> targets;
    for (const Request& request : sent("GET", kReport)) targets << request.target;
    return targets;
  }

  // Lists every visible file, so comparing it with a single name also shows that nothing else was
  // left beside the report.
  QStringList filesInFolder() const { return QDir(folder).entryList(QDir::Files); }

  // Deletes the directory and all in it when the fixture is destroyed; folder lies inside it and
  // needs no clean-up of its own.
  QTemporaryDir root;
  QString folder;
};

TEST_F(ProductsLc224ReportTest, ThePresetPeriodAsCsvIsSavedInThePickedFolderAndNamedInTheToast) {
  answerAll(u"csv"_s);
  // The reply is held so that the report stops after its questions and before its file. That gives
  // the test a point where the busy flag and the recorded dialogs can be checked.
  app.monitor.routeOnce(
      "GET", kReport,
      Reply::held(FakeHttpService::text(
          200, FakeProductCatalog::lc224ReportBytes(u"csv"_s, u"2025-04-01"_s, u"2025-04-15"_s))));
  auto report = model->generateLc224Report();
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kReport));
  EXPECT_TRUE(model->generatingLc224Report());

  // The request has reached the backend, so all three questions have been answered by now and
  // their records are complete.
  ASSERT_EQ(app.ui.dateRangeRequests.size(), 1);
  const DateRangeRequest& period = app.ui.dateRangeRequests[0];
  EXPECT_EQ(period.initial.start, QDate(2025, 4, 1));
  EXPECT_EQ(period.initial.end, QDate(2025, 4, 15));
  ASSERT_EQ(app.ui.choiceRequests.size(), 1);
  const ChoiceRequest& choice = app.ui.choiceRequests[0];
  EXPECT_EQ(choice.title, u"Relatorio LC 224"_s);
  EXPECT_EQ(choice.message,
            u"Vendas de 01/04/2025 ate 15/04/2025. Escolha o formato do arquivo."_s);
  ASSERT_EQ(choice.choices.size(), 2);
  EXPECT_EQ(choice.choices[0].value, u"csv"_s);
  EXPECT_EQ(choice.choices[0].label, u"CSV"_s);
  EXPECT_EQ(choice.choices[0].style, ChoiceStyle::Text);
  EXPECT_EQ(choice.choices[0].icon, ChoiceIcon::Table);
  EXPECT_EQ(choice.choices[1].value, u"pdf"_s);
  EXPECT_EQ(choice.choices[1].label, u"PDF"_s);
  EXPECT_EQ(choice.choices[1].style, ChoiceStyle::Filled);
  EXPECT_EQ(choice.choices[1].icon, ChoiceIcon::Pdf);
  EXPECT_EQ(app.platform.folderRequests,
            QStringList{u"Escolha a pasta para salvar o relatorio LC 224"_s});

  // Must come before the wait below, which would otherwise last until the report's own time-out
  // and end with a warning and no file.
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(report));
  // The query uses ISO dates, the file name the compact form and the dialog day/month/year: three
  // forms of one period.
  EXPECT_EQ(
      reportTargets(),
      QList<QByteArray>{
          "/api/monitor/products/lc224-report?format=csv&startDate=2025-04-01&endDate=2025-04-15"});
  const QString path = QDir(folder).filePath(u"vendas-lc224-20250401-20250415.csv"_s);
  EXPECT_EQ(readAll(path),
            FakeProductCatalog::lc224ReportBytes(u"csv"_s, u"2025-04-01"_s, u"2025-04-15"_s));
  EXPECT_EQ(filesInFolder(), QStringList{u"vendas-lc224-20250401-20250415.csv"_s});
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Success);
  // The file only, not the folder.
  EXPECT_EQ(app.ui.toasts[0].message, u"Relatorio salvo em vendas-lc224-20250401-20250415.csv."_s);
  EXPECT_FALSE(model->generatingLc224Report());
}

TEST_F(ProductsLc224ReportTest, AOneDayPdfReplacesAnOlderFileOfItsNameWhole) {
  const QString path = QDir(folder).filePath(u"vendas-lc224-20250410-20250410.pdf"_s);
  {
    // The inner block closes the file before the report starts, so its 4096 bytes are on disk and
    // no open handle stands in the way of replacing it.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4096, 'x'));
  }
  answerAll(u"pdf"_s, DateRange(QDate(2025, 4, 10), QDate(2025, 4, 10)));
  QCoro::waitFor(model->generateLc224Report());
  EXPECT_EQ(
      reportTargets(),
      QList<QByteArray>{
          "/api/monitor/products/lc224-report?format=pdf&startDate=2025-04-10&endDate=2025-04-10"});
  // The reply's bytes unchanged, nothing of the longer old file left after them.
  EXPECT_EQ(readAll(path),
            FakeProductCatalog::lc224ReportBytes(u"pdf"_s, u"2025-04-10"_s, u"2025-04-10"_s));
  EXPECT_EQ(filesInFolder(), QStringList{u"vendas-lc224-20250410-20250410.pdf"_s});
  EXPECT_EQ(toastTexts(), QStringList{u"Relatorio salvo em vendas-lc224-20250410-20250410.pdf."_s});
}

TEST_F(ProductsLc224ReportTest, ACancelledPickerDialogOrFolderSendsNothing) {
  // Each case cancels one question later than the one before. The period picker is recorded with
  // an empty title and the folder picker is not among the dialog titles, which is why the last two
  // cases expect the same list.
  const struct {
    const char* what;
    std::function<void(TestApp&)> answer;
    QStringList dialogs;
  } cases[] = {
      {"period picker", [](TestApp& a) { a.ui.answer(FakeUi::Dismissed{}); }, {QString()}},
      {"format dialog",
       [](TestApp& a) {
         a.ui.answer(DateRange(QDate(2025, 4, 1), QDate(2025, 4, 15)));
         a.ui.answer(FakeUi::Dismissed{});
       },
       {QString(), u"Relatorio LC 224"_s}},
      {"folder picker",
       [](TestApp& a) {
         a.ui.answer(DateRange(QDate(2025, 4, 1), QDate(2025, 4, 15)));
         a.ui.answer(u"csv"_s);
         a.platform.folders.push_back(std::nullopt);
       },
       {QString(), u"Relatorio LC 224"_s}},
  };
  for (const auto& c : cases) {
    // Titles are cleared for each case, whereas requests, toasts and files add up over the loop
    // and are checked once after it.
    app.ui.dialogTitles.clear();
    c.answer(app);
    QCoro::waitFor(model->generateLc224Report());
    EXPECT_EQ(app.ui.dialogTitles, c.dialogs) << c.what;
    EXPECT_FALSE(model->generatingLc224Report()) << c.what;
  }
  // Checking that nothing was sent means little while replies may still be on their way, so they
  // are delivered first.
  ASSERT_TRUE(repliesDelivered(*app.http));
  EXPECT_TRUE(reportTargets().isEmpty());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(ProductsLc224ReportTest, ATimeOutARefusalAndAnUnwritableFolderEachHaveTheirToast) {
  // A folder that is a file: nothing can be created in it.
  const QString notAFolder = QDir(root.path()).filePath(u"arquivo.txt"_s);
  {
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // The refusal shows the backend's text with its outer blanks removed and "Exception: " before
  // it. For the unwritable folder only the start is compared, up to the first part of the file
  // name, and what follows is left open.
  const struct {
    const char* what;
    Reply reply;
    QString folder;
    ToastKind kind;
    QString toast;  // the whole text, or its start when `startOnly`
    bool startOnly;
    bool outOfTime = false;
  } cases[] = {
      {"timed out", Reply::held(FakeHttpService::text(200, "tarde demais")), folder,
       ToastKind::Warning,
       u"A geracao do relatorio demorou mais que o esperado. Tente novamente."_s, false, true},
      {"refused", FakeHttpService::text(500, "  Periodo sem vendas.  "), folder, ToastKind::Error,
       u"Nao foi possivel gerar o relatorio LC 224: Exception: Periodo sem vendas."_s, false},
      {"unwritable", FakeHttpService::text(200, "dados"), notAFolder, ToastKind::Error,
       u"Nao foi possivel gerar o relatorio LC 224: Nao foi possivel gravar "_s +
           QDir::toNativeSeparators(QDir(notAFolder).filePath(u"vendas-lc224-"_s)),
       true},
  };
  for (const auto& c : cases) {
    // Cleared so that the size check below counts this case's toast alone.
    app.ui.toasts.clear();
    app.ui.answer(DateRange(QDate(2025, 4, 1), QDate(2025, 4, 15)));
    app.ui.answer(u"csv"_s);
    app.platform.folders.push_back(c.folder);
    // Short only for the reply that never comes: an answer a loaded machine delays past a short
    // time-out would read as the time-out.
    app.durations.set(Dur::TimeoutLc224Report,
                      c.outOfTime ? std::chrono::milliseconds(150)
                                  : Durations::forTests()[Dur::TimeoutLc224Report]);
    // Registered for one request only, so a case's reply cannot serve the next case.
    app.monitor.routeOnce("GET", kReport, c.reply);
    QCoro::waitFor(model->generateLc224Report());
    ASSERT_EQ(app.ui.toasts.size(), 1) << c.what;
    EXPECT_EQ(app.ui.toasts[0].kind, c.kind) << c.what;
    if (c.startOnly)
      EXPECT_TRUE(app.ui.toasts[0].message.startsWith(c.toast))
          << c.what << ": " << app.ui.toasts[0].message.toStdString();
    else
      EXPECT_EQ(app.ui.toasts[0].message, c.toast) << c.what;
    EXPECT_FALSE(model->generatingLc224Report()) << c.what;
  }
  // Lets go of the reply kept back since the timed-out case. None of the three cases may leave a
  // file in the regular folder, not even the one whose reply was a success that came too late.
  app.monitor.releaseHolds();
  EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(ProductsLc224ReportTest, ASecondReportWhileOneRunsAsksNothing) {
  // Answers are queued for one report only; the second call has to return before it asks for any.
  answerAll(u"csv"_s);
  app.monitor.routeOnce("GET", kReport, Reply::held(FakeHttpService::text(200, "a;b\r\n")));
  auto first = model->generateLc224Report();
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kReport));
  // Taken while the first report waits for its reply, after its dialogs, so any title added later
  // would come from the second call.
  const QStringList asked = app.ui.dialogTitles;
  QCoro::waitFor(model->generateLc224Report());
  EXPECT_EQ(app.ui.dialogTitles, asked);
  app.monitor.releaseHolds();
  // The first report must still end normally after the refused call, and the single request shows
  // that the second did not reach the backend.
  QCoro::waitFor(std::move(first));
  EXPECT_EQ(reportTargets().size(), 1);
}

// The operator asked for the file: leaving the screen does not lose it, only the toasts.
TEST_F(ProductsLc224ReportTest, LeavingWhileTheReportIsHeldStillWritesTheFileSilently) {
  answerAll(u"csv"_s);
  app.monitor.routeOnce("GET", kReport,
                        Reply::held(FakeHttpService::text(200, "periodo;valor\r\nabril;10\r\n")));
  // The task is kept in a variable because it outlives the model: the test deletes the model while
  // the report is suspended and waits for the report's end further down.
  QCoro::Task<> report = model->generateLc224Report();
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kReport));
  model->markLeft();
  // From here on the report must get by without the model. The reply is released only afterwards,
  // so saving the file happens entirely after the deletion.
  model.reset();
  app.monitor.releaseHolds();
  const QString path = QDir(folder).filePath(u"vendas-lc224-20250401-20250415.csv"_s);
  // Waits on the file and not on the task. The content is read as soon as the name exists, so the
  // file has to appear under that name already complete.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 10000));
  EXPECT_EQ(readAll(path), "periodo;valor\r\nabril;10\r\n");
  // Whatever the report would still show, it has shown once it has ended.
  QCoro::waitFor(std::move(report));
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

// A report of some 16 MiB back from the backend and its write held back on the shared pool: the
// window's timer goes on ticking meanwhile, the report stays busy, and once written the file
// holds the reply's bytes under its name.
TEST_F(ProductsLc224ReportTest, TheWindowAnswersWhileTheReportIsWritten) {
  // A pattern of 251 bytes, a prime length, does not line up with blocks sized in powers of two,
  // so a block lost, repeated or swapped would change the content. It also contains zero and
  // line-end bytes, which a text-mode write could alter.
  QByteArray cycle(251, Qt::Uninitialized);
  for (qsizetype i = 0; i < cycle.size(); ++i) cycle[i] = char(i);
  // The division rounds down: 66841 repeats make 16,777,091 bytes, 125 short of 16 MiB.
  const QByteArray large = cycle.repeated((16 << 20) / cycle.size());
  // Set up before the report starts. The condition limits the ticks to the time in which the
  // folder is still empty, that is, before the report has its file.
  TicksAfterReply ticks(*app.http, QLatin1StringView(kReport),
                        [&] { return filesInFolder().isEmpty(); });
  answerAll(u"pdf"_s);
  app.monitor.routeOnce("GET", kReport, FakeHttpService::text(200, large, "application/pdf"));
  // Has to be in place before the report starts, or the write could get a pool thread and finish
  // before any tick is seen.
  PoolGate gate;
  QCoro::Task<> report = model->generateLc224Report();
  ASSERT_TRUE(ticks.waitFor(3));
  EXPECT_TRUE(model->generatingLc224Report());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  // The write cannot proceed until this, so waiting for the report first would not end.
  gate.release();
  QCoro::waitFor(std::move(report));
  const QString name = u"vendas-lc224-20250401-20250415.pdf"_s;
  EXPECT_EQ(filesInFolder(), QStringList{name});
  // Compared inside EXPECT_TRUE so that a mismatch does not print some 16 MiB twice, as EXPECT_EQ
  // would try to do.
  EXPECT_TRUE(readAll(QDir(folder).filePath(name)) == large);
  EXPECT_EQ(toastTexts(), QStringList{u"Relatorio salvo em "_s + name + u'.'});
  EXPECT_FALSE(model->generatingLc224Report());
}
