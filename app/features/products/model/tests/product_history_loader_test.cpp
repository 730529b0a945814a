/*
 * Exercises the loader from outside: a test sets the backend's replies, opens the loader, lets the
 * Qt event loop run and then counts the requests sent on each of the two history paths. Replies
 * can stand for good, serve one request or be held until released, which lets a test stop a load
 * halfway. Routes have to be set before the loader is opened, because starting it sends the first
 * requests. That something does not happen is shown by waiting past a refresh tick and finding the
 * counts unchanged.
 */
#include "app/api/failure_texts/failure_text.h"
#include "app/features/products/model/product_history_loader_model.h"
#include "app/features/products/model/tests/products_test_fixture.h"
#include "tests/support/app/later_ticks.h"

// The history dialog's loads over the fake backend: the two requests, the reloads while a
// subject is being received, one load at a time, failures before and after data, and closing.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

constexpr char kAudit[] = "/api/monitor/products/audit-logs";
constexpr char kTopics[] = "/api/monitor/products/return-topics";

// Only the status varies, since it decides whether the loader goes on reloading.
Json topic(const char* status) {
  return Json{{"key", "ncm"}, {"label", "NCM"}, {"status", status}};
}

}  // namespace

// Opens the products screen and prepares one product, branch 1 and code 1000, for the loader. Of
// the three seeded audit entries only the first matches both: the second has another code and the
// third another branch, so an entry of another product would show up in the results.
class ProductHistoryTest : public ProductsTest {
 protected:
  void SetUp() override {
    startWithProducts();
    open();
    product = productOf(u"1"_s, u"1000"_s);
    app.monitor.setAuditLogs(Json::parse(R"([
        {"id": 1, "branchId": "1", "productCode": "1000", "fieldName": "ncm", "roundId": "r1"},
        {"id": 2, "branchId": "1", "productCode": "1001", "fieldName": "ncm"},
        {"id": 3, "branchId": "2", "productCode": "1000", "fieldName": "ncm"}])"));
  }

  // A test that stops early on a failed assertion may leave replies held, so they are let go here.
  void TearDown() override { app.monitor.releaseHolds(); }

  // Takes the activity period from the model's filters at this moment, so a test sets the filter
  // first. Opening again destroys the loader opened before.
  ProductHistoryLoaderModel& openLoader() {
    loader = std::make_unique<ProductHistoryLoaderModel>(app.context, product,
                                                         model->filters().activityPeriodFilter);
    loader->start();
    return *loader;
  }

  // Waits for the end of a first load or a reload, as fetching covers both; loading would not do,
  // because it stays false during a reload.
  bool settled() {
    return QTest::qWaitFor([this] { return !loader->fetching(); }, 10000);
  }

  // Counts from the start of the test, so a test that opens more than one loader has to compare
  // with a count taken before.
  qsizetype sentCount(const char* path) const { return sent("GET", path).size(); }

  // Waits until a refresh timer left running would have ticked again and what that tick sent
  // has been answered, but `held` replies the test holds.
  bool refreshTicked(qsizetype held = 0) {
    return repliesDeliveredAfterTicks(*app.http, app.durations[Dur::ProductHistoryRefresh], held);
  }

  ProductIntegration product;
  // Destroyed before the base fixture's members, on whose app context it is built.
  std::unique_ptr<ProductHistoryLoaderModel> loader;
};

TEST_F(ProductHistoryTest, BothRequestsCarryTheSameQueryAndAreSentBeforeEitherIsAnswered) {
  // The period "all" is left out of the query; any narrower choice is added at its end.
  const std::pair<QString, QByteArray> cases[] = {
      {u"all"_s, "?branchId=1&productCode=1000&pageSize=80"},
      {u"7d"_s, "?branchId=1&productCode=1000&pageSize=80&activityPeriod=7d"},
  };
  for (const auto& [period, query] : cases) {
    // Changing the filter also reloads the product page, so that is left to settle before the
    // history's routes are held.
    model->setActivityPeriodFilter(period);
    settle();
    // With both replies held, seeing both requests arrive proves that neither waits for the
    // other's answer.
    app.monitor.route("GET", kAudit, Reply::held(FakeHttpService::json(200, Json::array())));
    app.monitor.route("GET", kTopics, Reply::held(FakeHttpService::json(200, Json::array())));
    // On the second turn the first turn's requests are already counted, so the checks below look
    // for one more than these.
    const qsizetype audits = sentCount(kAudit), topics = sentCount(kTopics);
    ProductHistoryLoaderModel& l = openLoader();
    // The central state polls on its own meanwhile: only the history's two paths are looked at.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return sentCount(kAudit) > audits && sentCount(kTopics) > topics; }));
    const QList<QByteArray> targets{sent("GET", kAudit).last().target,
                                    sent("GET", kTopics).last().target};
    EXPECT_EQ(sentCount(kAudit), audits + 1);
    EXPECT_EQ(sentCount(kTopics), topics + 1);
    EXPECT_EQ(targets,
              (QList<QByteArray>{QByteArray(kAudit) + query, QByteArray(kTopics) + query}));
    EXPECT_TRUE(l.loading());
    app.monitor.releaseHolds();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(l.loading());
    ASSERT_TRUE(l.data());
  }
}

