/*
 * Runs the state's branch work from request to screen: a test arranges the fake backend's reply,
 * awaits the operation's coroutine and then reads the directory, form, session, view and toasts.
 * The branch refresh posts the edited settings and merges the reply into the local list, while the
 * monitor refresh validates the login first and then reads rules, diagnostics and lock. The loads
 * of rules and diagnostics replace their list when the reply is a list and otherwise keep it.
 * Since the start-up has already made requests, several tests compare counts or log positions
 * taken before the action.
 */
#include <QSignalSpy>
#include <QTcpServer>

#include "app/api/failure_texts/failure_text.h"
#include "app/helpers/json_read.h"
#include "app/state/tests/state_fixture.h"

// The settings screen's branch operations, the pending CFOP rules, the branch diagnostics and
// the monitor-data refresh the screens await.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;

namespace {

constexpr char kRefresh[] = "/api/monitor/branches/refresh";
constexpr char kValidate[] = "/api/monitor/bootstrap/validate";
constexpr char kPendingCfop[] = "/api/monitor/fiscal-rules/pending-cfop";
constexpr char kDiagnostics[] = "/api/monitor/diagnostics/branches";
constexpr char kLock[] = "/api/monitor/diagnostics/brivex-lock";

// The address of a port that was free a moment ago: nothing answers there.
QString deadMonitorUrl() {
  // The port is read while the probe still listens; leaving the function closes the probe, and
  // connections to that port are then refused. An empty result means that no port could be had.
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost)) return {};
  return u"http://127.0.0.1:"_s + QString::number(probe.serverPort());
}

// The reply holds two flags and a message but no branch list, so it also serves as a successful
// answer without branches. Success needs both flags: a connected ERP with an unready database is a
// failure.
Reply readiness(bool connected, bool ready, const char* message) {
  return FakeHttpService::json(200, nlohmann::ordered_json{{"trelmoConnected", connected},
                                                           {"supportDatabaseReady", ready},
                                                           {"message", message}});
}

}  // namespace

// Three validated branches, the start-up over (its pending rules included), nothing toasted.
class StateBranchesTest : public StateTest {
 protected:
  // Scenario and login come first because the start-up uses them. The request for the pending
  // rules is awaited before the loading flag is checked, as a false flag alone could also mean
  // that loading had not begun.
  void SetUp() override {
    app.monitor.loadScenario(u"validated_three_branches"_s);
    storeLogin(u"operador"_s, u"senha"_s);
    startSettled();
    ASSERT_TRUE(app.monitor.waitForRequest("GET", kPendingCfop));
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !state->cfopRules().loadingCfopPendingRules(); }, 5000));
    ASSERT_EQ(state->branchDirectory().branches().size(), 3);
    ASSERT_EQ(state->navigation().currentView(), MonitorView::Products);
    app.ui.toasts.clear();
  }

  void refreshBranches() { QCoro::waitFor(state->refreshBranchesFromTrelmo()); }

  // Waits until a request for `path` beyond the `before` already logged has arrived.
  bool waitForAnother(const QByteArray& method, const QByteArray& path, qsizetype before) {
    // `before` has to be read ahead of the action, otherwise a request that arrives early is
    // counted as old and the wait runs out.
    return QTest::qWaitFor([&] { return app.monitor.requests(method, path).size() > before; },
                           10000);
  }

  // The paths of the requests that arrived after the first `from` ones, in order.
  QList<QByteArray> pathsSince(qsizetype from) const {
    QList<QByteArray> paths;
    for (const auto& request : app.monitor.requests().mid(from)) paths << request.path();
    return paths;
  }
};

