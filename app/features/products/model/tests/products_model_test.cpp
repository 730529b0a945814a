/*
 * Puts chosen replies in front of an opened products model and checks the rows, keys, filters and
 * toasts it is left with. A test loads the scenario, opens the screen, sets a route, then awaits
 * the model's coroutine or settles before reading the state back. A route set for good answers
 * until another replaces it, while a one-time route gives way to the fake backend's own answer.
 * Opening waits only for the first page, so tests that need the preferences or filter options wait
 * for those separately.
 */
#include "app/features/products/model/tests/products_test_fixture.h"
#include "tests/support/app/replies_delivered.h"

// The products screen's state against the fake backend: how each reply is taken, the paging,
// the keys, the filters' side effects and the do-not-send switches, one and in bulk.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

const QString kLoadFailed = u"Nao foi possivel carregar os produtos monitorados: "_s;
const QString kWriteFailed = u"Nao foi possivel gravar a preferencia do produto: "_s;

// Leaves out the other product fields, so rows built here also rely on the model taking a product
// without them.
Json productRow(const char* branchId, const char* code, bool active = true) {
  return {{"branchId", branchId}, {"code", code}, {"activeInTrelmo", active}};
}

}  // namespace

TEST_F(ProductsTest, APageReplyIsTakenOrTheShownPageKept) {
  startWithProducts();
  ProductsModel& m = open();
  const QStringList shown = shownCodes();
  ASSERT_EQ(shown.size(), 50);
  struct Case {
    const char* what;
    Reply reply;
    QString toast;  // empty: none; a text ending in ": " is a start
  };
  // The first two replies are dropped without a word: a refused status, and valid JSON that is not
  // an object. A body that cannot be parsed, a field of the wrong type or a lost connection raises
  // a toast. The real 12.0 counts as a wrong type even though its value is whole.
  const Case cases[] = {
      {"refused", FakeHttpService::json(500, Json{{"products", Json::array()}}), {}},
      {"a list", FakeHttpService::json(200, Json::array({productRow("1", "X")})), {}},
      {"not JSON", FakeHttpService::text(200, "{", "application/json"),
       kLoadFailed + u"FormatException: "_s},
      {"page as text", FakeHttpService::json(200, Json{{"page", "0"}}),
       kLoadFailed + u"FormatException: O campo \"page\" deveria ser um numero inteiro."_s},
      {"total as real", FakeHttpService::json(200, Json{{"totalItems", 12.0}}),
       kLoadFailed + u"FormatException: O campo \"totalItems\" deveria ser um numero inteiro."_s},
      {"switch as text",
       FakeHttpService::json(200, Json{{"products", Json::array({{{"activeInTrelmo", "yes"}}})}}),
       kLoadFailed +
           u"FormatException: O campo \"activeInTrelmo\" deveria ser verdadeiro ou falso."_s},
      {"no answer", Reply::reset(), kLoadFailed},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the single toast expected below can only come from this
    // reply.
    app.ui.toasts.clear();
    pageReply(c.reply);
    QCoro::waitFor(m.loadProductsPage());
    EXPECT_EQ(shownCodes(), shown) << c.what;
    EXPECT_FALSE(m.loadingProducts()) << c.what;
    if (c.toast.isEmpty()) {
      EXPECT_TRUE(app.ui.toasts.isEmpty()) << c.what;
      continue;
    }
    ASSERT_EQ(app.ui.toasts.size(), 1) << c.what;
    EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error) << c.what;
    // For invalid JSON and a lost connection only the start of the message is fixed. The size
    // check then makes sure that some detail follows it.
    if (c.toast.endsWith(u": "_s)) {
      EXPECT_TRUE(app.ui.toasts[0].message.startsWith(c.toast)) << c.what;
      EXPECT_GT(app.ui.toasts[0].message.size(), c.toast.size()) << c.what;
    } else {
      EXPECT_EQ(app.ui.toasts[0].message, c.toast) << c.what;
    }
  }
}

