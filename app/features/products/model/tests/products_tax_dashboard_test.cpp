/*
 * Follows the dashboard from the first opening of the indicators through branch changes,
 * refreshes, failed loads and leaving the screen. Toggling the indicators or changing a filter
 * starts a load, whose progress shows in the loading flag and whose result replaces the stored
 * dashboard only on success. Tests read the recorded targets to see whether a load was sent, and
 * the ICMS total to see which reply is in place. Held replies let them act while a load is still
 * running.
 */
#include <functional>

#include "app/features/products/model/tests/products_test_fixture.h"
#include "tests/support/app/replies_delivered.h"

// The tax dashboard on the products screen: fetched on the first opening of the indicators,
// following the branch and the do-not-send switch only while they are open, silent on failure.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

constexpr char kDashboard[] = "/api/monitor/products/tax-dashboard";

// The total serves as a mark: each scripted reply carries its own number, which tells which of
// them the model kept.
Json dashboardWithIcmsTotal(int total) {
  return Json{{"topics", Json::array({{{"key", "icms"},
                                       {"label", "ICMS"},
                                       {"current", {{"total", total}, {"correct", 1}}}}})}};
}

}  // namespace

class ProductsTaxDashboardTest : public ProductsTest {
 protected:
  QList<QByteArray> dashboardTargets() const {
    QList<QByteArray> targets;
    for (const Request& request : sent("GET", kDashboard)) targets << request.target;
    return targets;
  }

  // Waits for the dashboard first and then for the page, since a filter change can load both. A
  // failed ASSERT here leaves only this helper, and the calling test goes on.
  void settleDashboard() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model->loadingTaxDashboard(); }, 10000));
    settle();
  }

  // Needs a loaded dashboard with at least one topic to show, because first() must not be called
  // on an empty list.
  qint64 icmsTotal() const { return shownTaxTopics(model->taxDashboard()).first().current.total; }
};

