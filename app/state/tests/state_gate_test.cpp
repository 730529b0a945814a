/*
 * Starts the state with different stored logins and backend replies and checks what the start-up
 * leaves behind: the validation text, the view that opens and whether the gate covers it. The
 * login and the routes must be in place before startSettled(), because the validation runs as part
 * of the start. The list of missing items is checked next to the gate, as it tells the operator
 * what is left to do.
 */
#include <QTcpServer>

#include "app/state/tests/state_fixture.h"

// The start-up validation and the gate, end to end against the fake backend.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;

TEST_F(StateTest, WithoutALoginTheSettingsOpenAndProductsShowTheGate) {
  IntegrationMonitorState& s = startSettled();
  EXPECT_EQ(s.session().trelmoMessage(), u"Informe usuario e senha do Trelmo."_s);
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Settings);
  EXPECT_EQ(s.bodyChoice(), (BodyChoice{false, MonitorView::Settings}));

  // Nothing in the session changes here, only the view: the gate stays down over the settings,
  // where the login is typed, and comes up over the products.
  s.navigation().selectView(MonitorView::Products);
  EXPECT_TRUE(s.bodyChoice().gate);
  EXPECT_EQ(s.session().startupSetupMissingItems(),
            (QStringList{u"Usuario do Trelmo."_s, u"Senha do Trelmo."_s}));
}

TEST_F(StateTest, BranchesWithoutKeyAreListedByTheGate) {
  app.monitor.loadScenario(u"six_branches_without_keys"_s);
  storeLogin(u"operador"_s, u"senha"_s);
  IntegrationMonitorState& s = startSettled();
  EXPECT_TRUE(s.session().trelmoValidated());
  EXPECT_EQ(s.session().enabledBranchesWithoutToken().size(), 6);
  EXPECT_TRUE(s.session().hasStartupSetupIssues());
  // Validation succeeded, so the settings do not open by themselves, even though the keys are
  // missing.
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Products);
  EXPECT_TRUE(s.bodyChoice().gate);
  // At most four names are spelled out: of six branches A to D are named and the rest becomes
  // "mais 2".
  EXPECT_EQ(s.session().startupSetupMissingItems(),
            QStringList{u"Chave Brivex das filiais habilitadas: A, B, C, D e mais 2."_s});
}

TEST_F(StateTest, AValidatedLoginWithoutBranchesAsksToLoadThem) {
  app.monitor.loadScenario(u"fresh_install"_s);
  storeLogin(u"operador"_s, u"senha"_s);
  IntegrationMonitorState& s = startSettled();
  EXPECT_TRUE(s.session().trelmoValidated());
  EXPECT_TRUE(s.branchDirectory().branches().isEmpty());
  EXPECT_EQ(s.session().startupSetupMissingItems(),
            QStringList{u"Carregar filiais reais do Trelmo."_s});
  // A full success opens nothing by itself.
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Products);
  EXPECT_TRUE(s.bodyChoice().gate);
}

TEST_F(StateTest, ValidationRepliesByTheOneRule) {
  struct Case {
    Reply reply;
    bool validated;
    QString message;
  };
  // The status decides the result and the body only the text. An empty body gets a standard text,
  // an HTML page is quoted without its outer spaces, and a JSON string is shown without its
  // quotes.
  const Case cases[] = {
      {FakeHttpService::text(200, "", ""), true,
       u"Trelmo conferido. Banco de apoio do monitor pronto."_s},
      {FakeHttpService::text(500, "", ""), false,
       u"O monitor recusou a conexao com o Trelmo, mas nao trouxe o motivo. Codigo 500."_s},
      {FakeHttpService::text(502, "  <html><body>Bad Gateway</body></html>\n", "text/html"), false,
       u"Nao foi possivel conectar ao Trelmo. Resposta do monitor: <html><body>Bad "
       "Gateway</body></html>"_s},
      {FakeHttpService::text(200, R"("Conectado pelo conexao.xml")"), true,
       u"Conectado pelo conexao.xml"_s},
      {FakeHttpService::json(500, {{"trelmoConnected", false}}), false,
       u"Nao foi possivel validar a conexao com o Trelmo."_s},
  };
  for (const Case& c : cases) {
    // Drops the route of the previous round before the new one is set.
    app.monitor.clearRoutes();
    app.monitor.route("POST", "/api/monitor/bootstrap/validate", c.reply);
    storeLogin(u"operador"_s, u"senha"_s);
    IntegrationMonitorState& s = startSettled();
    EXPECT_EQ(s.session().trelmoValidated(), c.validated) << c.message.toStdString();
    EXPECT_EQ(s.session().trelmoMessage(), c.message);
    // Not validated and no branch known: the settings open.
    EXPECT_EQ(s.navigation().currentView(),
              c.validated ? MonitorView::Products : MonitorView::Settings);
    // Ends this state before the next start. Otherwise start() would build the new one while the
    // old one still lived, as the assignment releases the old one last.
    state.reset();
  }
}

TEST_F(StateTest, ABackendThatIsDownShowsTheConnectionText) {
  // A port that was free a moment ago: nothing answers there.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  // The address is set before the start, which already sends requests. The port is read while the
  // probe still listens, because a closed QTcpServer reports port 0.
  app.context.urls.monitor = u"http://127.0.0.1:"_s + QString::number(probe.serverPort());
  // From here on nobody listens on the port, so connections to it are refused.
  probe.close();
  storeLogin(u"operador"_s, u"senha"_s);
  IntegrationMonitorState& s = startSettled();
  EXPECT_FALSE(s.session().trelmoValidated());
  EXPECT_TRUE(
      s.session().trelmoMessage().startsWith(u"Nao foi possivel falar com o monitor local."_s))
      << s.session().trelmoMessage().toStdString();
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Settings);
  // The login is complete, so the only item left is the validation itself.
  EXPECT_EQ(s.session().startupSetupMissingItems(),
            QStringList{u"Validar acesso ao Trelmo usando C:\\Trelmoc\\Trelmo\\conexao.xml."_s});
  // With a complete login and no branch the gate stays down; the settings show the text.
  EXPECT_FALSE(s.session().hasStartupSetupIssues());
}