TEST_F(ProductsTest, PagingKeepsThePageShownWithinThePages) {
  startWithProducts();
  ProductsModel& m = open();
  struct Case {
    Json reply;
    qint64 page, count, shown;
  };
  // The page count is the total divided by 50, rounded up and at least 1: 0 gives 1, 51 gives 2
  // and 100 gives 2. The page itself is kept as replied even when it is out of range, and only the
  // shown page is held to the last one: page 7 of 120 products has 3 pages and shows index 2.
  const Case cases[] = {
      {Json::object(), 0, 1, 0},
      {{{"page", 0}, {"totalItems", 0}}, 0, 1, 0},
      {{{"page", 1}, {"totalItems", 51}}, 1, 2, 1},
      {{{"page", 7}, {"totalItems", 120}}, 7, 3, 2},
      {{{"page", nullptr}, {"totalItems", 100}}, 0, 2, 0},
  };
  for (const Case& c : cases) {
    pageReply(FakeHttpService::json(200, c.reply));
    // Asks for page 3 in each case, so a reply with a missing or null page is seen to read as 0
    // and not as the page requested.
    QCoro::waitFor(m.loadProductsPage(3));
    EXPECT_EQ(m.page(), c.page) << c.reply.dump();
    EXPECT_EQ(m.pageCount(), c.count) << c.reply.dump();
    EXPECT_EQ(m.shownPage(), c.shown) << c.reply.dump();
  }
}

TEST_F(ProductsTest, ProductsWithoutBranchOrCodeShareTheEmptyKey) {
  startWithProducts();
  ProductsModel& m = open();
  // The first two rows lack a branch and the third lacks a code, so all three get the empty key.
  // The fourth has both and must stay apart.
  pageReply(FakeHttpService::json(
      200, Json{{"products", Json::array({productRow("", "A"), productRow("", "B"),
                                          productRow("1", ""), productRow("1", "C")})},
                {"totalItems", 4}}));
  QCoro::waitFor(m.loadProductsPage(0));
  ASSERT_EQ(m.products().size(), 4);
  app.monitor.route("PUT", kPreferences, FakeHttpService::json(200, Json::object()));

  // One row is ticked and a different one is switched, so the third row, touched by neither call,
  // shows that both states are looked up by key and not by row.
  m.toggleProductSelection(m.products()[0], true);
  QCoro::waitFor(m.setProductBlocked(m.products()[1], true));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(m.isSelected(m.products()[i])) << i;
    EXPECT_TRUE(m.isBlocked(m.products()[i])) << i;
  }
  EXPECT_FALSE(m.isSelected(m.products()[3]));
  EXPECT_FALSE(m.isBlocked(m.products()[3]));
}

TEST_F(ProductsTest, MarkingThePageLeavesProductsInactiveInTheErpAlone) {
  startWithProducts();
  ProductsModel& m = open();
  m.setIncludeInactiveProducts(true);
  settle();
  QStringList inactive;
  for (const ProductIntegration& product : m.products())
    if (!product.activeInTrelmo) inactive << productBlockKey(product);
  // Keys have the form branch|code. These three are the inactive rows among the 50 on the page,
  // which leaves 47 for the bulk tick below.
  ASSERT_EQ(inactive, (QStringList{u"2|1007"_s, u"1|1022"_s, u"2|1037"_s}));

  m.selectAllVisibleProducts(true);
  EXPECT_EQ(m.selectedProductKeys().size(), 47);
  for (const QString& key : inactive) EXPECT_FALSE(m.selectedProductKeys().contains(key));

  // Nor is one unticked: only the active rows leave the selection.
  m.toggleProductSelection(m.products()[7], true);
  m.selectAllVisibleProducts(false);
  // Row 7 is the inactive 2|1007. Ticked on its own it is accepted, and it outlives the bulk
  // untick because that call passes over inactive rows in both directions.
  EXPECT_EQ(m.selectedProductKeys(), (QSet<QString>{u"2|1007"_s}));
}