TEST_F(StateBranchesTest, ARefreshTakesTheErpDataAndKeepsKeysSwitchesAndOrigins) {
  IntegrationMonitorState& s = *state;
  // Three local edits that the ERP's reply contradicts: the key of branch 2, the monitoring of
  // branch 3 and the origin of branch 1. They must survive while the reply's name for branch 1 is
  // taken over.
  s.settingsForm().branchText(BranchField::Token, u"2"_s).edit(u"chave-nova"_s, 10);
  s.branchDirectory().setMonitoring(u"3"_s, true);
  s.branchDirectory().setDefaultEntryOrigin(u"1"_s, u"bo"_s);
  app.monitor.setBranches(Json::parse(R"([
      {"id": "1", "name": "Matriz ERP", "cnpj": "12345678000195", "tokenAlias": "",
       "enabled": true, "defaultEntryOrigin": "ES"},
      {"id": "2", "name": "Filial Norte", "tokenAlias": "chave-velha", "enabled": true},
      {"id": "3", "name": "Filial Litoral", "tokenAlias": "", "enabled": false}])"));
  // Taken before the refresh, while the names are still the old ones, because the posted document
  // must carry the settings as they stood at the call.
  const auto expected = settingsNow();
  ASSERT_TRUE(expected.ok());
  // Emptied so that a login found here at the end was stored by the refresh and not by the
  // start-up.
  app.preferences.values.clear();
  // The progress message is gone once the refresh has ended, so it is caught from the change
  // signals together with the flag.
  QList<std::pair<bool, QString>> shown;
  QObject::connect(&s, &IntegrationMonitorState::changed, [&] {
    shown << std::pair(s.branchDirectory().refreshingBranches(), s.session().trelmoMessage());
  });

  refreshBranches();
  const auto posts = app.monitor.requests("POST", kRefresh);
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].body, json_read::encode(*expected));
  EXPECT_EQ(posts[0].header("Content-Type"), QByteArray("application/json"));
  EXPECT_TRUE(shown.contains(std::pair(true, u"Atualizando os dados das filiais..."_s)));

  EXPECT_TRUE(s.session().trelmoValidated());
  EXPECT_FALSE(s.branchDirectory().refreshingBranches());
  EXPECT_EQ(s.session().trelmoMessage(), u"3 filiais atualizadas com os dados do Trelmo."_s);
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Success);
  EXPECT_EQ(app.ui.toasts[0].message, u"Dados das filiais atualizados."_s);
  ASSERT_EQ(s.branchDirectory().branches().size(), 3);
  EXPECT_EQ(s.branchDirectory().branches()[0].name, u"Matriz ERP"_s);
  EXPECT_EQ(s.settingsForm().branchTexts(BranchField::Name).value(u"1"_s)->text(), u"Matriz ERP"_s);
  // The reply's key for branch 1 is empty and that for branch 2 is `chave-velha`; both lose to the
  // local ones. The typed `bo` is kept in capitals against the reply's `ES`, and branch 3 stays on
  // although the reply has it off.
  EXPECT_EQ(s.branchDirectory().branches()[0].tokenAlias, u"chave-centro"_s);
  EXPECT_EQ(s.branchDirectory().branches()[0].defaultEntryOrigin, u"BO"_s);
  EXPECT_EQ(s.branchDirectory().branches()[1].tokenAlias, u"chave-nova"_s);
  EXPECT_TRUE(s.branchDirectory().branches()[2].enabled);
  EXPECT_EQ(app.preferences.values.value(u"trelmo_user"_s), u"operador"_s);
  EXPECT_EQ(app.preferences.values.value(u"trelmo_password"_s),
            FakeSecretProtector::tokenFor(u"senha"_s));
}

TEST_F(StateBranchesTest, ARefreshWithoutBranchesKeepsTheEditedListAndStillPersists) {
  IntegrationMonitorState& s = *state;
  // Copied before the name is edited: typing changes the form's text and not the directory, so the
  // list must equal this copy while the field keeps the typed name.
  const QList<BranchConfig> before = s.branchDirectory().branches();
  s.settingsForm().branchText(BranchField::Name, u"1"_s).edit(u"Nome editado"_s, 4);
  app.preferences.values.clear();
  app.monitor.routeOnce("POST", kRefresh, readiness(true, true, "ok"));

  refreshBranches();
  EXPECT_EQ(s.branchDirectory().branches(), before);
  EXPECT_EQ(s.settingsForm().branchTexts(BranchField::Name).value(u"1"_s)->text(),
            u"Nome editado"_s);
  EXPECT_EQ(s.session().trelmoMessage(), u"3 filiais atualizadas com os dados do Trelmo."_s);
  EXPECT_TRUE(s.session().trelmoValidated());
  EXPECT_TRUE(app.preferences.values.contains(u"trelmo_password"_s));
  ASSERT_EQ(app.ui.toasts.size(), 1);
}

