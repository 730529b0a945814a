/*
 * Drives the products screen through situations where time matters. The fixture starts a fake
 * backend and opens the model; a test then holds or breaks a reply, acts on the model and compares
 * the requests received, the rows shown and the toasts. Because many checks are about something
 * not happening, the tests first let pending replies arrive and only then look. Request counts are
 * taken as differences from a number noted beforehand, since opening the screen sends requests of
 * its own.
 */
#include "app/features/products/model/tests/products_test_fixture.h"
#include "tests/support/app/later_ticks.h"

// The products screen's waiting flows: the page time-out, the refresh chain, the search's
// pause, the latest page winning over slower replies and the screen left while a reply is due.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

TEST_F(ProductsTest, APageSlowerThanItsTimeOutWarnsAndKeepsThePage) {
  startWithProducts();
  ProductsModel& m = open();
  const QStringList shown = shownCodes();
  // Shortened only after the screen has opened, so the first load still runs under the regular
  // limit.
  app.durations.set(Dur::TimeoutProducts, std::chrono::milliseconds(150));
  // The held reply is a valid page without products. Were it applied, the list would become empty,
  // which the comparison with the earlier rows would reveal.
  pageReply(Reply::held(FakeHttpService::json(200, Json{{"products", Json::array()}})));
  QCoro::waitFor(m.loadProductsPage(1));
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Warning);
  EXPECT_EQ(app.ui.toasts[0].message,
            u"A consulta de produtos demorou mais que o esperado. Tente atualizar novamente ou "
            u"reduza os filtros."_s);
  EXPECT_EQ(shownCodes(), shown);
  EXPECT_FALSE(m.loadingProducts());
  app.monitor.releaseHolds();
}

TEST_F(ProductsTest, AFailingCentralRefreshStopsTheChain) {
  startSettled();  // no stored login
  ProductsModel& m = open();
  // Both requests sent on opening must have arrived before the count is taken; otherwise they
  // could come later and pass for reloads.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kFilters));
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kPreferences));
  const qsizetype before = app.monitor.requests().size();
  app.ui.toasts.clear();

  QCoro::waitFor(m.refreshData());
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error);
  EXPECT_EQ(app.ui.toasts[0].message,
            u"Nao foi possivel atualizar: Exception: Informe usuario e senha do Trelmo."_s);
  EXPECT_FALSE(m.refreshing());
  ASSERT_TRUE(repliesDelivered(*app.http));
  // Filters and preferences lie under the same path prefix as the page, so this one check covers
  // all three reloads.
  for (const Request& request : app.monitor.requests().mid(before))
    EXPECT_FALSE(request.path().startsWith(kPage)) << request.target.constData();
}

TEST_F(ProductsTest, TheRefreshChainReloadsInOrderAndEndsEvenWhenThePageFails) {
  startWithProducts();
  ProductsModel& m = open();
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kPreferences));
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kFilters));
  // Without a reply of its own the first case gets the backend's normal page. The second gets a
  // lone "{", which is not valid JSON: the page reports its error, and the chain still goes on to
  // the final success toast.
  const std::pair<std::optional<Reply>, QStringList> cases[] = {
      {std::nullopt, {u"Dados atualizados."_s}},
      {FakeHttpService::text(200, "{", "application/json"),
       {u"Nao foi possivel carregar os produtos monitorados: FormatException: "_s,
        u"Dados atualizados."_s}},
  };
  for (const auto& [page, toasts] : cases) {
    if (page) app.monitor.routeOnce("GET", kPage, *page);
    app.ui.toasts.clear();
    const qsizetype before = app.monitor.requests().size();
    auto chain = m.refreshData();
    // The flag is already set when the call returns its task, before anything has been waited for.
    EXPECT_TRUE(m.refreshing());
    QCoro::waitFor(std::move(chain));
    EXPECT_FALSE(m.refreshing());

    QList<QByteArray> reloads;
    for (const Request& request : app.monitor.requests().mid(before))
      if (request.path().startsWith(kPage)) reloads << request.target;
    // Exactly one request each, in this order. The second case expects the same list, so a failed
    // page does not hold back the preferences.
    EXPECT_EQ(reloads, (QList<QByteArray>{"/api/monitor/products/filters",
                                          "/api/monitor/products?page=0&pageSize=50",
                                          "/api/monitor/products/preferences"}));
    // Fatal, because the loop below indexes the toasts by the length of the expected list.
    ASSERT_EQ(app.ui.toasts.size(), toasts.size());
    for (qsizetype i = 0; i < toasts.size(); ++i)
      EXPECT_TRUE(app.ui.toasts[i].message.startsWith(toasts[i]))
          << app.ui.toasts[i].message.toStdString();
    EXPECT_EQ(app.ui.toasts.last().kind, ToastKind::Success);
  }
}

