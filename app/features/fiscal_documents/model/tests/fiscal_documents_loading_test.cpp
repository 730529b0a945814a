/*
 * Follows the overview from the query sent, through the reply read on the thread pool, to what the
 * model then shows. Tests call enter() to look at the model while the first load is still running
 * and open() to start with it finished. Setters and page changes start a load without returning a
 * task, so settle() must run before their result is checked; loadOverview, applyFilters and
 * clearFilters can be awaited directly. Hung and held replies fix the order in which overlapping
 * loads end.
 */
#include "app/features/fiscal_documents/model/tests/fiscal_documents_test_fixture.h"
#include "tests/support/app/pool_gate.h"
#include "tests/support/app/ticks_after_reply.h"

// Loading the overview: the query, the reply's page, the selection kept to the page, failures,
// overlapping loads and a page left empty past the end.

using namespace Qt::StringLiterals;

TEST_F(FiscalDocumentsTest, TheFirstLoadAsksWithTheDefaultFiltersAndShowsTheReply) {
  stock();
  FiscalDocumentsModel& m = enter();
  EXPECT_TRUE(m.loading());
  EXPECT_EQ(m.message(), u"Carregando documentos fiscais."_s);
  EXPECT_FALSE(m.overview());
  settle();
  // The whole address is compared, which also proves what is missing: choices at "all" and blank
  // texts are not sent.
  EXPECT_EQ(targets("GET", kOverview),
            QList<QByteArray>{"/api/monitor/fiscal-documents/overview?page=1&pageSize=50"
                              "&fiscalEntryStatus=not_written&hideParticipantEntryDocuments=true"
                              "&hideEventFiles=true&hideSefazSummaries=true"});
  ASSERT_TRUE(m.overview());
  EXPECT_EQ(m.overview()->documents.size(), 5);
  EXPECT_EQ(m.message(), u"Motor fiscal conectado."_s);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

// The reply's page is read on the shared pool: held there, the screen goes on loading without an
// overview while the window's timer ticks; let go, the page shows.
TEST_F(FiscalDocumentsTest, TheReplyIsReadAwayFromTheWindowsThread) {
  stock();
  // Set up before the screen exists, so the condition must first check that there is a model.
  TicksAfterReply ticks(*app.http, QLatin1StringView(kOverview),
                        [this] { return model && model->loading(); });
  // The gate has to close before the screen is entered, or the reply could be read before the
  // first check.
  PoolGate gate;
  FiscalDocumentsModel& m = enter();
  // Ticks that go on while the model is loading show that the window's thread is not the one
  // waiting for the pool.
  ASSERT_TRUE(ticks.waitFor(3));
  EXPECT_FALSE(m.overview());
  gate.release();
  settle();
  ASSERT_TRUE(m.overview());
  EXPECT_EQ(m.overview()->documents.size(), 5);
}

TEST_F(FiscalDocumentsTest, TextFiltersApplyOnlyOnDemandTrimmedAndEncoded) {
  stock();
  FiscalDocumentsModel& m = open();
  m.accessKeyText().setText(u" 3525 0312 "_s);
  m.seriesText().setText(u"   "_s);
  // Typing alone sends nothing; the single load is the one from opening.
  EXPECT_EQ(overviewLoads(), 1);
  QCoro::waitFor(m.applyFilters());
  // The outer blanks are trimmed and the inner one becomes %20. Checking the end of the address
  // also shows that the blank series was left out.
  EXPECT_TRUE(
      targets("GET", kOverview).last().endsWith("&hideSefazSummaries=true&accessKey=3525%200312"));
}

TEST_F(FiscalDocumentsTest, TheSummaryFileFilterAndItsSwitchFollowEachOther) {
  stock();
  FiscalDocumentsModel& m = open();
  // Asking for summaries while hiding them would leave nothing to show, so the choice turns the
  // switch off; turning it back on below resets the choice to "all".
  m.setFileFilter(u"summary"_s);
  EXPECT_FALSE(m.filters().hideSefazSummaries);
  m.setHideSefazSummaries(true);
  EXPECT_EQ(m.filters().file, u"all"_s);
  // An empty choice leaves this filter at "not_written", not at "all".
  m.setFiscalEntryFilter(std::nullopt);
  EXPECT_EQ(m.filters().fiscalEntry, u"not_written"_s);
  settle();
  // Loads started together may arrive in any order.
  EXPECT_TRUE(targets("GET", kOverview)
                  .contains("/api/monitor/fiscal-documents/overview?page=1&pageSize=50"
                            "&fileStatus=summary&fiscalEntryStatus=not_written"
                            "&hideParticipantEntryDocuments=true&hideEventFiles=true"
                            "&hideSefazSummaries=false"));
}

TEST_F(FiscalDocumentsTest, TheSelectionKeepsOnlyRowsOfThePageShown) {
  stock();
  FiscalDocumentsModel& m = open();
  QCoro::waitFor(m.clearFilters());
  // With two rows on a page, selecting both is enough to reach the All state.
  m.changeDocumentsPageSize(2);
  settle();
  m.toggleSelected(shown(0).selectionKey(), true);
  m.toggleSelected(shown(1).selectionKey(), true);
  EXPECT_EQ(m.selectAllState(), SelectAllState::All);
  m.goToDocumentsPage(2);
  settle();
  // Rows of the first page are no longer shown, so their keys leave the selection with them.
  EXPECT_TRUE(m.selectedKeys().isEmpty());

  m.toggleSelected(shown(0).selectionKey(), true);
  EXPECT_EQ(m.selectAllState(), SelectAllState::Some);
  const QString kept = shown(0).selectionKey();
  // Reloading the same page keeps the selected row, because it is still among the documents that
  // came back.
  QCoro::waitFor(m.loadOverview());
  EXPECT_EQ(m.selectedKeys(), QSet<QString>{kept});
  m.selectAll(true);
  EXPECT_EQ(m.selectedKeys().size(), 2);
  // No value counts as unchecking and clears the selection, like false.
  m.selectAll(std::nullopt);
  EXPECT_TRUE(m.selectedKeys().isEmpty());
}

TEST_F(FiscalDocumentsTest, AFailedReloadKeepsTheOverviewAndSaysWhy) {
  stock();
  FiscalDocumentsModel& m = open();
  // The reply is plain text with blanks around it; its trimmed body becomes the reason shown.
  app.monitor.route("GET", kOverview, FakeHttpService::text(503, "  backend parado  "));
  // The argument asks for a toast on failure. Without it, as in the second reload, only the
  // model's message changes.
  QCoro::waitFor(m.loadOverview(true));
  const QString why =
      u"Nao foi possivel validar a conexao com o Trelmo. Detalhe: Exception: backend parado"_s;
  EXPECT_EQ(m.message(), why);
  ASSERT_TRUE(m.overview());
  EXPECT_EQ(m.overview()->documents.size(), 5);
  EXPECT_EQ(toastTexts(), QStringList{why});

  app.monitor.route("GET", kOverview, FakeHttpService::json(200, Json::array()));
  QCoro::waitFor(m.loadOverview());
  EXPECT_EQ(m.message(),
            u"Nao foi possivel validar a conexao com o Trelmo. Detalhe: Exception: Resposta "
            u"invalida do backend."_s);
  EXPECT_EQ(app.ui.toasts.size(), 1);  // silent without the alert
}

// The older reply is dropped as superseded, and loading lasts until the newer one ends.
TEST_F(FiscalDocumentsTest, TwoLoadsOverlappingStayLoadingUntilTheLastEnds) {
  stock();
  // Routes for one use are taken in order: the first request hangs without an answer and the
  // second gets the held reply.
  app.monitor.routeOnce("GET", kOverview, Reply::hang());
  app.monitor.routeOnce("GET", kOverview,
                        Reply::held(FakeHttpService::json(200, Json{{"documentsTotal", 9}})));
  // Built directly instead of through enter(), so that the two loads below are the only ones.
  model = std::make_unique<FiscalDocumentsModel>(app.context, dialogs());
  FiscalDocumentsModel& m = *model;
  auto first = m.loadOverview();
  // The first request must have taken the hanging route before the second is sent, or the two
  // could swap replies.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kOverview));
  auto second = m.loadOverview();
  ASSERT_TRUE(QTest::qWaitFor([this] { return overviewLoads() == 2; }, 10000));
  // The first connection closes; whatever it then gets, the newer load still runs.
  app.monitor.releaseHangs();
  QCoro::waitFor(std::move(first));
  // The first load has ended, but it may neither clear the loading state nor leave an overview
  // while the newer one runs.
  EXPECT_TRUE(m.loading());
  EXPECT_FALSE(m.overview());
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(second));
  EXPECT_FALSE(m.loading());
  ASSERT_TRUE(m.overview());
  EXPECT_EQ(m.overview()->documentsTotal, 9);
}

TEST_F(FiscalDocumentsTest, AnEmptyPagePastTheEndReloadsTheLastPageOnce) {
  stock();
  FiscalDocumentsModel& m = open();
  QCoro::waitFor(m.clearFilters());
  m.changeDocumentsPageSize(2);
  settle();
  // Five documents at two a page make three pages, so page 7 comes back empty and the model asks
  // for page 3.
  m.goToDocumentsPage(7);
  settle();
  const QList<QByteArray> asked = targets("GET", kOverview);
  // Page 7 is the last request but one and page 3 the last, so the correction is made once and
  // does not repeat.
  EXPECT_TRUE(asked[asked.size() - 2].startsWith(
      "/api/monitor/fiscal-documents/overview?page=7&pageSize=2"));
  EXPECT_TRUE(asked.last().startsWith("/api/monitor/fiscal-documents/overview?page=3&pageSize=2"));
  EXPECT_EQ(m.overview()->documentsPage, 3);
  // The last page holds the fifth document alone, after two full pages.
  EXPECT_EQ(m.overview()->documents.size(), 1);
}
