#include <QFile>

#include "app/helpers/json_read.h"
#include "app/services/preference_keys.h"
#include "app/state/tests/state_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Two branches: one with every optional field, one with none; small ICMS lists.
nlohmann::ordered_json twoBranchDocument() {
  return nlohmann::ordered_json::parse(R"({
    "webhookUrl": " https://hooks.example/monitor ",
    "pollingMinutes": 10,
    "send0200Time1": "07:30",
    "send0200Time2": "19:45",
    "icmsCfopRules": [{"tipo": "V", "cfopEstadual": "5102", "cfopInterestadual": "6102",
                       "grupoCst": "custom", "csts": ["000", "060"], "direcao": "saida"}],
    "icmsCstCsosnMappings": [{"cst": "000", "csosn": "102", "descricao": "Tributado normal"}],
    "pricing": {"enabled": true, "baseUrl": "https://precos.brivex.com.br/v1",
                "intervalMinutes": "abc", "priceCheckIntervalMinutes": 0,
                "skipFiscalDocumentsWithoutAccessKey": true, "applyReleasedProductPrices": false,
                "requireProductPriceApproval": true},
    "fiscalDocuments": {"storeInTrelmoManifestTables": true},
    "productReturns": {"applyTaxCorrectionsToItems": false},
    "fiscalEntry": {"enabled": true, "automaticMode": false, "baseUrl": "ignorado",
                    "pageSize": 250, "intervalMinutes": ""},
    "trelmo": {"host": "erp", "port": 1433, "database": "base", "user": " operador ",
               "password": " s3nha "},
    "branches": [
      {"branchId": "10", "branchName": "Matriz", "cnpj": "12.345.678/0001-95", "uf": "sp",
       "tokenAlias": "chave-matriz", "enabled": true, "testCnpj": "99999999000199",
       "testToken": "teste", "squareMeters": "1.234,5", "codMunicipio": " 3550308 ",
       "regimeTributario": "3", "perfil": "A", "tipoAtividade": "1",
       "inscricaoEstadual": "123.456.789.110", "logradouro": "Rua das Flores", "numero": "100",
       "bairro": "Centro", "defaultEntryOrigin": " ei "},
      {"branchId": "20", "branchName": "Filial", "enabled": false}
    ]
  })");
}

QByteArray golden(const char* name) {
  QFile file(QStringLiteral(TOLVARA_TEST_GOLDEN_DIR "/") + QString::fromLatin1(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll().trimmed();
}

}  // namespace

class StateSaveTest : public StateTest {
 protected:
  void SetUp() override {
    app.monitor.setTrelmoLogin(u"operador"_s, u" s3nha "_s);
    app.monitor.setSettings(twoBranchDocument());
    startSettled();
    ASSERT_EQ(state->branchDirectory().branches().size(), 2);
  }

  void save() { QCoro::waitFor(state->saveSettings()); }
};

TEST_F(StateSaveTest, DocumentBytesMatchTheGoldenFile) {
  const auto payload = settingsNow();
  ASSERT_TRUE(payload.ok());
  EXPECT_EQ(json_read::encode(*payload).toStdString(),
            golden("settings_two_branches.json").toStdString());
}

TEST_F(StateSaveTest, SendsThePayloadAndKeepsWhatTheFormHolds) {
  // Names and keys typed in the form, differing from what the backend will answer.
  state->settingsForm().branchText(BranchField::Name, u"10"_s).edit(u"Matriz Editada "_s, 5);
  state->settingsForm().branchText(BranchField::Token, u"20"_s).edit(u" nova-chave"_s, 3);
  state->settingsForm().branchText(BranchField::Uf, u"20"_s).edit(u"rj"_s, 2);
  app.monitor.setBranches(Json::parse(R"([
      {"id": "10", "name": "Matriz ERP", "tokenAlias": "", "enabled": true, "city": "Sao Paulo"},
      {"id": "20", "name": "Filial ERP", "tokenAlias": "velha", "enabled": true}])"));
  for (const QString& legacy : prefkey::kLegacy) app.preferences.values.insert(legacy, u"x"_s);
  const auto expected = settingsNow();
  ASSERT_TRUE(expected.ok());

  save();
  const auto puts = app.monitor.requests("PUT", "/api/monitor/settings");
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts[0].body, json_read::encode(*expected));
  EXPECT_EQ(puts[0].header("Content-Type"), QByteArray("application/json"));

  IntegrationMonitorState& s = *state;
  EXPECT_TRUE(s.session().trelmoValidated());
  EXPECT_FALSE(s.session().validatingTrelmo());
  EXPECT_EQ(s.session().trelmoMessage(), u"Trelmo conferido. Banco de apoio do monitor pronto."_s);
  EXPECT_EQ(s.navigation().currentView(), MonitorView::Products);
  ASSERT_EQ(s.branchDirectory().branches().size(), 2);
  EXPECT_EQ(s.branchDirectory().branches()[0].name, u"Matriz Editada"_s);
  EXPECT_EQ(s.branchDirectory().branches()[0].tokenAlias, u"chave-matriz"_s);
  EXPECT_EQ(s.branchDirectory().branches()[0].squareMeters, u"1.234,5"_s);
  EXPECT_EQ(s.branchDirectory().branches()[0].defaultEntryOrigin, u"EI"_s);
  EXPECT_EQ(s.branchDirectory().branches()[1].name, u"Filial"_s);
  EXPECT_EQ(s.branchDirectory().branches()[1].uf, u"RJ"_s);
  EXPECT_EQ(s.branchDirectory().branches()[1].tokenAlias, u"nova-chave"_s);
  EXPECT_FALSE(s.branchDirectory().branches()[1].enabled);  // the form's switch, not the backend's
  ASSERT_FALSE(app.ui.toasts.isEmpty());
  EXPECT_EQ(app.ui.toasts.last().kind, ToastKind::Success);
  EXPECT_EQ(app.ui.toasts.last().message, u"Configuracoes salvas. Banco de apoio pronto."_s);
  EXPECT_FALSE(app.monitor.requests("GET", "/api/monitor/fiscal-rules/pending-cfop").isEmpty());

  EXPECT_EQ(app.preferences.values.value(u"trelmo_user"_s), u"operador"_s);
  EXPECT_EQ(app.preferences.values.value(u"trelmo_password"_s),
            FakeSecretProtector::tokenFor(u" s3nha "_s));
  for (const QString& legacy : prefkey::kLegacy)
    EXPECT_FALSE(app.preferences.values.contains(legacy)) << legacy.toStdString();
  EXPECT_EQ(app.preferences.values.size(), 2);  // the login alone is left
}