// The topics come from the product set here and the entries from the fixture's seed. Only entry 1
// may remain of the seeded three.
TEST_F(ProductHistoryTest, LoadsTheProductsOwnEntriesAndTopics) {
  Json products = Json::array(
      {{{"code", "1000"}, {"branchId", "1"}, {"returnTopics", Json::array({topic("checked")})}}});
  app.monitor.setProducts(products);
  ProductHistoryLoaderModel& l = openLoader();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(l.data());
  ASSERT_EQ(l.data()->entries.size(), 1);
  EXPECT_EQ(l.data()->entries[0].id, 1);
  ASSERT_EQ(l.data()->topics.size(), 1);
  EXPECT_EQ(l.data()->topics[0].status, u"checked"_s);
  EXPECT_FALSE(l.error());
  EXPECT_FALSE(l.refreshing());
}

// The two one-time replies serve loads 1 and 2, and the third falls back to the product's own
// topics, which are all checked: hence three requests on each path. In those first replies
// "received" stands second, after a checked topic, so one received topic anywhere in the list
// keeps the reloads going.
TEST_F(ProductHistoryTest, ReloadsWhileASubjectIsReceivedAndStopsOnceChecked) {
  app.monitor.setProducts(Json::array(
      {{{"code", "1000"}, {"branchId", "1"}, {"returnTopics", Json::array({topic("checked")})}}}));
  for (int i = 0; i < 2; ++i)
    app.monitor.routeOnce(
        "GET", kTopics,
        FakeHttpService::json(200, Json::array({topic("checked"), topic("received")})));
  ProductHistoryLoaderModel& l = openLoader();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sentCount(kTopics) == 3 && !l.fetching(); }, 10000));
  EXPECT_FALSE(l.refreshing());
  EXPECT_EQ(l.data()->topics[0].status, u"checked"_s);
  // A timer still running would send a fourth request within this wait.
  ASSERT_TRUE(refreshTicked());
  EXPECT_EQ(sentCount(kTopics), 3);
  EXPECT_EQ(sentCount(kAudit), 3);
}

// The status is compared exactly, so "RECEIVED" starts no refresh timer and the first load stays
// the only one.
TEST_F(ProductHistoryTest, OnlyCaseExactReceivedKeepsReloading) {
  app.monitor.route("GET", kTopics, FakeHttpService::json(200, Json::array({topic("RECEIVED")})));
  ProductHistoryLoaderModel& l = openLoader();
  ASSERT_TRUE(settled());
  EXPECT_FALSE(l.refreshing());
  ASSERT_TRUE(refreshTicked());
  EXPECT_EQ(sentCount(kTopics), 1);
}

TEST_F(ProductHistoryTest, ATickFindingALoadUnderWayStartsNoOther) {
  // Every reload after the first load is held, however slowly the test runs.
  app.monitor.routeOnce("GET", kTopics,
                        FakeHttpService::json(200, Json::array({topic("received")})));
  app.monitor.route("GET", kTopics,
                    Reply::held(FakeHttpService::json(200, Json::array({topic("checked")}))));
  ProductHistoryLoaderModel& l = openLoader();
  // The second request shows that the timer has ticked once and that its reload is now the load
  // under way.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sentCount(kTopics) == 2; }));
  EXPECT_TRUE(l.fetching());
  EXPECT_FALSE(l.loading());  // a reload has no spinner
  // The reload's topics stay held.
  EXPECT_TRUE(refreshTicked(1));
  // Further ticks have passed by now, and the held reload is still the only one sent.
  EXPECT_EQ(sentCount(kTopics), 2);
  EXPECT_EQ(sentCount(kAudit), 2);
  app.monitor.releaseHolds();
  ASSERT_TRUE(settled());
  // The released reply says checked, which ends the refreshing.
  EXPECT_FALSE(l.refreshing());
}