TEST_F(ProductsTest, WhatEachFilterResetsBesidesThePage) {
  startWithProducts();
  ProductsModel& m = open();
  // Built by hand, as ticking needs only the branch and code that make up the key.
  const ProductIntegration someRow = productOf(u"1"_s, u"1000"_s);
  const auto ticked = [&] {
    m.toggleProductSelection(someRow, true);
    return !m.selectedProductKeys().isEmpty();
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    bool selectionEmptied;
  };
  // The changes add up, because no filter is put back between cases. The query checked at the end
  // therefore carries the values set here, and the unknown level "aisle" leaves no trace in it
  // although it too goes back to page 0.
  const Case cases[] = {
      {"activity period", [&] { m.setActivityPeriodFilter(u"90d"_s); }, true},
      {"tax change", [&] { m.setTaxChangedFilter(u"pis_cofins"_s); }, true},
      {"LC 224", [&] { m.setLc224Filter(u"inactive"_s); }, true},
      {"hide do-not-send", [&] { m.setHideDoNotSendProducts(true); }, true},
      {"include inactive", [&] { m.setIncludeInactiveProducts(true); }, false},
      {"tab", [&] { m.selectTab(1); }, false},
      {"group", [&] { m.setMercadologicalFilter(u"group"_s, u"20"_s); }, false},
      {"unknown level", [&] { m.setMercadologicalFilter(u"aisle"_s, u"9"_s); }, false},
  };
  for (const Case& c : cases) {
    // Asks for page 1 first, since finding page 0 after the change would prove nothing if the
    // model had never left it.
    m.goToPage(1);
    settle();
    ASSERT_TRUE(ticked()) << c.what;
    c.change();
    // Read before settling: a page that arrives prunes the selection too, which would hide whether
    // the filter itself emptied it.
    EXPECT_EQ(m.page(), 0) << c.what;
    EXPECT_EQ(m.selectedProductKeys().isEmpty(), c.selectionEmptied) << c.what;
    settle();
  }
  // "Mostrar inativos" goes back to "Todos".
  m.selectTab(4);
  // Tab 4 lists the inactive products, so it cannot stay chosen once they are excluded.
  m.setIncludeInactiveProducts(false);
  EXPECT_EQ(m.selectedTab(), 0);
  settle();
  EXPECT_TRUE(pageRequested(
      "/api/monitor/products?page=0&pageSize=50&groupId=20&hideDoNotSend=true&lc224=inactive"
      "&taxChanged=pis_cofins&activityPeriod=90d"));
}

TEST_F(ProductsTest, ABranchChangeClearsTheMercadologicalFiltersAndPrunesTheSelection) {
  startWithProducts();
  ProductsModel& m = open();
  chooseLevels(u"10"_s, u"101"_s, u"D1"_s, u"S1"_s);
  m.selectTab(1);
  settle();
  ASSERT_EQ(m.products().size(), 5);
  m.toggleProductSelection(m.products()[0], true);
  // The ticked row has to belong to branch 1, so that it cannot appear in the page of branch 2 and
  // must be pruned when that page comes.
  ASSERT_EQ(m.products()[0].branchId, u"1"_s);

  m.selectBranch(u"2"_s);
  const ProductListFilters& f = m.filters();
  EXPECT_EQ(f.selectedBranchId, u"2"_s);
  EXPECT_EQ(f.selectedTab, 0);
  // All four levels are cleared together, because the groups and sections on offer depend on the
  // branch.
  EXPECT_FALSE(f.groupId || f.subgroupId || f.departmentId || f.sectionId);
  EXPECT_EQ(m.selectedProductKeys().size(), 1);  // until the new page comes
  settle();
  EXPECT_TRUE(m.selectedProductKeys().isEmpty());
  EXPECT_TRUE(pageRequested("/api/monitor/products?page=0&pageSize=50&branchId=2"));
}

TEST_F(ProductsTest, ARefusedWriteMovesTheSwitchBackAndNamesTheReply) {
  startWithProducts();
  ProductsModel& m = open();
  // The eight marked products come from the preferences read, which may still be running after
  // open(). Before it ends, row 2 would not yet count as marked.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.blockedProductKeys().size() == 8; }, 10000));
  // Copies are taken so that both rows stay as they were whatever happens to the list during the
  // writes.
  const ProductIntegration unmarked = m.products()[0];
  const ProductIntegration marked = m.products()[2];
  ASSERT_FALSE(m.isBlocked(unmarked));
  ASSERT_TRUE(m.isBlocked(marked));
  app.monitor.route("PUT", kPreferences,
                    FakeHttpService::text(409, "Produto bloqueado pelo fiscal.\n"));
  // One write marks and the other unmarks, so moving back is checked in both directions: to false
  // for the first and to true for the second.
  QCoro::waitFor(m.setProductBlocked(unmarked, true));
  QCoro::waitFor(m.setProductBlocked(marked, false));
  EXPECT_FALSE(m.isBlocked(unmarked));
  EXPECT_TRUE(m.isBlocked(marked));
  // The reply body becomes the message without its closing line break.
  const QString toast = kWriteFailed + u"Exception: Produto bloqueado pelo fiscal."_s;
  EXPECT_EQ(toastTexts(), (QStringList{toast, toast}));
  for (const FakeUi::Toast& t : app.ui.toasts) EXPECT_EQ(t.kind, ToastKind::Error);
}

