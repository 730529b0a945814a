/*
 * Loads settings documents from the fake backend into the monitor state and checks what reaches
 * the form, the branches and the stored preferences. A load either applies the document and
 * returns true, or returns false and leaves the form fields checked here as they were. After an
 * applied load the certificate statuses are asked for as well, while the pending CFOP rules have a
 * load of their own. State carries over from one load to the next within a test, so most tests
 * first apply a base document and then watch what a second reply changes.
 */
#include "app/helpers/json_read.h"
#include "app/state/settings/icms_rules.h"
#include "app/state/settings/icms_texts.h"
#include "app/state/settings/settings_document.h"
#include "app/state/tests/state_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// A configured document with one branch: what each case below starts from or changes.
nlohmann::ordered_json baseDocument() {
  // Many values differ from the defaults on purpose, such as a polling of 10 where an absent key
  // gives 5, so a kept value and a default can be told apart. The null among the pricing flags
  // tests how null is read.
  return nlohmann::ordered_json::parse(R"({
    "webhookUrl": "https://hooks.example/a",
    "pollingMinutes": 10,
    "pricing": {"enabled": true, "baseUrl": "https://outra.example/v1", "intervalMinutes": 25,
                "priceCheckIntervalMinutes": 7, "skipFiscalDocumentsWithoutAccessKey": true,
                "applyReleasedProductPrices": null, "requireProductPriceApproval": false},
    "fiscalDocuments": {"storeInTrelmoManifestTables": true},
    "productReturns": {"applyTaxCorrectionsToItems": true},
    "fiscalEntry": {"enabled": true, "automaticMode": true, "pageSize": 50, "intervalMinutes": 45},
    "trelmo": {"host": "erp", "database": "base", "user": "operador", "password": "senha"},
    "branches": [{"branchId": "1", "branchName": "Centro", "tokenAlias": "k1", "enabled": true}]
  })");
}

}  // namespace

// Starts the state before each test, so every load here is a later one, made on a running state.
class StateLoadTest : public StateTest {
 protected:
  void SetUp() override {
    startSettled();  // an empty backend document: nothing is applied at start
  }

  // Makes the fake serve `document` and runs one load to its end. The result is true when the
  // document was applied and false when it was refused.
  bool load(const Json& document) {
    app.monitor.setSettings(document);
    return QCoro::waitFor(state->loadSettingsFromBackend());
  }
};

TEST_F(StateLoadTest, AppliesTheDocumentAndPersistsTheLogin) {
  // A leftover preference under this key: the load has to remove it, as checked further down,
  // while the address comes from the document.
  app.preferences.values.insert(u"briv_pricing_base_url"_s, u"antigo"_s);
  ASSERT_TRUE(load(baseDocument()));
  IntegrationMonitorState& s = *state;
  EXPECT_EQ(s.settingsForm().webhookText().text(), u"https://hooks.example/a"_s);
  EXPECT_EQ(s.settingsForm().pollingText().text(), u"10"_s);
  // The document has no such key, so the default time is used.
  EXPECT_EQ(s.settingsForm().send0200Time1Text().text(), u"08:00"_s);
  // This flag follows "enabled" in the "pricing" section, not anything in "fiscalDocuments"; the
  // null case in the next test shows the same link.
  EXPECT_TRUE(s.settingsForm().flag(SettingFlag::FiscalDocumentsEnabled));
  EXPECT_EQ(s.settingsForm().pricingBaseUrlText().text(), u"https://outra.example/v1"_s);
  EXPECT_EQ(s.settingsForm().pricingIntervalText().text(), u"25"_s);
  EXPECT_EQ(s.settingsForm().pricingPriceCheckIntervalText().text(), u"7"_s);
  EXPECT_TRUE(s.settingsForm().flag(SettingFlag::SkipFiscalDocumentsWithoutAccessKey));
  EXPECT_FALSE(
      s.settingsForm().flag(SettingFlag::ApplyReleasedProductPrices));  // null reads as false
  EXPECT_TRUE(s.settingsForm().flag(SettingFlag::StoreInTrelmoManifestTables));
  EXPECT_TRUE(s.settingsForm().flag(SettingFlag::ApplyTaxCorrectionsToItems));
  EXPECT_TRUE(s.settingsForm().flag(SettingFlag::FiscalEntryEnabled));
  EXPECT_TRUE(s.settingsForm().flag(SettingFlag::FiscalEntryAutomaticMode));
  EXPECT_EQ(s.settingsForm().fiscalEntryPageSizeText().text(), u"50"_s);
  EXPECT_EQ(s.settingsForm().fiscalEntryIntervalText().text(), u"45"_s);
  EXPECT_EQ(s.settingsForm().trelmoUserText().text(), u"operador"_s);
  ASSERT_EQ(s.branchDirectory().branches().size(), 1);
  EXPECT_EQ(s.branchDirectory().branches()[0].name, u"Centro"_s);
  // Branch texts are keyed by the branch id, and the token field is filled from "tokenAlias".
  EXPECT_EQ(s.settingsForm().branchTexts(BranchField::Token).value(u"1"_s)->text(), u"k1"_s);
  // The ICMS texts stay: the document carries no rules.
  EXPECT_EQ(s.settingsForm().icmsCfopRulesText().text(), defaultIcmsCfopRulesText());

  EXPECT_EQ(app.preferences.values.value(u"trelmo_user"_s), u"operador"_s);
  // The password is stored as the protector's token, not in the plain form the document carries.
  EXPECT_EQ(app.preferences.values.value(u"trelmo_password"_s),
            FakeSecretProtector::tokenFor(u"senha"_s));
  EXPECT_FALSE(app.preferences.values.contains(u"briv_pricing_base_url"_s));
  // Applying a document also sets off the request for the certificate statuses.
  EXPECT_FALSE(app.monitor.requests("GET", "/api/monitor/fiscal-documents/certificates").isEmpty());
}