// The topics alone would call for reloads, since one is received. With the audit log refused there
// is no data at all, so no timer starts and the refusal's body becomes the error text.
TEST_F(ProductHistoryTest, AFirstLoadRefusedFailsWithTheAuditBodyAndIsNotRetried) {
  app.monitor.route("GET", kAudit, FakeHttpService::text(500, "auditoria fora"));
  app.monitor.route("GET", kTopics, FakeHttpService::json(200, Json::array({topic("received")})));
  ProductHistoryLoaderModel& l = openLoader();
  ASSERT_TRUE(settled());
  EXPECT_FALSE(l.loading());
  EXPECT_FALSE(l.data());
  ASSERT_TRUE(l.error());
  EXPECT_EQ(failureText(*l.error()), u"auditoria fora"_s);
  EXPECT_FALSE(l.refreshing());
  ASSERT_TRUE(refreshTicked());
  EXPECT_EQ(sentCount(kAudit), 1);
}

TEST_F(ProductHistoryTest, AFailedReloadKeepsTheDataAndTheReloadsGoingUntilOneSucceeds) {
  app.monitor.route("GET", kTopics, FakeHttpService::json(200, Json::array({topic("received")})));
  ProductHistoryLoaderModel& l = openLoader();
  ASSERT_TRUE(settled());
  // A copy, because a reload may replace the loader's data while the comparison below still needs
  // the first.
  const ProductHistoryData first = *l.data();
  // Serves a single request: the next reload fails and the one after it gets the seeded log again.
  app.monitor.routeOnce("GET", kAudit, FakeHttpService::text(500, "ocupado"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return l.error().has_value(); }, 10000));
  ASSERT_TRUE(l.data());
  EXPECT_EQ(l.data()->entries, first.entries);
  EXPECT_TRUE(l.refreshing());
  // The next successful reload clears the error. Refreshing goes on because the topic is still
  // received.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !l.error() && !l.fetching(); }, 10000));
  EXPECT_TRUE(l.refreshing());
  loader->close();
}

TEST_F(ProductHistoryTest, ClosingWhileAReloadIsHeldChangesNothingAndStopsTheTimer) {
  app.monitor.routeOnce("GET", kTopics,
                        FakeHttpService::json(200, Json::array({topic("received")})));
  // The first load answers the product's entry; every reload after it is held.
  app.monitor.routeOnce("GET", kAudit, FakeHttpService::json(200, Json::parse(R"([
      {"id": 1, "branchId": "1", "productCode": "1000", "fieldName": "ncm"}])")));
  // Holds an empty list, so a reply applied after closing would show as the entry count dropping
  // from 1 to 0.
  app.monitor.route("GET", kAudit, Reply::held(FakeHttpService::json(200, Json::array())));
  ProductHistoryLoaderModel& l = openLoader();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sentCount(kAudit) == 2; }));
  ASSERT_TRUE(l.data());
  // Counts from just before closing, so neither the close itself nor the late reply may announce a
  // change.
  int changes = 0;
  QObject::connect(&l, &ProductHistoryLoaderModel::changed, [&] { ++changes; });
  l.close();
  EXPECT_FALSE(l.refreshing());
  app.monitor.releaseHolds();
  ASSERT_TRUE(refreshTicked());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(l.data()->entries.size(), 1);
  EXPECT_EQ(sentCount(kAudit), 2);
}

// There is no loader left to examine, so the test passes if the late reply is delivered without a
// crash.
TEST_F(ProductHistoryTest, ALoaderDeletedWhileItsLoadIsHeldDropsTheReply) {
  app.monitor.route("GET", kAudit, Reply::held(FakeHttpService::json(200, Json::array())));
  openLoader();
  // The request has to be out before the loader goes, or there would be no load to abandon.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kAudit));
  loader.reset();
  app.monitor.releaseHolds();
  ASSERT_TRUE(repliesDelivered(*app.http));
  SUCCEED();
}

TEST_F(ProductHistoryTest, CopiesTheTrimmedValueAndSaysSoButNothingForABlankOne) {
  ProductHistoryLoaderModel& l = openLoader();
  ASSERT_TRUE(settled());
  // Leaves only the toasts raised by the copies below to be counted.
  app.ui.toasts.clear();
  QCoro::waitFor(l.copyProductInfo(u"Codigo interno"_s, u" 123 "_s));
  QCoro::waitFor(l.copyProductInfo(u"EAN"_s, u"  "_s));
  EXPECT_EQ(app.platform.clipboardTexts, QStringList{u"123"_s});
  EXPECT_EQ(toastTexts(), QStringList{u"Codigo interno copiado."_s});
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Success);

  // After closing, a copy still reaches the clipboard but raises no toast: the clipboard has two
  // texts and the toast count stays at one.
  l.close();
  QCoro::waitFor(l.copyProductInfo(u"NCM"_s, u"10063021"_s));
  EXPECT_EQ(app.platform.clipboardTexts, (QStringList{u"123"_s, u"10063021"_s}));
  EXPECT_EQ(app.ui.toasts.size(), 1);
}
