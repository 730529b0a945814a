/*
 * Runs a table of operations, each pairing a POST path with a callable that starts the work and
 * one that reads the text the operator is left with. For each row the loop drops the next POST on
 * that path, waits for the coroutine to end, then compares the request count and the text. The
 * rows share one fixture and depend on their order: the third builds the central state, and the
 * fourth throws it away and builds it again.
 */
#include <gtest/gtest.h>
#include <QCoroTask>
#include <QTest>
#include <functional>
#include <memory>

#include "app/features/fiscal_documents/model/fiscal_documents_model.h"
#include "app/features/pricing/model/pricing_model.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/commands/long_commands.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/settings_form.h"
#include "tests/support/app/communication_failed_text.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

// One operation of each kind the operator starts, against a monitor that reads the request and
// closes the connection without a word (it died, or a proxy dropped it): the request reaches it
// once, and the operator reads the failure as the operation's own rules word a dropped
// connection. Sending it again is the operator's choice, not the network layer's.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;

class DroppedRequestRoads : public testing::Test {
 protected:
  // The central state as the window starts it, with a stored ERP login.
  IntegrationMonitorState& startState() {
    app.preferences.values.insert(u"trelmo_user"_s, u"operador"_s);
    // The password is stored as the token that the same fake protector issues, and both
    // preferences must be in place before the secrets are read from them below.
    app.preferences.values.insert(u"trelmo_password"_s, FakeSecretProtector::tokenFor(u"senha"_s));
    InitialSecrets secrets = QCoro::waitFor(readInitialSecrets(app.preferences, protector));
    state = std::make_unique<IntegrationMonitorState>(app.context, protector, std::move(secrets));
    state->initialise();
    // Waits for the validation to end, not to succeed, so the row whose validation is dropped gets
    // through here too. It is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !state->session().validatingTrelmo(); }, 10000));
    return *state;
  }

  TestApp app;
  FakeSecretProtector protector;
  // Built from the two members above, so it is declared last and therefore destroyed first.
  std::unique_ptr<IntegrationMonitorState> state;
};

TEST_F(DroppedRequestRoads, EachOperationReachesTheMonitorOnceAndShowsItsFailure) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  FiscalDocumentsModel documents(app.context, FiscalDocumentsDialogs());
  PricingModel pricing(app.context);
  QString finishedMessage, finishedTitle;

  struct Road {
    const char* name;
    QByteArray path;
    std::function<QCoro::Task<>()> run;
    std::function<QString()> shown;
    QString expected;
  };
  const Road roads[] = {
      {"a manifestation on the fiscal documents screen",
       "/api/monitor/fiscal-documents/branches/1/documents/k1/manifest",
       [&] {
         FiscalDocumentItem item;
         item.branchId = u"1"_s;
         item.accessKey = u"k1"_s;
         app.ui.answer(true);
         return documents.manifestDocument(item, u"210210"_s);
       },
       [&] { return app.ui.toasts.isEmpty() ? QString() : app.ui.toasts.last().message; },
       kMonitorUnreachable + u"Connection closed"_s},
      {"a price approval", "/api/monitor/pricing/price-returns/14/approve",
       [&] {
         PricingPriceReturn price;
         price.id = 14;
         return pricing.approve(price);
       },
       [&] { return app.ui.toasts.isEmpty() ? QString() : app.ui.toasts.last().message; },
       u"Nao foi possivel aprovar o preco: Connection closed"_s},
      {"the product register send", "/api/monitor/sped/0200/send-now",
       [&] {
         // The drop is already routed by now, but for the send's path alone, so the login still
         // validates, as the next check confirms.
         startState();
         EXPECT_TRUE(state->session().trelmoValidated());
         QObject::connect(&state->activity(), &StatePart::changed, [&] {
           if (state->activity().activityRunning()) return;
           finishedTitle = state->activity().activityTitle();
           finishedMessage = state->activity().activityMessage();
         });
         return state->commands().send0200Now();
       },
       [&]() -> QString { return finishedTitle + u" / "_s + finishedMessage; },
       u"Envio falhou / "_s + kCommunicationFailed},
      {"the ERP validation at start", "/api/monitor/bootstrap/validate",
       [&]() -> QCoro::Task<> {
         // Without the reset, the assignment in startState() would build the new state while the
         // old one was still alive.
         state.reset();
         startState();
         co_return;
       },
       [&] { return state->session().trelmoMessage(); },
       kMonitorUnreachable + u"Connection closed"_s},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    // Compared as a difference, since an earlier row may have posted to the same path.
    const qsizetype before = app.monitor.requests("POST", road.path).size();
    app.monitor.routeOnce("POST", road.path, Reply::drop());
    QCoro::waitFor(road.run());
    EXPECT_EQ(app.monitor.requests("POST", road.path).size(), before + 1);
    EXPECT_EQ(road.shown().toStdString(), road.expected.toStdString());
  }
}