TEST_F(StateLoadTest, EdgeCases) {
  ASSERT_TRUE(load(baseDocument()));  // non-default values to see what a case leaves alone

  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    // The expected result of the load; `check` then looks at the form in either case.
    bool applied;
    std::function<void(IntegrationMonitorState&)> check;
  };
  // The expected text comes from the same formatter the editors' texts use, so the case does not
  // depend on its layout.
  const QString otherRules = icmsCfopRulesToJsonText(
      Json::parse(R"([{"tipo":"V","cfopEstadual":"5102","cfopInterestadual":"6102"}])"));
  const Case cases[] = {
      {"blank host and no branches is not configured",
       [](Json& d) {
         // A host of blanks counts as empty. It takes both the blank host and the empty branch
         // list to refuse the document: the next case has no host at all and is applied because of
         // its branch.
         d["trelmo"]["host"] = " ";
         d["branches"] = Json::array();
         d["webhookUrl"] = "changed";
       },
       false,
       [](IntegrationMonitorState& s) {
         EXPECT_EQ(s.settingsForm().webhookText().text(), u"https://hooks.example/a"_s);
       }},
      {"no trelmo but a branch is applied",
       [](Json& d) {
         d.erase("trelmo");
         d["webhookUrl"] = "sem-trelmo";
       },
       true,
       [](IntegrationMonitorState& s) {
         EXPECT_EQ(s.settingsForm().webhookText().text(), u"sem-trelmo"_s);
         // The absent section leaves the login fields from the base document in place.
         EXPECT_EQ(s.settingsForm().trelmoUserText().text(), u"operador"_s);
       }},
      {"absent and non-object sections",
       [](Json& d) {
         // Sections that are missing or of the wrong kind do not all act alike. Pricing and fiscal
         // entry keep what the form had, so the interval stays 25, while the flags of the other
         // two sections fall back to false.
         d["pricing"] = "x";
         d.erase("fiscalEntry");
         d["fiscalDocuments"] = Json::array();
         d.erase("productReturns");
       },
       true,
       [](IntegrationMonitorState& s) {
         EXPECT_TRUE(s.settingsForm().flag(SettingFlag::FiscalDocumentsEnabled));
         EXPECT_EQ(s.settingsForm().pricingIntervalText().text(), u"25"_s);
         EXPECT_TRUE(s.settingsForm().flag(SettingFlag::FiscalEntryEnabled));
         EXPECT_FALSE(s.settingsForm().flag(SettingFlag::StoreInTrelmoManifestTables));
         EXPECT_FALSE(s.settingsForm().flag(SettingFlag::ApplyTaxCorrectionsToItems));
       }},
      {"bools given as null read false",
       [](Json& d) {
         // Null is not the same as absent: in these sections an absent key or section may keep the
         // old value, but a null flag is read as false.
         d["pricing"]["enabled"] = nullptr;
         d["fiscalEntry"]["automaticMode"] = nullptr;
         d["fiscalDocuments"]["storeInTrelmoManifestTables"] = nullptr;
       },
       true,
       [](IntegrationMonitorState& s) {
         EXPECT_FALSE(s.settingsForm().flag(SettingFlag::FiscalDocumentsEnabled));
         EXPECT_FALSE(s.settingsForm().flag(SettingFlag::FiscalEntryAutomaticMode));
         EXPECT_FALSE(s.settingsForm().flag(SettingFlag::StoreInTrelmoManifestTables));
       }},
      {"a wrongly typed bool fails the whole load",
       [](Json& d) {
         // These two values are valid and would be visible if the document were applied piece by
         // piece. The webhook and the polling of 10 must survive, so the types are settled before
         // anything is written.
         d["webhookUrl"] = "nao aplicado";
         d["pollingMinutes"] = 99;
         d["productReturns"]["applyTaxCorrectionsToItems"] = "sim";
       },
       false,
       [](IntegrationMonitorState& s) {
         EXPECT_EQ(s.settingsForm().webhookText().text(), u"https://hooks.example/a"_s);
         EXPECT_EQ(s.settingsForm().pollingText().text(), u"10"_s);
         EXPECT_TRUE(s.settingsForm().flag(SettingFlag::ApplyTaxCorrectionsToItems));
       }},
      {"a wrongly typed branch field fails the whole load",
       [](Json& d) {
         d["webhookUrl"] = "nao aplicado";
         // A number where text is expected. One bad field in one branch is enough to refuse the
         // webhook change too.
         d["branches"][0]["cnpj"] = 123;
       },
       false,
       [](IntegrationMonitorState& s) {
         EXPECT_EQ(s.settingsForm().webhookText().text(), u"https://hooks.example/a"_s);
       }},
      {"empty ICMS lists leave the texts",
       [](Json& d) {
         // An empty list means the same as no list here, so the editors keep their default texts.
         d["icmsCfopRules"] = Json::array();
         d["icmsCstCsosnMappings"] = Json::array();
       },
       true,
       [](IntegrationMonitorState& s) {
         EXPECT_EQ(s.settingsForm().icmsCfopRulesText().text(), defaultIcmsCfopRulesText());
         EXPECT_EQ(s.settingsForm().icmsCstCsosnMappingsText().text(),
                   defaultIcmsCstCsosnMappingsText());
       }},
      {"ICMS lists become the editors' texts",
       [](Json& d) {
         // This case has to come after the one with empty lists. The base document carries no
         // rules, so reloading it does not bring the default text back, and the earlier case would
         // then find these rules instead.
         d["icmsCfopRules"] =
             Json::parse(R"([{"tipo":"V","cfopEstadual":"5102","cfopInterestadual":"6102"}])");
       },
       true,
       [otherRules](IntegrationMonitorState& s) {
         EXPECT_EQ(s.settingsForm().icmsCfopRulesText().text(), otherRules);
       }},
      {"pricing base URL absent", [](Json& d) { d["pricing"].erase("baseUrl"); }, true,
       [](IntegrationMonitorState& s) {
         // A missing address gives the default and does not keep the one from the base document. A
         // blank one and one on the retired host end the same way.
         EXPECT_EQ(s.settingsForm().pricingBaseUrlText().text(), defaultBrivexBaseUrl());
       }},
      {"pricing base URL empty", [](Json& d) { d["pricing"]["baseUrl"] = "  "; }, true,
       [](IntegrationMonitorState& s) {
         EXPECT_EQ(s.settingsForm().pricingBaseUrlText().text(), defaultBrivexBaseUrl());
       }},
      {"pricing base URL on the retired host",
       [](Json& d) { d["pricing"]["baseUrl"] = "https://precos.brivex.com.br/api/v2"; }, true,
       [](IntegrationMonitorState& s) {
         EXPECT_EQ(s.settingsForm().pricingBaseUrlText().text(), defaultBrivexBaseUrl());
       }},
      {"numbers as text and defaults for absent keys",
       [](Json& d) {
         d.erase("pollingMinutes");
         d.erase("webhookUrl");
         // A number is taken for a text field and written out as "1900". The two keys removed
         // above return to their defaults, 5 and an empty text, and not to the values of the base
         // document.
         d["send0200Time2"] = 1900;
       },
       true,
       [](IntegrationMonitorState& s) {
         EXPECT_EQ(s.settingsForm().pollingText().text(), u"5"_s);
         EXPECT_EQ(s.settingsForm().webhookText().text(), QString());
         EXPECT_EQ(s.settingsForm().send0200Time2Text().text(), u"1900"_s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one state, so the base document is loaded again to undo what the previous
    // case wrote. Each change is then made on a fresh copy.
    ASSERT_TRUE(load(baseDocument()));
    Json document = baseDocument();
    c.change(document);
    EXPECT_EQ(load(document), c.applied);
    c.check(*state);
  }
}

TEST_F(StateLoadTest, RefusedOrUnreadableRepliesChangeNothing) {
  ASSERT_TRUE(load(baseDocument()));
  const QByteArray path = "/api/monitor/settings/current";
  // Three ways to fail: a good document under status 500, a body that is not JSON, and JSON that
  // is not an object. The first shows that the status counts even when the body could be used.
  for (auto reply :
       {FakeHttpService::json(500, baseDocument()), FakeHttpService::text(200, "nao e json"),
        FakeHttpService::json(200, Json::array())}) {
    Json changed = baseDocument();
    // The fake's own document differs from the one applied, so a load that reached it in spite of
    // the route would show up as "outro".
    changed["webhookUrl"] = "outro";
    app.monitor.setSettings(changed);
    app.monitor.routeOnce("GET", path, reply);
    EXPECT_FALSE(QCoro::waitFor(state->loadSettingsFromBackend()));
    EXPECT_EQ(state->settingsForm().webhookText().text(), u"https://hooks.example/a"_s);
  }
}

TEST_F(StateLoadTest, BranchesKeepTheirMonitoringFiguresFromTheCurrentList) {
  Json document = baseDocument();
  document["branches"][0]["city"] = "Campinas";
  ASSERT_TRUE(load(document));
  // Figures the document does not carry come from the branch already known.
  const QDateTime lastSync = state->branchDirectory().branches()[0].lastSync;
  // The second document changes both the city and the name of a known branch. The name is taken
  // from the document, but the city stays "Campinas", the value already held.
  document["branches"][0]["city"] = "Outra";
  document["branches"][0]["branchName"] = "Centro Novo";
  ASSERT_TRUE(load(document));
  EXPECT_EQ(state->branchDirectory().branches()[0].city, u"Campinas"_s);
  EXPECT_EQ(state->branchDirectory().branches()[0].lastSync, lastSync);
  EXPECT_EQ(state->branchDirectory().branches()[0].name, u"Centro Novo"_s);
}

TEST_F(StateLoadTest, CertificatesAndPendingRulesFollowTheirReplies) {
  const QByteArray certificates = "/api/monitor/fiscal-documents/certificates";
  // The number 5 in the middle is skipped and the rest is kept in order, so the second status is
  // that of branch "2".
  app.monitor.route("GET", certificates, FakeHttpService::json(200, Json::parse(R"([
      {"branchId": "1", "hasCertificate": true, "status": "ready"}, 5,
      {"branchId": "2", "status": "expired"}])")));
  ASSERT_TRUE(load(baseDocument()));
  ASSERT_EQ(state->certificates().certificateStatuses().size(), 2);
  EXPECT_EQ(state->certificates().certificateStatuses()[1].status, u"expired"_s);

  // Each load below asks for the certificates again, and the settings are applied whatever that
  // request returns.
  app.monitor.route("GET", certificates, FakeHttpService::json(200, Json::object()));
  ASSERT_TRUE(load(baseDocument()));
  EXPECT_EQ(state->certificates().certificateStatuses().size(), 2);  // not a list: kept
  app.monitor.route("GET", certificates, FakeHttpService::text(200, "fora do ar"));
  ASSERT_TRUE(load(baseDocument()));
  EXPECT_TRUE(state->certificates().certificateStatuses().isEmpty());  // not JSON: emptied

  const QByteArray pending = "/api/monitor/fiscal-rules/pending-cfop";
  app.monitor.route("GET", pending, FakeHttpService::json(200, Json::parse(R"([
      {"branchId": "1", "operation": "C", "csts": ["060"]}])")));
  QCoro::waitFor(state->cfopRules().load());
  ASSERT_EQ(state->cfopRules().cfopPendingRules().size(), 1);
  // The failed reply carries a valid empty list, which would clear the rules if the status were
  // ignored. The one rule already loaded stays, and the loading flag is cleared after the failure
  // as well.
  app.monitor.route("GET", pending, FakeHttpService::json(500, Json::array()));
  QCoro::waitFor(state->cfopRules().load());
  EXPECT_EQ(state->cfopRules().cfopPendingRules().size(), 1);
  EXPECT_FALSE(state->cfopRules().loadingCfopPendingRules());
}
