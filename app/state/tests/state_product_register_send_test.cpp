/*
 * Follows one command, send0200Now, from the form's edits through the PUT of the settings to the
 * POST of the same document and the activity text built from its reply. Most tests use a fixture
 * that has already logged in with a validated ERP and three branches; the warning test uses the
 * plain one, where the ERP is not validated. Held replies let a test look at the state, press
 * again or close the window while the send is still under way.
 */
#include <QSignalSpy>

#include "app/state/tests/state_fixture.h"
#include "tests/support/app/communication_failed_text.h"

// The product register send end to end against the fake backend: settings saved first, the
// routine's request, the activity finished once with the reply's summary, the busy flag.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Reply = FakeHttpService::Reply;
using Json = nlohmann::ordered_json;

namespace {

constexpr auto kSendPath = "/api/monitor/sped/0200/send-now";
constexpr auto kSettingsPath = "/api/monitor/settings";
// Gives the first match at or after the given position, or -1 when there is none, so callers have
// to check the result before they index the log with it.
qsizetype indexOf(const QList<FakeHttpService::Request>& log, const QByteArray& method,
                  const QByteArray& path, qsizetype from = 0) {
  for (qsizetype i = from; i < log.size(); ++i)
    if (log[i].method == method && log[i].path() == path) return i;
  return -1;
}

}  // namespace

// Starts each test from a validated session with the start-up traffic finished, so that a later
// change in the state comes from the test's own steps. The scenario, the login and the durations
// have to be set before startSettled, which starts the state with them.
class StateSend0200Test : public StateTest {
 protected:
  void SetUp() override {
    // An idle sync may rewrite a finished activity's texts; none runs before they are read.
    app.durations.set(Dur::ActivitySyncPeriod, std::chrono::hours(1));
    app.monitor.loadScenario(u"validated_three_branches"_s);
    storeLogin(u"operador"_s, u"senha"_s);
    startSettled();
    ASSERT_TRUE(state->session().trelmoValidated());
    // The pending rules follow the validation; let them arrive first.
    ASSERT_TRUE(app.monitor.waitForRequest("GET", "/api/monitor/fiscal-rules/pending-cfop"));
    // The request seen above only shows that the rules were asked for. The loading flag drops once
    // the state is done with them, and this wait gives that up to 10 seconds.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !state->cfopRules().loadingCfopPendingRules(); }, 10000));
  }

  qsizetype sends() const { return app.monitor.requests("POST", kSendPath).size(); }
};

TEST_F(StateTest, SendingProductsWithoutAValidatedErpOnlyWarns) {
  IntegrationMonitorState& s = startSettled();
  ASSERT_FALSE(s.session().trelmoValidated());
  // The start-up makes requests of its own; only those after this mark are searched for a save.
  const qsizetype before = app.monitor.requests().size();
  QCoro::waitFor(s.commands().send0200Now());
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Warning);
  EXPECT_EQ(app.ui.toasts[0].message, u"Conferir o Trelmo antes de enviar produtos."_s);
  EXPECT_FALSE(s.commands().sending0200());
  EXPECT_FALSE(s.activity().activityRunning());
  for (const auto& request : app.monitor.requests().mid(before))
    EXPECT_NE(request.method, "PUT") << request.target.toStdString();
  EXPECT_TRUE(app.monitor.requests("POST", kSendPath).isEmpty());
}