TEST_F(StateSaveTest, ChecksStopTheSaveWithTheirMessages) {
  struct Case {
    const char* name;
    std::function<void(IntegrationMonitorState&)> edit;
    QString message;
    QString toast;
  };
  const Case cases[] = {
      {"no user",
       [](auto& s) { s.settingsForm().trelmoUserText().setText(u"  "_s); },
       u"Informe usuario e senha do Trelmo."_s,
       {}},
      {"no password",
       [](auto& s) { s.settingsForm().trelmoPasswordText().setText({}); },
       u"Informe usuario e senha do Trelmo."_s,
       {}},
      {"one-digit hour",
       [](auto& s) { s.settingsForm().send0200Time1Text().setText(u"8:00"_s); },
       u"Informe os horarios de envio dos produtos no formato HH:mm."_s,
       {}},
      {"24:00",
       [](auto& s) { s.settingsForm().send0200Time2Text().setText(u"24:00"_s); },
       u"Informe os horarios de envio dos produtos no formato HH:mm."_s,
       {}},
      {"rules without a list",
       [](auto& s) { s.settingsForm().icmsCfopRulesText().setText(u"{\"regras\": []}"_s); },
       u"Confira as regras fiscais do ICMS antes de salvar."_s,
       u"Regras fiscais do ICMS invalidas: FormatException: informe uma lista de agrupamentos"_s},
      {"pairs with four digits",
       [](auto& s) {
         s.settingsForm().icmsCstCsosnMappingsText().setText(
             u"[{\"cst\":\"0000\",\"csosn\":\"1\"}]"_s);
       },
       u"Confira as regras fiscais do ICMS antes de salvar."_s,
       u"Regras fiscais do ICMS invalidas: FormatException: cada par precisa de CST e CSOSN com 3 digitos"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(QCoro::waitFor(state->loadSettingsFromBackend()));
    app.ui.toasts.clear();
    c.edit(*state);
    save();
    EXPECT_EQ(state->session().trelmoMessage(), c.message);
    EXPECT_EQ(state->navigation().currentView(), MonitorView::Settings);
    EXPECT_FALSE(state->session().validatingTrelmo());
    if (c.toast.isEmpty()) {
      EXPECT_TRUE(app.ui.toasts.isEmpty());
    } else {
      ASSERT_EQ(app.ui.toasts.size(), 1);
      EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error);
      EXPECT_EQ(app.ui.toasts[0].message, c.toast);
    }
  }
  EXPECT_TRUE(app.monitor.requests("PUT", "/api/monitor/settings").isEmpty());
}

