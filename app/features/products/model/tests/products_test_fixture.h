#pragma once

#include <QTest>
#include <memory>

#include "app/features/products/model/products_model.h"
#include "app/state/tests/state_fixture.h"

// The products screen's model over the fake backend, as the routing builds it: the central
// state's live branch directory and its real refresh.
class ProductsTest : public StateTest {
 protected:
  using Request = FakeHttpService::Request;

  static constexpr char kPage[] = "/api/monitor/products";
  static constexpr char kFilters[] = "/api/monitor/products/filters";
  static constexpr char kPreferences[] = "/api/monitor/products/preferences";

  // The 120-product scenario, logged in, with the state settled on its two branches.
  void startWithProducts() {
    app.monitor.loadScenario(QStringLiteral("products_120"));
    storeLogin(QStringLiteral("operador"), QStringLiteral("senha"));
    startSettled();
  }

  // The screen entered: its model built and started; waits for its first page.
  ProductsModel& open() {
    model = std::make_unique<ProductsModel>(app.context, state->branchDirectory(),
                                            [s = state.get()] { return s->refreshMonitorData(); });
    model->start();
    settle();
    return *model;
  }

  // Waits until no page request runs or waits for a pause in typing.
  void settle() {
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return !model->loadingProducts() && !model->searchPending(); }, 10000));
  }

  QList<Request> sent(const QByteArray& method, const char* path) const {
    return app.monitor.requests(method, path);
  }

  QList<QByteArray> pageTargets() const {
    QList<QByteArray> targets;
    for (const Request& request : sent("GET", kPage)) targets << request.target;
    return targets;
  }

  // Whether a page request with exactly this target arrives (concurrent requests may arrive in
  // any order, so the last one recorded is not necessarily the last one sent).
  bool pageRequested(const QByteArray& target) const {
    return bool(app.monitor.waitForRequest([&](const Request& r) { return r.target == target; }));
  }

  static ProductIntegration productOf(const QString& branchId, const QString& code) {
    ProductIntegration product;
    product.branchId = branchId;
    product.code = code;
    return product;
  }

  // Every mercadological level chosen, from the widest.
  void chooseLevels(const QString& group, const QString& subgroup, const QString& department,
                    const QString& section) {
    model->setMercadologicalFilter(QStringLiteral("group"), group);
    model->setMercadologicalFilter(QStringLiteral("subgroup"), subgroup);
    model->setMercadologicalFilter(QStringLiteral("department"), department);
    model->setMercadologicalFilter(QStringLiteral("section"), section);
  }

  // Replies to GET products from now on.
  void pageReply(FakeHttpService::Reply reply) {
    app.monitor.route("GET", kPage, std::move(reply));
  }

  QStringList shownCodes() const {
    QStringList codes;
    for (const ProductIntegration& product : model->products()) codes << product.code;
    return codes;
  }

  QStringList toastTexts() const {
    QStringList texts;
    for (const FakeUi::Toast& toast : app.ui.toasts) texts << toast.message;
    return texts;
  }

  std::unique_ptr<ProductsModel> model;
};
