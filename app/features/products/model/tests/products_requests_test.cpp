/*
 * Compares the recorded request targets and bodies with exact text, so parameter order, escaping
 * and JSON key order are all part of what is checked. Tests change the model's state, wait for the
 * resulting request to be recorded and then read it back. Requests that overlap may be recorded in
 * any order, so a test either waits for each one before causing the next or looks for an exact
 * target. The last two tests cover a write that overtakes a read and the opening of the external
 * panel.
 */
#include "app/build_config.h"
#include "app/features/products/model/tests/products_test_fixture.h"

// What the products screen sends, byte for byte as the fake backend received it.

using namespace Qt::StringLiterals;

TEST_F(ProductsTest, EnteringLoadsPreferencesOptionsAndTheFirstPage) {
  startWithProducts();
  ProductsModel& m = open();
  EXPECT_EQ(pageTargets(), (QList<QByteArray>{"/api/monitor/products?page=0&pageSize=50"}));
  // open() waits only for the page, so the other two loads may not have been recorded yet when it
  // returns.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kFilters));
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kPreferences));
  EXPECT_EQ(sent("GET", kFilters)[0].target, "/api/monitor/products/filters");
  EXPECT_EQ(sent("GET", kPreferences)[0].target, "/api/monitor/products/preferences");

  ASSERT_TRUE(QTest::qWaitFor([&] { return m.blockedProductKeys().size() == 8; }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.filterOptions().groups.size() == 4; }, 10000));
  EXPECT_EQ(m.products().size(), 50);
  EXPECT_EQ(m.totalItems(), 112);  // the eight inactive products are left out
  // 112 products at 50 a page make two full pages and a third with 12.
  EXPECT_EQ(m.pageCount(), 3);
  EXPECT_EQ(m.summary().total, 112);
  EXPECT_TRUE(m.blockedProductKeys().contains(u"1|1002"_s));
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(ProductsTest, EveryFilterGoesIntoTheQueryInItsOrder) {
  startWithProducts();
  ProductsModel& m = open();
  // The branch goes first because choosing one clears the four levels and returns to tab 0. Later
  // in the sequence it would undo those choices.
  m.selectBranch(u"1"_s);
  m.setIncludeInactiveProducts(true);
  m.selectTab(2);
  chooseLevels(u"10"_s, u"101"_s, u"D1"_s, u"S1"_s);
  m.setHideDoNotSendProducts(true);
  m.setLc224Filter(u"active"_s);
  m.setTaxChangedFilter(u"icms"_s);
  m.setActivityPeriodFilter(u"7d"_s);
  m.setSearchText(u"  a+b c "_s);
  // Each earlier change may send a page request of its own, and the search waits for a pause in
  // typing. The first target with a search term is therefore the one that carries every filter.
  const auto searched = app.monitor.waitForRequest(
      [](const Request& r) { return r.path() == kPage && r.target.contains("search="); });
  ASSERT_TRUE(searched);
  // The outer spaces are trimmed, the plus sign becomes %2B and the inner space %20, so "  a+b c "
  // is sent as a%2Bb%20c. Tab 2 travels as the condition return_received.
  EXPECT_EQ(searched->target,
            "/api/monitor/products?page=0&pageSize=50&branchId=1&groupId=10&subgroupId=101"
            "&departmentId=D1&condition=return_received&search=a%2Bb%20c&includeInactive=true"
            "&hideDoNotSend=true&sectionId=S1&lc224=active&taxChanged=icms&activityPeriod=7d");
  settle();

  // "all" clears a level, and values outside a filter's set read as "all".
  m.setMercadologicalFilter(u"group"_s, u"all"_s);
  m.setLc224Filter(u"todos"_s);
  m.setTaxChangedFilter(u""_s);
  m.setActivityPeriodFilter(u"1d"_s);
  m.setHideDoNotSendProducts(false);
  m.clearSearch();
  m.selectTab(0);
  settle();
  // Clearing the group also removes the subgroup, department and section, none of which is cleared
  // by name above. Only the branch and the inactive switch are left.
  EXPECT_TRUE(
      pageRequested("/api/monitor/products?page=0&pageSize=50&branchId=1&includeInactive=true"));
}

TEST_F(ProductsTest, FilterOptionsAreAskedForTheBranchShown) {
  startWithProducts();
  ProductsModel& m = open();
  // Waiting here, and again after the first branch change, fixes the order in which the requests
  // are recorded, which the indexes below depend on.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kFilters));
  m.selectBranch(u"filial 2"_s);
  ASSERT_TRUE(app.monitor.waitForRequest(
      [](const Request& r) { return r.path() == kFilters && r.target.contains('?'); }));
  m.selectBranch(u"all"_s);
  // The third request has the same target as the first, so only the count can tell that it has
  // arrived.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sent("GET", kFilters).size() == 3; }, 10000));
  const QList<Request> requests = sent("GET", kFilters);
  EXPECT_EQ(requests[0].target, "/api/monitor/products/filters");
  EXPECT_EQ(requests[1].target, "/api/monitor/products/filters?branchId=filial%202");
  EXPECT_EQ(requests[2].target, "/api/monitor/products/filters");
}