TEST_F(StateBranchesTest, ARefreshThatFailsShowsWhyAndOpensTheSettings) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<bool(const QString&)> expectedMessage;
  };
  const auto is = [](QString text) {
    return [text](const QString& message) { return message == text; };
  };
  const auto startsWith = [](QString text) {
    return [text](const QString& message) { return message.startsWith(text); };
  };
  // The cases stop the refresh at different stages: before a request is sent, on a reply that
  // reports an unready database, on a reply held beyond a shortened time-out, and on a connection
  // that is refused.
  const Case cases[] = {
      {"no login stored", [this] { state->settingsForm().trelmoPasswordText().setText({}); },
       is(u"Informe usuario e senha do Trelmo."_s)},
      {"support database not ready",
       [this] {
         app.monitor.routeOnce("POST", kRefresh,
                               readiness(true, false, "Banco de apoio indisponivel."));
       },
       is(u"Banco de apoio indisponivel."_s)},
      {"time-out",
       [this] {
         app.durations.set(Dur::TimeoutBranchesRefresh, std::chrono::milliseconds(150));
         app.monitor.routeOnce("POST", kRefresh, Reply::held(readiness(true, true, "ok")));
       },
       startsWith(u"Nao foi possivel conectar ao Trelmo dentro do tempo esperado."_s)},
      {"backend down", [this] { app.context.urls.monitor = deadMonitorUrl(); },
       startsWith(u"Nao foi possivel falar com o monitor local."_s)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the case before left behind, such as the emptied password or the shortened
    // time-out. Starting on the products makes the move to the settings visible.
    state->navigation().selectView(MonitorView::Products);
    state->settingsForm().trelmoPasswordText().setText(u"senha"_s);
    protector.keyringAvailable = true;
    app.durations = Durations::forTests();
    app.ui.toasts.clear();
    c.arrange();
    const qsizetype posted = app.monitor.requests("POST", kRefresh).size();

    refreshBranches();
    // Frees a reply still held after the time-out and restores the address, so the next case
    // reaches the fake again.
    app.monitor.releaseHolds();
    app.context.urls.monitor = app.monitor.baseUrl();

    EXPECT_TRUE(c.expectedMessage(state->session().trelmoMessage()))
        << state->session().trelmoMessage().toStdString();
    EXPECT_FALSE(state->session().trelmoValidated());
    EXPECT_FALSE(state->branchDirectory().refreshingBranches());
    EXPECT_EQ(state->navigation().currentView(), MonitorView::Settings);
    EXPECT_TRUE(app.ui.toasts.isEmpty());
    // Of the four cases this holds for the emptied password, where the refresh must end without
    // posting.
    if (!state->session().hasLocalTrelmoConfig()) {
      EXPECT_EQ(app.monitor.requests("POST", kRefresh).size(), posted);
    }
  }
}

