#pragma once

#include <gtest/gtest.h>
#include <QCoroTask>
#include <QTest>
#include <memory>

#include "app/features/pricing/model/pricing_model.h"
#include "tests/support/app/test_app.h"

// The pricing screen's model over the fake backend, as the routing builds it: nothing from the
// central state, only the context. The durations are the tests' (a 20 ms tick, a 1.2 s minute)
// and the clock is the manual one, so the countdown moves only when a test moves the clock.
class PricingTest : public testing::Test {
 protected:
  using Json = nlohmann::ordered_json;
  using Reply = FakeHttpService::Reply;
  using Request = FakeHttpService::Request;

  static constexpr char kSettings[] = "/api/monitor/settings/current";
  static constexpr char kFilters[] = "/api/monitor/products/filters";
  static constexpr char kList[] = "/api/monitor/pricing/price-returns";
  static constexpr char kBulk[] = "/api/monitor/pricing/price-returns/approve";
  static constexpr char kCheckNow[] = "/api/monitor/pricing/price-returns/check-now";

  static QByteArray approvePath(qint64 id) {
    return QByteArray(kList) + '/' + QByteArray::number(id) + "/approve";
  }

  // The screen entered: its model built and started, without waiting for anything.
  PricingModel& enter() {
    model = std::make_unique<PricingModel>(app.context);
    model->start();
    return *model;
  }

  // Entered on the scenario with prices in every status and two groups, its load sequence over.
  PricingModel& open(const QString& scenario = QStringLiteral("pricing_three_statuses")) {
    app.monitor.loadScenario(scenario);
    enter();
    EXPECT_TRUE(QTest::qWaitFor([this] { return model->nextCheckAt().has_value(); }, 10000));
    return *model;
  }

  // Waits until no list load runs.
  void settle() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !model->loading(); }, 10000));
  }

  QList<qint64> shownIds() const {
    QList<qint64> ids;
    for (const PricingPriceReturn& price : model->items()) ids << price.id;
    return ids;
  }

  QList<QByteArray> targets(const QByteArray& method, const char* path) const {
    QList<QByteArray> all;
    for (const Request& request : app.monitor.requests(method, path)) all << request.target;
    return all;
  }

  QStringList toastTexts() const {
    QStringList texts;
    for (const FakeUi::Toast& toast : app.ui.toasts) texts << toast.message;
    return texts;
  }

  TestApp app;
  std::unique_ptr<PricingModel> model;
};