TEST_F(StateSaveTest, RefusalsAndFailuresChangeNoBranchAndStoreNothing) {
  const QList<BranchConfig> before = state->branchDirectory().branches();
  app.preferences.values.clear();
  state->settingsForm().branchText(BranchField::Name, u"10"_s).setText(u"Nao salvo"_s);

  app.monitor.routeOnce(
      "PUT", "/api/monitor/settings",
      FakeHttpService::json(200, Json{{"trelmoConnected", true},
                                      {"supportDatabaseReady", false},
                                      {"message", "Banco de apoio indisponivel."}}));
  save();
  EXPECT_EQ(state->session().trelmoMessage(), u"Banco de apoio indisponivel."_s);
  EXPECT_FALSE(state->session().trelmoValidated());
  EXPECT_EQ(state->branchDirectory().branches(), before);
  EXPECT_TRUE(app.preferences.values.isEmpty());

  // A backend that does not answer in time.
  app.durations.set(Dur::TimeoutSettingsSave, std::chrono::milliseconds(150));
  app.monitor.routeOnce("PUT", "/api/monitor/settings",
                        FakeHttpService::Reply::held(FakeHttpService::json(200, Json::object())));
  save();
  app.monitor.releaseHolds();
  EXPECT_TRUE(state->session().trelmoMessage().startsWith(
      u"Nao foi possivel conectar ao Trelmo dentro do tempo esperado."_s))
      << state->session().trelmoMessage().toStdString();
  EXPECT_EQ(state->branchDirectory().branches(), before);
  EXPECT_TRUE(app.preferences.values.isEmpty());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(StateSaveTest, WithoutAKeyringThePasswordIsNeverWritten) {
  protector.keyringAvailable = false;
  app.preferences.values.clear();
  save();
  EXPECT_TRUE(state->session().trelmoValidated());
  EXPECT_EQ(app.preferences.values.value(u"trelmo_user"_s), u"operador"_s);
  EXPECT_FALSE(app.preferences.values.contains(u"trelmo_password"_s));
  for (const QVariant& value : std::as_const(app.preferences.values))
    EXPECT_FALSE(value.toString().contains(u"s3nha"_s));
}

// The login goes to disk as one write: the legacy keys removed, the trimmed user and the
// keyring's token; without a keyring the same write leaves the token out.
TEST_F(StateSaveTest, SavingWritesTheLoginInOneBatch) {
  for (const bool keyring : {true, false}) {
    SCOPED_TRACE(keyring ? "keyring" : "no keyring");
    protector.keyringAvailable = keyring;
    state->settingsForm().trelmoUserText().setText(u" operador "_s);
    app.preferences.writes.clear();
    save();

    QList<PreferenceChange> expected;
    for (const QString& legacy : prefkey::kLegacy)
      expected.append(PreferenceChange::remove(legacy));
    expected.append(PreferenceChange::setString(u"trelmo_user"_s, u"operador"_s));
    if (keyring)
      expected.append(PreferenceChange::setString(u"trelmo_password"_s,
                                                  FakeSecretProtector::tokenFor(u" s3nha "_s)));
    ASSERT_EQ(app.preferences.writes.size(), 1);
    EXPECT_EQ(app.preferences.writes[0], expected);
  }
}

// An edit typed while the save is on its way is not in it: the accepted save's branch list
// leaves it as typed and still unsaved, while the edits it sent are saved.
TEST_F(StateSaveTest, AnEditTypedWhileTheSaveRunsStaysUnsaved) {
  SettingsForm& form = state->settingsForm();
  form.branchText(BranchField::Name, u"10"_s).edit(u"Matriz Nova"_s, 11);
  app.monitor.routeOnce("PUT", "/api/monitor/settings",
                        FakeHttpService::Reply::held(FakeHttpService::json(200, Json::parse(R"({
          "trelmoConnected": true, "supportDatabaseReady": true, "message": "ok",
          "branches": [{"id": "10", "name": "Matriz ERP", "uf": "SP", "enabled": true},
                       {"id": "20", "name": "Filial ERP", "uf": "SP", "enabled": false}]})"))));
  auto saving = state->saveSettings();
  ASSERT_TRUE(app.monitor.waitForRequest("PUT", "/api/monitor/settings"));
  form.branchText(BranchField::Uf, u"20"_s).edit(u"RJ"_s, 2);
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(saving));
  ASSERT_TRUE(state->session().trelmoValidated());

  const Json sent = Json::parse(
      app.monitor.requests("PUT", "/api/monitor/settings").constLast().body.toStdString());
  EXPECT_EQ(sent["branches"][0]["branchName"], "Matriz Nova");
  EXPECT_EQ(sent["branches"][1]["uf"], "");
  EXPECT_EQ(form.branchText(BranchField::Name, u"10"_s).text(), u"Matriz Nova"_s);
  EXPECT_FALSE(form.hasUnsavedBranchEdits(u"10"_s));
  EXPECT_EQ(form.branchText(BranchField::Uf, u"20"_s).text(), u"RJ"_s);
  EXPECT_TRUE(form.hasUnsavedBranchEdits(u"20"_s));
}
