#include <gtest/gtest.h>
#include <QCoroTask>
#include <QCoroTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/features/common/screen_model.h"
#include "tests/support/app/test_app.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Reply = FakeHttpService::Reply;

namespace {

// Nobody keeps the task this returns.
QCoro::Task<> waitThenMark(std::chrono::milliseconds wait, bool* finished) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(wait);
  co_await timer;
  *finished = true;
}

// A screen model with one flow shaped like every screen's: request, wait, check, then change
// state and tell the operator.
class ProbeModel final : public ScreenModel {
 public:
  explicit ProbeModel(AppContext& context) : m_context(context) {}

  QCoro::Task<> load(bool* resumed) {
    const auto alive = lifeGuard();
    const auto reply = co_await callService(m_context, Service::Monitor, monitor_api::kProducts);
    *resumed = true;
    if (!alive) co_return;
    m_loaded = reply.ok();
    m_context.ui.toast(ToastKind::Success, u"carregado"_s);
    emit changed();
  }

  bool loaded() const { return m_loaded; }

 private:
  AppContext& m_context;
  bool m_loaded = false;
};

}  // namespace

TEST(ScreenLifetime, ATaskNobodyAwaitsRunsToItsEnd) {
  bool finished = false;
  waitThenMark(50ms, &finished);
  EXPECT_FALSE(finished);
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
}

TEST(ScreenLifetime, AFlowOfAShownScreenCompletes) {
  TestApp app;
  app.monitor.route("GET", "/api/monitor/products", Reply::json(200, "[]"));
  ProbeModel model(app.context);
  bool resumed = false;
  model.load(&resumed);
  ASSERT_TRUE(QTest::qWaitFor([&] { return resumed; }, 5000));
  EXPECT_TRUE(model.loaded());
  ASSERT_EQ(app.ui.toasts.size(), 1);
}

// Leaving a screen does not abort its request; when the reply comes, the flow sees the screen
// is gone and stops without touching anything, also when the model no longer exists.
TEST(ScreenLifetime, AFlowWhoseScreenIsGoneStopsAfterItsNextWait) {
  for (const bool deleted : {false, true}) {
    TestApp app;
    app.monitor.route("GET", "/api/monitor/products", Reply::held(Reply::json(200, "[]")));
    auto* model = new ProbeModel(app.context);
    QPointer<ProbeModel> watch(model);
    int changes = 0;
    QObject::connect(model, &ScreenModel::changed, [&] { ++changes; });
    bool resumed = false;
    model->load(&resumed);
    ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/products"));

    model->markLeft();
    EXPECT_FALSE(model->alive());
    if (deleted) delete model;
    app.monitor.releaseHolds();
    ASSERT_TRUE(QTest::qWaitFor([&] { return resumed; }, 5000)) << deleted;

    EXPECT_TRUE(app.ui.toasts.isEmpty()) << deleted;
    EXPECT_EQ(changes, 0) << deleted;
    if (!deleted) {
      EXPECT_FALSE(model->loaded());
      delete model;
    }
    EXPECT_FALSE(watch);
  }
}