TEST_F(ProductsTest, ABulkActionWritesTheTickedRowsOneAfterTheOther) {
  startWithProducts();
  ProductsModel& m = open();
  // Ticked as 5, 1, 3 on purpose, so that the page order expected of the writes cannot be mistaken
  // for the order of ticking.
  for (int i : {5, 1, 3}) m.toggleProductSelection(m.products()[i], true);
  app.monitor.routeOnce("PUT", kPreferences,
                        Reply::held(FakeHttpService::json(200, Json::object())));
  auto bulk = m.setSelectedProductsBlocked(true);
  ASSERT_TRUE(app.monitor.waitForRequest("PUT", kPreferences));
  // Only the first write is held: a second sent alongside would have been answered by now.
  ASSERT_TRUE(repliesDelivered(*app.http, 1));
  EXPECT_EQ(sent("PUT", kPreferences).size(), 1);  // the next waits for this one
  // Has to be in place before the hold is released, because the second write leaves as soon as the
  // first is answered. The third finds no one-time route and is accepted by the fake backend.
  app.monitor.routeOnce("PUT", kPreferences, FakeHttpService::text(500, "falhou"));
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(bulk));

  QStringList codes;
  for (const Request& put : sent("PUT", kPreferences))
    codes << QString::fromStdString(put.json().value("productCode", std::string()));
  EXPECT_EQ(codes, (QStringList{u"1001"_s, u"1003"_s, u"1005"_s}));  // in page order
  // The selection is emptied even though one of the three writes was refused.
  EXPECT_TRUE(m.selectedProductKeys().isEmpty());
  EXPECT_TRUE(m.isBlocked(m.products()[1]));
  EXPECT_FALSE(m.isBlocked(m.products()[3]));  // refused: moved back
  EXPECT_TRUE(m.isBlocked(m.products()[5]));
  EXPECT_EQ(toastTexts(), (QStringList{kWriteFailed + u"Exception: falhou"_s}));
}

TEST_F(ProductsTest, OnlyWellFormedPreferenceAndOptionRepliesReplaceWhatIsShown) {
  startWithProducts();
  ProductsModel& m = open();
  // Entries are judged one by one, and a bad one does not spoil the list. The numbers 1 and 1001
  // are read as text and give 1|1001. The text "true", an empty or absent branch, a false switch
  // and items that are not objects add nothing.
  app.monitor.route("GET", kPreferences, FakeHttpService::json(200, Json::parse(R"([
      {"branchId": "1", "productCode": "1000", "doNotSend": "true"},
      {"branchId": 1, "productCode": 1001, "doNotSend": true},
      {"branchId": "", "productCode": "1002", "doNotSend": true},
      {"productCode": "1003", "doNotSend": true},
      {"branchId": "2", "productCode": "1004", "doNotSend": false}, 5, null])")));
  QCoro::waitFor(m.loadProductPreferences());
  EXPECT_EQ(m.blockedProductKeys(), (QSet<QString>{u"1|1001"_s}));

  // The options must have arrived first, or there would be no four groups for the failed replies
  // to leave in place.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.filterOptions().groups.size() == 4; }, 10000));
  // A refusal, the other kind of JSON, no answer: each keeps what is shown.
  const std::pair<Reply, Reply> kept[] = {
      {FakeHttpService::json(500, Json::array()), FakeHttpService::json(500, Json::object())},
      {FakeHttpService::json(200, Json::object()), FakeHttpService::json(200, Json::array())},
      {Reply::reset(), Reply::reset()},
  };
  for (const auto& [preferences, filters] : kept) {
    app.monitor.route("GET", kPreferences, preferences);
    app.monitor.route("GET", kFilters, filters);
    QCoro::waitFor(m.loadProductPreferences());
    QCoro::waitFor(m.loadProductFilters());
    EXPECT_EQ(m.blockedProductKeys(), (QSet<QString>{u"1|1001"_s}));
    EXPECT_EQ(m.filterOptions().groups.size(), 4);
  }
  // An empty list is still a well-formed answer, so it replaces the marks where the failed replies
  // kept them. The same holds for the empty options object below.
  app.monitor.route("GET", kPreferences, FakeHttpService::json(200, Json::array()));
  QCoro::waitFor(m.loadProductPreferences());
  EXPECT_TRUE(m.blockedProductKeys().isEmpty());
  app.monitor.route("GET", kFilters, FakeHttpService::json(200, Json::object()));
  QCoro::waitFor(m.loadProductFilters());
  EXPECT_TRUE(m.filterOptions().groups.isEmpty());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}