// Where the password cannot be protected here, the refresh and the save say what the backend
// answered, and one warning that the login stays only until the monitor closes.
TEST_F(StateBranchesTest, WithoutAKeyringTheRefreshAndTheSaveGiveTheBackendsAnswerAndOneWarning) {
  const QString warning =
      u"Nao foi possivel guardar o login do Trelmo neste computador: informe-o de novo ao abrir o monitor."_s;
  // The refresh leaves the user on the settings, while a successful save moves on to the products.
  // The warning is the same for both.
  const struct {
    const char* name;
    std::function<QCoro::Task<>()> run;
    QString message;
    QString success;
    MonitorView view;
  } cases[] = {
      {"Atualizar filiais", [this] { return state->refreshBranchesFromTrelmo(); },
       u"3 filiais atualizadas com os dados do Trelmo."_s, u"Dados das filiais atualizados."_s,
       MonitorView::Settings},
      {"save", [this] { return state->saveSettings(); },
       u"Trelmo conferido. Banco de apoio do monitor pronto."_s,
       u"Configuracoes salvas. Banco de apoio pronto."_s, MonitorView::Products},
  };
  protector.keyringAvailable = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state->navigation().selectView(MonitorView::Settings);
    // Validation is switched off here, and toasts and stored values are emptied below, so what the
    // checks find comes from this run and not from the one before.
    state->session().apply({.validated = false});
    app.ui.toasts.clear();
    app.preferences.values.clear();

    QCoro::waitFor(c.run());
    EXPECT_TRUE(state->session().trelmoValidated());
    EXPECT_EQ(state->session().trelmoMessage(), c.message);
    EXPECT_EQ(state->navigation().currentView(), c.view);
    // Success comes first and the warning second, once each: a login that cannot be stored does
    // not turn the operation into a failure.
    ASSERT_EQ(app.ui.toasts.size(), 2);
    EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Success);
    EXPECT_EQ(app.ui.toasts[0].message, c.success);
    EXPECT_EQ(app.ui.toasts[1].kind, ToastKind::Warning);
    EXPECT_EQ(app.ui.toasts[1].message, warning);
    EXPECT_EQ(app.preferences.values.value(u"trelmo_user"_s), u"operador"_s);
    EXPECT_FALSE(app.preferences.values.contains(u"trelmo_password"_s));
  }
}

TEST_F(StateBranchesTest, BranchSwitchesChangeTheLocalListOnly) {
  IntegrationMonitorState& s = *state;
  QList<StateGroups> seen;
  QObject::connect(&s, &IntegrationMonitorState::changed,
                   [&seen](StateGroups groups) { seen << groups; });
  // Typed origins are trimmed and put in capitals, and an unknown or empty one falls back to `ED`.
  // The order makes each case from the second on a real change: EI, ED, TR, ED.
  const struct {
    const char* typed;
    const char* stored;
  } origins[] = {{" ei ", "EI"}, {"XX", "ED"}, {"tr", "TR"}, {"", "ED"}};
  for (const auto& o : origins) {
    SCOPED_TRACE(o.typed);
    seen.clear();
    QList<BranchConfig> expected = s.branchDirectory().branches();
    expected[1].defaultEntryOrigin = QString::fromLatin1(o.stored);
    s.branchDirectory().setDefaultEntryOrigin(u"2"_s, QString::fromLatin1(o.typed));
    EXPECT_EQ(s.branchDirectory().branches(), expected);
    EXPECT_EQ(seen, QList<StateGroups>{StateGroup::Branches});
  }

  QList<BranchConfig> expected = s.branchDirectory().branches();
  expected[0].enabled = false;
  s.branchDirectory().setMonitoring(u"1"_s, false);
  EXPECT_EQ(s.branchDirectory().branches(), expected);
  // The default of true makes a missing entry fail here. For the unknown id below the default is
  // false, so a true value proves that the entry exists.
  EXPECT_FALSE(s.settingsForm().branchEnabled().value(u"1"_s, true));

  // An id that is not in the list: only the switch map learns it.
  s.branchDirectory().setMonitoring(u"99"_s, true);
  EXPECT_EQ(s.branchDirectory().branches(), expected);
  EXPECT_TRUE(s.settingsForm().branchEnabled().value(u"99"_s));

  EXPECT_TRUE(app.monitor.requests("PUT", "/api/monitor/settings").isEmpty());
  EXPECT_TRUE(app.monitor.requests("POST", kRefresh).isEmpty());
}