TEST_F(ProductsTest, APreferenceWriteSendsTheProductWithItsBranchCnpj) {
  startWithProducts();
  ProductsModel& m = open();
  ProductIntegration listed = productOf(u"1"_s, u"1000"_s);
  listed.branch = u"Matriz Centro"_s;
  listed.description = u"Arroz tipo 1 \"especial\""_s;
  listed.ean = u"7891000100000"_s;
  listed.ncm = u"10063021"_s;
  listed.barcode = u"7891000100000"_s;
  // Branch 9 is not in the branch directory, so its write goes out with an empty branchCnpj. The
  // name still comes from the product itself.
  ProductIntegration unlisted = listed;
  unlisted.branchId = u"9"_s;
  unlisted.branch = u"Filial antiga"_s;

  QCoro::waitFor(m.setProductBlocked(listed, true));
  QCoro::waitFor(m.setProductBlocked(unlisted, false));
  const QList<Request> puts = sent("PUT", kPreferences);
  ASSERT_EQ(puts.size(), 2);
  // The branchCnpj is not a field set on the product: it is looked up by branch id. Marking sends
  // a fixed reason, while unmarking sends null.
  EXPECT_EQ(puts[0].body,
            R"({"branchId":"1","branchName":"Matriz Centro","branchCnpj":"12345678000195",)"
            R"("productCode":"1000","productDescription":"Arroz tipo 1 \"especial\"",)"
            R"("ean":"7891000100000","ncm":"10063021","barcode":"7891000100000",)"
            R"("doNotSend":true,"reason":"Marcado manualmente no monitor"})");
  EXPECT_EQ(puts[1].body,
            R"({"branchId":"9","branchName":"Filial antiga","branchCnpj":"","productCode":"1000",)"
            R"("productDescription":"Arroz tipo 1 \"especial\"","ean":"7891000100000",)"
            R"("ncm":"10063021","barcode":"7891000100000","doNotSend":false,"reason":null})");
  for (const Request& put : puts) {
    EXPECT_EQ(put.target, "/api/monitor/products/preferences");
    EXPECT_EQ(put.header("Content-Type"), QByteArray("application/json"));
  }
  EXPECT_TRUE(m.blockedProductKeys().contains(u"1|1000"_s));
  EXPECT_FALSE(m.blockedProductKeys().contains(u"9|1000"_s));
  // The backend keeps what was written and gives it back.
  QCoro::waitFor(m.loadProductPreferences());
  EXPECT_TRUE(m.blockedProductKeys().contains(u"1|1000"_s));
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

// A switch flipped before the first preferences read comes back stays as flipped: the backend
// answered that read from what it had before the write.
TEST_F(ProductsTest, ASwitchFlippedWhileThePreferencesAreReadStaysFlipped) {
  startWithProducts();
  const auto entry = [](const char* code) {
    return nlohmann::ordered_json{{"branchId", "1"}, {"productCode", code}, {"doNotSend", true}};
  };
  // Set before open(), because starting the model is what sends this read. The held list stands
  // for the state before both writes: 1002 and 1003 marked, 1000 not.
  app.monitor.routeOnce("GET", kPreferences,
                        FakeHttpService::Reply::held(FakeHttpService::json(
                            200, nlohmann::ordered_json::array({entry("1002"), entry("1003")}))));
  ProductsModel& m = open();
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kPreferences));

  QCoro::waitFor(m.setProductBlocked(productOf(u"1"_s, u"1000"_s), true));
  QCoro::waitFor(m.setProductBlocked(productOf(u"1"_s, u"1003"_s), false));
  ASSERT_EQ(sent("PUT", kPreferences).size(), 2);
  app.monitor.releaseHolds();
  // 1|1002 can come only from the held reply, so its presence shows that the reply has been taken
  // in.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.blockedProductKeys().contains(u"1|1002"_s); }, 10000));
  // The reply gives 1002 and 1003. The flips made meanwhile are laid over it, adding 1000 and
  // removing 1003.
  EXPECT_EQ(m.blockedProductKeys(), (QSet<QString>{u"1|1000"_s, u"1|1002"_s}));

  // Once no read is in flight, the next one is taken as the backend gives it.
  app.monitor.routeOnce("GET", kPreferences,
                        FakeHttpService::json(200, nlohmann::ordered_json::array({entry("1003")})));
  QCoro::waitFor(m.loadProductPreferences());
  // The earlier flips no longer count: 1000 and 1002 are gone and 1003 is marked again, just as
  // this reply says.
  EXPECT_EQ(m.blockedProductKeys(), (QSet<QString>{u"1|1003"_s}));
}

TEST_F(ProductsTest, PainelBrivexOpensThePanelAndSaysNothingWhenItCannot) {
  startWithProducts();
  ProductsModel& m = open();
  // The answers are used in turn: the first launch succeeds and the second fails. Both attempts
  // are recorded, and the failed one must not raise a toast.
  app.platform.launchAnswers = {true, false};
  QCoro::waitFor(m.openBrivexPanel());
  QCoro::waitFor(m.openBrivexPanel());
  ASSERT_EQ(app.platform.openedUrls.size(), 2);
  EXPECT_EQ(app.platform.openedUrls[0], QUrl(QStringLiteral(TOLVARA_BRIVEX_PANEL_URL)));
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}