TEST_F(ProductsTest, TypingReloadsOnlyAfterAPause) {
  startWithProducts();
  ProductsModel& m = open();
  const qsizetype before = pageTargets().size();
  TextModel& field = m.searchTextModel();
  const QString typed = u"arroz"_s;
  // Types one letter at a time with the cursor behind it: five edits that must lead to a single
  // request carrying the whole word.
  for (int n = 1; n <= typed.size(); ++n) field.edit(typed.left(n), n);
  EXPECT_EQ(m.searchText(), typed);
  EXPECT_TRUE(m.searchPending());
  settle();
  // Waits past the search pause once more, so a second request caused by an earlier letter would
  // be in the count below.
  ASSERT_TRUE(repliesDeliveredAfterTicks(*app.http, app.durations[Dur::ProductSearchDebounce]));
  ASSERT_EQ(pageTargets().size(), before + 1);
  EXPECT_EQ(pageTargets().last(), "/api/monitor/products?page=0&pageSize=50&search=arroz");
  EXPECT_EQ(m.totalItems(), 10);

  // Clearing empties the field at once but loads nothing yet; the request without a search text
  // follows only after the pause.
  m.clearSearch();
  EXPECT_EQ(field.text(), u""_s);
  EXPECT_TRUE(m.searchPending());  // the same pause as typing
  EXPECT_EQ(pageTargets().size(), before + 1);
  settle();
  ASSERT_EQ(pageTargets().size(), before + 2);
  EXPECT_EQ(pageTargets().last(), "/api/monitor/products?page=0&pageSize=50");
}

TEST_F(ProductsTest, ASlowerReplyToAnEarlierPageRequestIsDropped) {
  startWithProducts();
  ProductsModel& m = open();
  // The reply for page 1 is kept back and holds one row, "ANTIGO", that would be easy to spot if
  // it replaced the newer page.
  app.monitor.routeOnce(
      "GET", kPage,
      Reply::held(FakeHttpService::json(
          200, Json{{"products", Json::array({{{"branchId", "1"}, {"code", "ANTIGO"}}})},
                    {"page", 1},
                    {"totalItems", 112}})));
  m.goToPage(1);
  // The held reply serves a single request. Page 2 may be asked for only after page 1 has taken
  // it, or page 2 could be the one left waiting.
  ASSERT_TRUE(app.monitor.waitForRequest(
      [](const Request& r) { return r.target == "/api/monitor/products?page=1&pageSize=50"; }));
  m.goToPage(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.page() == 2 && !m.loadingProducts(); }, 10000));
  const QStringList latest = shownCodes();
  // 112 products at 50 a page leave 12 for page 2, counted from 0.
  ASSERT_EQ(latest.size(), 12);

  app.monitor.releaseHolds();
  ASSERT_TRUE(repliesDelivered(*app.http));
  EXPECT_EQ(m.page(), 2);
  EXPECT_EQ(shownCodes(), latest);
  EXPECT_FALSE(m.loadingProducts());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(ProductsTest, LeavingTheScreenDropsWhatArrivesAfterwards) {
  startWithProducts();
  struct Case {
    const char* what;
    bool deleted;  // also deleted, as the body host does later
    bool write;    // a preference write held, else a page request
  };
  const Case cases[] = {
      {"page, left", false, false},
      {"page, deleted", true, false},
      {"write, left", false, true},
      {"write, deleted", true, true},
  };
  for (const Case& c : cases) {
    ProductsModel& m = open();
    // The stored blocks must have arrived before the snapshot below, since loading them later
    // could change what isBlocked answers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.blockedProductKeys().size() == 8; }, 10000))
        << c.what;
    // A copy, because in half of the cases the model is deleted before the test ends.
    const ProductIntegration product = m.products()[0];
    const QStringList shown = shownCodes();
    app.ui.toasts.clear();
    app.monitor.clearRoutes();
    // This case's own request held, not one of an earlier case.
    const QByteArray secondPage = "/api/monitor/products?page=1&pageSize=50";
    // Counted per case: the backend keeps the requests of earlier cases, so merely finding one
    // would not prove that this case's request has been sent.
    const qsizetype writes = sent("PUT", kPreferences).size();
    const qsizetype pages = pageTargets().count(secondPage);
    // Replies that would each show a toast and change the screen had it still been shown.
    if (c.write) {
      app.monitor.route("PUT", kPreferences, Reply::held(FakeHttpService::text(500, "falhou")));
      m.setProductBlocked(product, true);
      ASSERT_TRUE(QTest::qWaitFor([&] { return sent("PUT", kPreferences).size() > writes; }))
          << c.what;
    } else {
      pageReply(Reply::held(FakeHttpService::text(200, "{", "application/json")));
      m.goToPage(1);
      ASSERT_TRUE(QTest::qWaitFor([&] { return pageTargets().count(secondPage) > pages; }))
          << c.what;
    }
    // The screen is left before the reply is released, so the failure arrives when nobody is there
    // to see it.
    m.markLeft();
    if (c.deleted) model.reset();
    app.monitor.releaseHolds();
    ASSERT_TRUE(repliesDelivered(*app.http)) << c.what;
    EXPECT_TRUE(app.ui.toasts.isEmpty()) << c.what;
    // After model.reset() the reference m is dangling, so the state can be checked only where the
    // model was kept.
    if (!c.deleted) {
      EXPECT_EQ(m.isBlocked(product), c.write) << c.what;  // the switch is not moved back
      EXPECT_EQ(shownCodes(), shown) << c.what;
      // A dropped page reply does not clear the loading flag either, so it stays set in the page
      // case; in the write case no page was being loaded.
      EXPECT_EQ(m.loadingProducts(), !c.write) << c.what;
    }
    app.monitor.clearRoutes();
  }
}