TEST_F(StateSend0200Test, SavesTheEditedSettingsThenSendsThemAndSummarises) {
  IntegrationMonitorState& s = *state;
  // The held reply keeps the send running, so the busy flag and the activity's first texts can be
  // read.
  app.monitor.route(
      "POST", kSendPath,
      Reply::held(FakeHttpService::json(
          200, {{"productsSent", 120}, {"productsSkipped", 3}, {"branchesProcessed", 2}})));
  s.settingsForm().branchText(BranchField::Name, u"1"_s).edit(u"Matriz editada"_s, 3);

  auto first = s.commands().send0200Now();
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kSendPath));
  EXPECT_TRUE(s.commands().sending0200());
  EXPECT_TRUE(s.activity().activityRunning());
  EXPECT_EQ(s.activity().activityTitle(), u"Enviando produtos"_s);
  EXPECT_EQ(s.activity().activityMessage(), u"Preparando dados e enviando para a Brivex."_s);
  EXPECT_FALSE(s.activity().activityProgressKey());

  // The edits went to the backend first; the send carries the same document.
  const auto log = app.monitor.requests();
  const qsizetype put = indexOf(log, "PUT", kSettingsPath);
  const qsizetype post = indexOf(log, "POST", kSendPath);
  ASSERT_GE(put, 0);
  ASSERT_GT(post, put);
  EXPECT_EQ(log[post].header("Content-Type"), QByteArray("application/json"));
  // Parsed documents are compared, so the spacing of the two bodies does not matter.
  EXPECT_EQ(log[post].json(), log[put].json());
  EXPECT_EQ(log[post].json()["branches"][0]["branchName"], "Matriz editada");

  // A second press while the send runs starts nothing, and leaves the first one busy.
  QCoro::waitFor(s.commands().send0200Now());
  EXPECT_EQ(sends(), 1);
  EXPECT_TRUE(s.commands().sending0200());

  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(first));
  EXPECT_FALSE(s.commands().sending0200());
  EXPECT_FALSE(s.activity().activityRunning());
  EXPECT_EQ(s.activity().activityTitle(), u"Produtos enviados"_s);
  EXPECT_EQ(s.activity().activityMessage(),
            u"120 produtos enviados em 2 filial(is). 3 ignorado(s)."_s);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(StateSend0200Test, BranchesOfTheSaveAnswerReachTheStateAndTheSend) {
  IntegrationMonitorState& s = *state;
  // The scenario's own three branches plus a fourth, so the save's answer differs from what the
  // state loaded at the start.
  Json branches = FakeHttpService::readScenario(u"validated_three_branches"_s)["branches"];
  branches.push_back(
      {{"id", "4"}, {"name", "Filial Nova"}, {"tokenAlias", "chave-nova"}, {"enabled", true}});
  app.monitor.setBranches(branches);
  s.settingsForm().branchText(BranchField::Token, u"2"_s).edit(u"chave-digitada"_s, 14);
  app.monitor.route("POST", kSendPath, FakeHttpService::json(200, {{"productsSent", 1}}));

  // The save's answer has to be taken in before the POST is built. The fourth branch, unknown to
  // the form at the press, must appear both in the directory and in the body sent.
  QCoro::waitFor(s.commands().send0200Now());
  ASSERT_EQ(s.branchDirectory().branches().size(), 4);
  EXPECT_EQ(s.branchDirectory().branches()[3].name, u"Filial Nova"_s);
  // Index 1 is branch 2: the key typed in the form wins over the one in the backend's list.
  EXPECT_EQ(s.branchDirectory().branches()[1].tokenAlias, u"chave-digitada"_s);
  EXPECT_TRUE(s.settingsForm().branchTexts(BranchField::Name).contains(u"4"_s));
  const Json sent = app.monitor.requests("POST", kSendPath).last().json();
  ASSERT_EQ(sent["branches"].size(), 4u);
  EXPECT_EQ(sent["branches"][1]["tokenAlias"], "chave-digitada");
  EXPECT_EQ(sent["branches"][3]["branchId"], "4");
}

TEST_F(StateSend0200Test, ClosingTheWindowDuringTheSendChangesNothingAfterwards) {
  IntegrationMonitorState& s = *state;
  app.monitor.route("POST", kSendPath,
                    Reply::held(FakeHttpService::json(200, {{"productsSent", 9}})));
  auto send = s.commands().send0200Now();
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kSendPath));
  s.dispose();
  // Watching starts after dispose, so the signals of the send's start are not counted.
  QSignalSpy changes(&s.commands(), &StatePart::changed);
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(send));
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(s.activity().activityTitle(), u"Enviando produtos"_s);
  // The flag stays up: once disposed, the command skips its closing steps too, and does not merely
  // keep quiet about them.
  EXPECT_TRUE(s.commands().sending0200());
}

// Of three calls one gets through: the first without its outer blanks, the second dropped because
// nothing is left after trimming, the third dropped because the state is disposed.
TEST_F(StateSend0200Test, TheInlineMessageShowsTrimmedTextOnly) {
  IntegrationMonitorState& s = *state;
  s.showInlineMessage(u"  Certificado enviado.  "_s);
  s.showInlineMessage(u" \n "_s);
  s.dispose();
  s.showInlineMessage(u"Depois de fechar"_s);
  EXPECT_EQ(app.ui.inlineMessages, QStringList{u"Certificado enviado."_s});
}