TEST_F(ProductsTaxDashboardTest, FetchedOnTheFirstOpeningOnlyAndFollowingFiltersWhileOpen) {
  startWithProducts();
  ProductsModel& m = open();
  EXPECT_FALSE(m.taxDashboard());
  const char* const first = "/api/monitor/products/tax-dashboard?hideDoNotSend=false";
  const char* const branch = "/api/monitor/products/tax-dashboard?hideDoNotSend=false&branchId=2";
  const char* const hidden = "/api/monitor/products/tax-dashboard?hideDoNotSend=true&branchId=2";
  // Each list holds every target sent since the screen was opened, so a step that sends nothing
  // repeats the list before it. Reopening is such a step: a dashboard is already there, and it is
  // not fetched again although the branch and the switch changed while it was closed.
  const struct {
    const char* what;
    std::function<void()> act;
    QList<QByteArray> sentSoFar;
  } steps[] = {
      {"open", [&] { m.toggleProductIndicators(); }, {first}},
      {"branch while open", [&] { m.selectBranch(u"2"_s); }, {first, branch}},
      {"hide while open", [&] { m.setHideDoNotSendProducts(true); }, {first, branch, hidden}},
      {"close", [&] { m.toggleProductIndicators(); }, {first, branch, hidden}},
      {"branch while closed", [&] { m.selectBranch(u"all"_s); }, {first, branch, hidden}},
      {"switch while closed", [&] { m.setHideDoNotSendProducts(false); }, {first, branch, hidden}},
      {"reopen with a dashboard", [&] { m.toggleProductIndicators(); }, {first, branch, hidden}},
  };
  for (const auto& step : steps) {
    step.act();
    settleDashboard();
    ASSERT_TRUE(repliesDelivered(*app.http));
    EXPECT_EQ(dashboardTargets(), step.sentSoFar) << step.what;
  }
  EXPECT_TRUE(m.showIndicators());
  // Closed, the dashboard stays as last loaded: branch 2 without its do-not-send products.
  ASSERT_TRUE(m.taxDashboard());
  EXPECT_GT(icmsTotal(), 0);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(ProductsTaxDashboardTest, TheDashboardFollowsTheQueryOfTheLatestLoad) {
  startWithProducts();
  ProductsModel& m = open();
  m.toggleProductIndicators();
  settleDashboard();
  // Kept in a variable because icmsTotal() reads whatever dashboard is current, and the next
  // branch change replaces it.
  const qint64 everyBranch = icmsTotal();
  m.selectBranch(u"1"_s);
  settleDashboard();
  const qint64 branchOne = icmsTotal();
  m.selectBranch(u"2"_s);
  settleDashboard();
  // The scenario has two branches, so their totals must add up to the unfiltered one. If the
  // branch were ignored, the sum would be twice that total.
  EXPECT_EQ(branchOne + icmsTotal(), everyBranch);
  // Rules out a split such as zero plus everything, which would satisfy the sum without showing
  // that the branches differ.
  EXPECT_GT(branchOne, 0);
  EXPECT_LT(branchOne, everyBranch);
}

TEST_F(ProductsTaxDashboardTest, AFailedLoadIsSilentKeepsTheDashboardAndClearsTheFlag) {
  startWithProducts();
  ProductsModel& m = open();
  // Puts a known dashboard in place, so that the 7 still found after each failure means it was
  // kept.
  app.monitor.routeOnce("GET", kDashboard, FakeHttpService::json(200, dashboardWithIcmsTotal(7)));
  m.toggleProductIndicators();
  settleDashboard();
  ASSERT_EQ(icmsTotal(), 7);
  const struct {
    const char* what;
    Reply reply;
    bool outOfTime = false;
  } cases[] = {
      {"refused", FakeHttpService::text(500, "falhou")},
      {"not found", FakeHttpService::text(404, "nao existe")},
      {"a list", FakeHttpService::json(200, Json::array())},
      {"invalid JSON", FakeHttpService::text(200, "{", "application/json")},
      {"timed out", Reply::held(FakeHttpService::json(200, dashboardWithIcmsTotal(9))), true},
  };
  for (const auto& c : cases) {
    // Short only for the reply that never comes, so each answer is read as the answer it is.
    app.durations.set(Dur::TimeoutTaxDashboard,
                      c.outOfTime ? std::chrono::milliseconds(150)
                                  : Durations::forTests()[Dur::TimeoutTaxDashboard]);
    app.monitor.routeOnce("GET", kDashboard, c.reply);
    auto load = m.loadTaxDashboard();
    // The flag is up as soon as the call returns, before the reply has been awaited.
    EXPECT_TRUE(m.loadingTaxDashboard()) << c.what;
    QCoro::waitFor(std::move(load));
    EXPECT_FALSE(m.loadingTaxDashboard()) << c.what;
    EXPECT_EQ(icmsTotal(), 7) << c.what;
    EXPECT_TRUE(app.ui.toasts.isEmpty()) << c.what;
  }
  app.monitor.releaseHolds();
}

TEST_F(ProductsTaxDashboardTest, TheRefreshChainLoadsTheDashboardOnlyWhileOpen) {
  startWithProducts();
  ProductsModel& m = open();
  // The requests made on entering must be recorded before the count is taken below, or a late one
  // would pass for part of the refresh.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kPreferences));
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kFilters));
  const struct {
    bool open;
    QList<QByteArray> reloads;
  } cases[] = {
      {false,
       {"/api/monitor/products/filters", "/api/monitor/products?page=0&pageSize=50",
        "/api/monitor/products/preferences"}},
      {true,
       {"/api/monitor/products/filters", "/api/monitor/products/tax-dashboard?hideDoNotSend=false",
        "/api/monitor/products?page=0&pageSize=50", "/api/monitor/products/preferences"}},
  };
  // The closed case runs first, because opening the indicators loads a dashboard and leaves them
  // open.
  for (const auto& c : cases) {
    if (c.open) {
      m.toggleProductIndicators();
      settleDashboard();
    }
    const qsizetype before = app.monitor.requests().size();
    QCoro::waitFor(m.refreshData());
    QList<QByteArray> reloads;
    // Looks only at requests recorded since the refresh began and skips those of the central
    // state. The prefix also matches the filters, dashboard and preferences paths, so their order
    // relative to the page is checked.
    for (const Request& request : app.monitor.requests().mid(before))
      if (request.path().startsWith(kPage)) reloads << request.target;
    EXPECT_EQ(reloads, c.reloads) << c.open;
    EXPECT_EQ(toastTexts().last(), u"Dados atualizados."_s);
  }
}

TEST_F(ProductsTaxDashboardTest, AReplyAfterTheScreenWasLeftChangesNothing) {
  startWithProducts();
  for (const bool deleted : {false, true}) {
    ProductsModel& m = open();
    // Can be set after open(), since entering the screen does not ask for the dashboard while the
    // indicators are closed.
    app.monitor.routeOnce("GET", kDashboard,
                          Reply::held(FakeHttpService::json(200, dashboardWithIcmsTotal(5))));
    const qsizetype before = dashboardTargets().size();
    m.toggleProductIndicators();
    // The request must have reached the backend before the screen is left, so that a reply really
    // is pending. The count is compared with an earlier one because the first round's request
    // stays recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dashboardTargets().size() > before; }, 10000));
    m.markLeft();
    if (deleted) model.reset();
    app.monitor.releaseHolds();
    ASSERT_TRUE(repliesDelivered(*app.http));
    // After the reset m refers to a destroyed model, so its state may be read only in the round
    // that keeps it. There the loading flag stays up, because a model that was left does not even
    // clear it when the reply comes.
    if (!deleted) {
      EXPECT_FALSE(m.taxDashboard());
      EXPECT_TRUE(m.loadingTaxDashboard());
    }
    EXPECT_TRUE(app.ui.toasts.isEmpty()) << deleted;
  }
}