TEST_F(ProductsTest, ABranchRefreshOfTheStateReachesTheShownScreenWithItsFiltersKept) {
  startWithProducts();
  ProductsModel& m = open();
  // One change at a time: a page request overtaken by a later one may reach the backend after
  // it, and would then be counted as a reload.
  m.selectTab(2);
  settle();
  m.setLc224Filter(u"active"_s);
  settle();
  m.goToPage(1);
  settle();
  const qsizetype pageRequests = pageTargets().size();
  app.monitor.setBranches(Json::parse(R"([
      {"id": "1", "name": "Matriz Centro", "cnpj": "98765432000110", "enabled": true},
      {"id": "2", "name": "Filial Norte", "cnpj": "12345678000276", "enabled": true}])"));

  // Refreshes the shared state behind the open screen. The tab, filter and page chosen above must
  // survive it, and the request count must not move.
  ASSERT_TRUE(QCoro::waitFor(state->refreshMonitorData()));
  EXPECT_EQ(m.selectedTab(), 2);
  EXPECT_EQ(m.filters().lc224Filter, u"active"_s);
  EXPECT_EQ(m.page(), 1);
  EXPECT_EQ(pageTargets().size(), pageRequests);  // nothing reloads
  // Blocking a product sends its branch's CNPJ. The request carries the number just set for branch
  // 1, which proves that the open screen uses the refreshed branches although it reloaded nothing.
  QCoro::waitFor(m.setProductBlocked(productOf(u"1"_s, u"1000"_s), true));
  const QList<Request> puts = sent("PUT", kPreferences);
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts[0].json().value("branchCnpj", std::string()), "98765432000110");
}

TEST_F(ProductsTest, LeavingDuringTheSearchPauseSendsNothing) {
  startWithProducts();
  ProductsModel& m = open();
  const qsizetype before = pageTargets().size();
  m.setSearchText(u"arroz"_s);
  ASSERT_TRUE(m.searchPending());
  m.markLeft();
  // Waits as long as the pause would have lasted; an immediate check would pass even if the search
  // were still due.
  ASSERT_TRUE(repliesDeliveredAfterTicks(*app.http, app.durations[Dur::ProductSearchDebounce]));
  EXPECT_EQ(pageTargets().size(), before);
  // The 50 rows loaded at the start are still there, so leaving does not empty the model.
  EXPECT_EQ(m.products().size(), 50);
}
