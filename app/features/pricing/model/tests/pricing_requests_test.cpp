/*
 * Drives the pricing model through its public calls, then compares the targets, bodies and headers
 * that the fake backend recorded. Each test first opens the screen through the fixture, which
 * waits for the load sequence, so the first filter and list requests are already on record when
 * the steps begin.
 */
#include "app/features/pricing/model/tests/pricing_test_fixture.h"

// What the pricing screen sends, as the fake backend received it, byte for byte.

using namespace Qt::StringLiterals;

TEST_F(PricingTest, TheFiltersAndTheListAskForTheChosenLevelsOnlyAndInOrder) {
  PricingModel& m = open();
  // Entering asks with no query at all.
  EXPECT_EQ(targets("GET", kFilters), (QList<QByteArray>{"/api/monitor/products/filters"}));
  EXPECT_EQ(targets("GET", kList), (QList<QByteArray>{"/api/monitor/pricing/price-returns"}));

  struct Step {
    PricingFilterLevel level;
    QString value;
    QByteArray query;
  } const steps[] = {
      {PricingFilterLevel::Group, u"10"_s, "?groupId=10"},
      {PricingFilterLevel::Subgroup, u"101"_s, "?groupId=10&subgroupId=101"},
      {PricingFilterLevel::Subgroup, u"all"_s, "?groupId=10"},
      {PricingFilterLevel::Subgroup, u"202"_s, "?groupId=10&subgroupId=202"},
      // Choosing a group again drops the subgroup.
      {PricingFilterLevel::Group, u"20"_s, "?groupId=20"},
      {PricingFilterLevel::Group, u"all"_s, ""},
  };
  // The steps share one model and build on each other: "all" for the subgroup still sends
  // groupId=10 because the group chosen in the first step stays in force.
  for (const Step& step : steps) {
    // The record grows over the whole test, so the counts taken here let mid() cut off what
    // earlier steps sent.
    const qsizetype filtersBefore = targets("GET", kFilters).size();
    const qsizetype listBefore = targets("GET", kList).size();
    QCoro::waitFor(m.setPricingFilter(step.level, step.value));
    const QList<QByteArray> filters = targets("GET", kFilters).mid(filtersBefore);
    const QList<QByteArray> list = targets("GET", kList).mid(listBefore);
    // Matching a list of one also proves that the step sent a single request.
    EXPECT_EQ(filters, (QList<QByteArray>{"/api/monitor/products/filters" + step.query}))
        << step.query.constData();
    EXPECT_EQ(list, (QList<QByteArray>{"/api/monitor/pricing/price-returns" + step.query}))
        << step.query.constData();
  }
}

TEST_F(PricingTest, ApprovalsAndTheSearchSendNoBodyButTheBulkOneSendsItsIdsInListOrder) {
  PricingModel& m = open();
  // The expected bulk body depends on this order, and items()[0] below is 101 because of it.
  ASSERT_EQ(shownIds(), (QList<qint64>{101, 102, 103, 104, 105, 106}));

  QCoro::waitFor(m.approve(m.items()[0]));
  QCoro::waitFor(m.searchNow());
  // Ticked out of list order, with an applied price among them: only awaiting ones go, in the
  // list's order.
  m.toggleSelected(105, true);
  m.toggleSelected(103, true);
  m.toggleSelected(102, true);
  QCoro::waitFor(m.approveSelected());

  const QList<Request> single = app.monitor.requests("POST", approvePath(101));
  const QList<Request> check = app.monitor.requests("POST", kCheckNow);
  ASSERT_EQ(single.size(), 1);
  ASSERT_EQ(check.size(), 1);
  for (const Request& bare : {single[0], check[0]}) {
    EXPECT_TRUE(bare.body.isEmpty()) << bare.target.constData();
    EXPECT_FALSE(bare.header("Content-Type").has_value()) << bare.target.constData();
  }
  EXPECT_EQ(single[0].target, "/api/monitor/pricing/price-returns/101/approve");

  const QList<Request> bulk = app.monitor.requests("POST", kBulk);
  ASSERT_EQ(bulk.size(), 1);
  EXPECT_EQ(bulk[0].target, "/api/monitor/pricing/price-returns/approve");
  // Ticked as 105, 103, 102 and sent as 102, 105: the applied 103 is left out.
  EXPECT_EQ(bulk[0].body, R"({"priceReturnIds":[102,105]})");
  EXPECT_EQ(bulk[0].header("Content-Type"), QByteArray("application/json"));
}