TEST_F(StateBranchesTest, PendingCfopRulesReplaceTheListOnlyWhenTheyAreAList) {
  IntegrationMonitorState& s = *state;
  // The reply is held so that the loading flag can be seen while it is on. One of its three
  // elements is an object; the number and the text are dropped without spoiling the rest.
  app.monitor.routeOnce(
      "GET", kPendingCfop,
      Reply::held(FakeHttpService::json(200, Json::parse(R"([{"branchId": "b1"}, 5, "x"])"))));
  const qsizetype loaded = app.monitor.requests("GET", kPendingCfop).size();
  // The coroutine runs up to its first wait within the call itself, which is why the flag is
  // already on in the next line.
  auto task = s.cfopRules().load();
  EXPECT_TRUE(s.cfopRules().loadingCfopPendingRules());
  ASSERT_TRUE(waitForAnother("GET", kPendingCfop, loaded));
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(task));
  ASSERT_EQ(s.cfopRules().cfopPendingRules().size(), 1);
  EXPECT_EQ(s.cfopRules().cfopPendingRules()[0].branchId, u"b1"_s);
  EXPECT_FALSE(s.cfopRules().loadingCfopPendingRules());

  // An empty list with status 500 must not clear the rules: the status counts even though the body
  // is a list. The object and the plain text come with status 200 and are turned down for their
  // form.
  const struct {
    const char* name;
    Reply reply;
  } kept[] = {
      {"status 500", FakeHttpService::json(500, Json::array())},
      {"an object", FakeHttpService::json(200, Json::object())},
      {"not JSON", FakeHttpService::text(200, "fora do ar")},
  };
  for (const auto& c : kept) {
    SCOPED_TRACE(c.name);
    app.monitor.routeOnce("GET", kPendingCfop, c.reply);
    QCoro::waitFor(s.cfopRules().load());
    EXPECT_EQ(s.cfopRules().cfopPendingRules().size(), 1);
    EXPECT_FALSE(s.cfopRules().loadingCfopPendingRules());
  }
  // Comes last because the address is not set back. With nobody answering, the list stays and the
  // loading flag still goes off.
  app.context.urls.monitor = deadMonitorUrl();
  QCoro::waitFor(s.cfopRules().load());
  EXPECT_EQ(s.cfopRules().cfopPendingRules().size(), 1);
  EXPECT_FALSE(s.cfopRules().loadingCfopPendingRules());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(StateBranchesTest, DiagnosticsAreReplacedWholeOrKept) {
  IntegrationMonitorState& s = *state;
  // Two elements that are no objects lead the array, followed by fifteen valid ones. Fifteen
  // results with id 1 first and id 15 last show that the strays are skipped and the backend's
  // order is kept; sorted as text, the last id would be 9.
  Json fifteen = Json::array({5, "x"});
  for (int i = 1; i <= 15; ++i)
    fifteen.push_back({{"branchId", std::to_string(i)}, {"status", "healthy"}});
  QSignalSpy diagnostics(&s.branchDirectory(), &BranchDirectory::diagnosticsChanged);
  app.monitor.routeOnce("GET", kDiagnostics, FakeHttpService::json(200, fifteen));
  QCoro::waitFor(s.branchDirectory().loadBranchDiagnostics());
  ASSERT_EQ(s.branchDirectory().branchDiagnostics().size(), 15);
  EXPECT_EQ(s.branchDirectory().branchDiagnostics()[0].branchId, u"1"_s);
  EXPECT_EQ(s.branchDirectory().branchDiagnostics()[14].branchId, u"15"_s);
  EXPECT_FALSE(diagnostics.isEmpty());

  const struct {
    const char* name;
    Reply reply;
  } kept[] = {
      {"an object", FakeHttpService::json(200, Json{{"branchId", "1"}})},
      {"status 500", FakeHttpService::json(500, Json::array())},
      {"not JSON", FakeHttpService::text(200, "<html>erro</html>", "text/html")},
  };
  for (const auto& c : kept) {
    SCOPED_TRACE(c.name);
    app.monitor.routeOnce("GET", kDiagnostics, c.reply);
    QCoro::waitFor(s.branchDirectory().loadBranchDiagnostics());
    EXPECT_EQ(s.branchDirectory().branchDiagnostics().size(), 15);
  }
  // A slow backend: the time-out keeps the list too.
  app.durations.set(Dur::TimeoutBranchDiagnostics, std::chrono::milliseconds(150));
  // The held reply is an empty list, which would clear the fifteen entries if it were taken; the
  // time-out comes first and they stay.
  app.monitor.routeOnce("GET", kDiagnostics,
                        Reply::held(FakeHttpService::json(200, Json::array())));
  QCoro::waitFor(s.branchDirectory().loadBranchDiagnostics());
  app.monitor.releaseHolds();
  EXPECT_EQ(s.branchDirectory().branchDiagnostics().size(), 15);
  app.durations = Durations::forTests();

  // An empty list is a list: it replaces.
  QCoro::waitFor(s.branchDirectory().loadBranchDiagnostics());
  EXPECT_TRUE(s.branchDirectory().branchDiagnostics().isEmpty());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(StateBranchesTest, TheMonitorRefreshRevalidatesThenReloadsInOrder) {
  IntegrationMonitorState& s = *state;
  // Compared with the start-up, branches 2 and 3 are gone and 4 is new, so the directory shows
  // that the refresh replaced the list.
  app.monitor.setBranches(Json::parse(R"([
      {"id": "1", "name": "Matriz Centro", "tokenAlias": "chave-centro", "enabled": true},
      {"id": "4", "name": "Filial Nova", "tokenAlias": "chave-nova", "enabled": true}])"));
  app.monitor.route("GET", kDiagnostics, FakeHttpService::json(200, Json::parse(R"([
      {"branchId": "1", "status": "healthy"}, {"branchId": "4", "status": "attention"}])")));
  app.monitor.route(
      "GET", kLock,
      FakeHttpService::json(200, Json{{"isActive", true}, {"ownerName", "CAIXA-01"}}));
  // The log's length marks where this refresh begins and leaves out the start-up's requests to the
  // same paths.
  const qsizetype mark = app.monitor.requests().size();

  const Result<void> outcome = QCoro::waitFor(s.refreshMonitorData());
  EXPECT_TRUE(outcome.ok()) << failureText(outcome.failure()).toStdString();
  EXPECT_TRUE(s.session().trelmoValidated());
  EXPECT_EQ(s.session().trelmoMessage(), u"Trelmo conectado."_s);
  ASSERT_EQ(s.branchDirectory().branches().size(), 2);
  EXPECT_EQ(s.branchDirectory().branches()[1].name, u"Filial Nova"_s);
  ASSERT_EQ(s.branchDirectory().branchDiagnostics().size(), 2);
  EXPECT_EQ(s.branchDirectory().branchDiagnostics()[1].status, HealthState::Attention);
  EXPECT_TRUE(s.activity().lockStatus().isActive);
  EXPECT_EQ(s.activity().lockStatus().ownerName, u"CAIXA-01"_s);

  // The activity sync polls the lock on its own; the refresh's reads follow the validation.
  QList<QByteArray> order;
  // The lock path is left out of the comparison, since a read by the periodic sync could fall
  // anywhere between the three.
  for (const QByteArray& path : pathsSince(mark))
    if (path == kValidate || path == kPendingCfop || path == kDiagnostics) order << path;
  EXPECT_EQ(order, (QList<QByteArray>{kValidate, kPendingCfop, kDiagnostics}));
  const QList<QByteArray> paths = pathsSince(mark);
  EXPECT_TRUE(paths.mid(paths.indexOf(kDiagnostics)).contains(kLock));
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Products);
}

TEST_F(StateBranchesTest, TheMonitorRefreshWithoutAPasswordFailsAtOnce) {
  IntegrationMonitorState& s = *state;
  s.settingsForm().trelmoPasswordText().setText({});
  const qsizetype validations = app.monitor.requests("POST", kValidate).size();

  auto task = s.refreshMonitorData();
  // A task that is ready at once has not waited for a reply: the missing password is noticed
  // before the network is used.
  ASSERT_TRUE(task.isReady());
  const Result<void> outcome = QCoro::waitFor(std::move(task));
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(failureText(outcome.failure()), u"Exception: Informe usuario e senha do Trelmo."_s);
  EXPECT_FALSE(s.session().trelmoValidated());
  EXPECT_EQ(s.session().trelmoMessage(), u"Informe usuario e senha do Trelmo."_s);
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Settings);
  EXPECT_EQ(app.monitor.requests("POST", kValidate).size(), validations);
}

TEST_F(StateBranchesTest, TheMonitorRefreshFailsWithTheValidationsReason) {
  // The fake itself refuses the wrong password; the other cases replace the reply, hold it, or
  // take the address away. That last case must stay last, since this loop does not restore the
  // address.
  const struct {
    const char* name;
    std::function<void()> arrange;
    QString reason;  // the start of it, for the time-out
  } cases[] = {
      {"wrong password",
       [this] { state->settingsForm().trelmoPasswordText().setText(u"errada"_s); },
       u"Usuario ou senha do Trelmo invalidos."_s},
      {"support database not ready",
       [this] {
         app.monitor.routeOnce("POST", kValidate,
                               readiness(true, false, "Banco de apoio indisponivel."));
       },
       u"Banco de apoio indisponivel."_s},
      {"validation time-out",
       [this] {
         app.durations.set(Dur::TimeoutBootstrapValidate, std::chrono::milliseconds(150));
         app.monitor.routeOnce("POST", kValidate, Reply::held(readiness(true, true, "ok")));
       },
       u"Nao foi possivel conectar ao Trelmo dentro do tempo esperado."_s},
      {"backend down", [this] { app.context.urls.monitor = deadMonitorUrl(); },
       u"Nao foi possivel falar com o monitor local."_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state->navigation().selectView(MonitorView::Products);
    state->settingsForm().trelmoPasswordText().setText(u"senha"_s);
    app.durations = Durations::forTests();
    c.arrange();
    const qsizetype mark = app.monitor.requests().size();

    const Result<void> outcome = QCoro::waitFor(state->refreshMonitorData());
    app.monitor.releaseHolds();
    ASSERT_FALSE(outcome.ok());
    EXPECT_TRUE(failureText(outcome.failure()).startsWith(u"Exception: "_s + c.reason))
        << failureText(outcome.failure()).toStdString();
    EXPECT_EQ(u"Exception: "_s + state->session().trelmoMessage(), failureText(outcome.failure()));
    EXPECT_FALSE(state->session().trelmoValidated());
    EXPECT_EQ(state->navigation().currentView(), MonitorView::Settings);
    // A failed validation ends the refresh there, before the rules or the diagnostics are asked
    // for.
    EXPECT_FALSE(pathsSince(mark).contains(kPendingCfop));
    EXPECT_FALSE(pathsSince(mark).contains(kDiagnostics));
  }
}

TEST_F(StateBranchesTest, AMonitorRefreshOutlivedByTheStateCompletesNormally) {
  // The held reply is a refusal, which in a live state would set a new message and open the
  // settings. Disposed while it is under way, the state ignores it, and the awaiting caller gets a
  // normal result instead of a failure.
  app.monitor.routeOnce("POST", kValidate, Reply::held(readiness(false, false, "recusado")));
  const qsizetype before = app.monitor.requests("POST", kValidate).size();
  auto task = state->refreshMonitorData();
  ASSERT_TRUE(waitForAnother("POST", kValidate, before));
  const QString message = state->session().trelmoMessage();
  state->dispose();
  app.monitor.releaseHolds();
  const Result<void> outcome = QCoro::waitFor(std::move(task));
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(state->session().trelmoMessage(), message);
  EXPECT_EQ(state->navigation().currentView(), MonitorView::Products);
}
