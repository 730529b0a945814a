#pragma once

#include "tests/support/app/fake_fiscal_documents.h"
#include "tests/support/app/fake_fiscal_entry.h"
#include "tests/support/app/fake_http_service.h"
#include "tests/support/app/fake_monitor_events.h"
#include "tests/support/app/fake_price_returns.h"
#include "tests/support/app/fake_product_catalog.h"

// The monitor backend stand-in. Unscripted requests get a small, plausible backend: the settings
// document last saved is the one read back; the ERP login is checked against the configured one
// and answers with the branches; the Brivex activity is idle until a test sets it; the lock is
// free; pending-rule and diagnostics lists start empty. Certificates are kept per branch: an
// upload with a certificate file makes the branch "ready", a removal drops it. An LC 224 preview
// lists one product per NCM code of the inclusion list (those also named as exceptions do not
// apply) with a fingerprint of the branch and both lists, and an apply is accepted only with the
// fingerprint of the same branch and lists. A tax deduplication run finds, among the groups of
// duplicated registrations it keeps (a scenario's "taxDeduplicationGroups"; three at first), those
// of the asked types (ICMS and ICMS detail, PIS/COFINS) and registration branch (null: all); an
// apply reports them applied and drops them, so the next preview finds none. The products screen's
// requests are answered from a `FakeProductCatalog` (a scenario's "products", "productPreferences"
// and "productsNow"): pages after the query's filters, the options, the tax dashboard, and the
// preferences, a PUT stored and read back. The events screen's are answered from a
// `FakeMonitorEvents` (a scenario's "communications", "auditLogs" and "returnsCheck"), the pricing
// screen's from a `FakePriceReturns` (a scenario's "priceReturns"), the fiscal documents screen's
// from a `FakeFiscalDocuments` (a scenario's "fiscalDocuments"), the fiscal entry screen's from a
// `FakeFiscalEntry` (a scenario's "fiscalEntry"). Anything else answers 404. A scenario's
// "activityStartedSecondsAgo" gives its activity a "startedAt" that many seconds before the load,
// on the real clock.
class FakeMonitorBackend final : public FakeHttpService {
 public:
  using Json = nlohmann::ordered_json;

  FakeMonitorBackend();
  ~FakeMonitorBackend() override;

  void setTrelmoLogin(QString user, QString password);
  void setBranches(Json branches);  // a JSON array of branch objects
  void setSettings(Json settings);  // what GET settings/current answers
  void setActivity(Json activity);  // what GET activity/brivex answers
  Json settings() const;
  void setProducts(Json products);  // a JSON array of product objects as the page lists them
  void setProductPreferences(Json preferences);
  Json productPreferences() const;          // as stored by the PUTs
  void setAuditLogs(Json auditLogs);        // a JSON array of audit entries as the log lists them
  Json communications() const;              // as left by the DELETEs
  void setPriceReturns(Json prices);        // a JSON array of price objects as the list gives them
  Json priceReturns() const;                // with the approvals applied
  void setFiscalBranches(Json branches);    // the overview's "branches"
  void setFiscalDocuments(Json documents);  // every document the overview pages
  Json fiscalDocuments() const;             // with manifestations and launches applied
  void setFiscalEntryDocuments(Json documents);
  void setFiscalEntryRules(Json rules);
  void setFiscalEntryOperations(Json operations);
  Json fiscalEntryDocuments() const;  // as the actions left them
  Json fiscalEntryRules() const;
  void setDeduplicationGroups(Json groups);  // {taxType, codFilial, survivorId, ...} objects

 protected:
  Reply defaultReply(const Request& request) override;
  void applyScenario(const Json& scenario) override;

 private:
  Json bootstrapReply(const Json& login) const;
  Reply certificateReply(const Request& request);
  static Reply lc224Reply(const Request& request);
  Reply deduplicationReply(const Request& request);

  QString m_user = QStringLiteral("operador");
  QString m_password = QStringLiteral("senha");
  Json m_branches = Json::array();
  Json m_settings = Json::object();
  Json m_activity = Json{{"isBusy", false}, {"status", "idle"}};
  Json m_certificates = Json::array();
  Json m_deduplicationGroups = Json::parse(R"([
      {"taxType": "ICMS", "codFilial": 1, "survivorId": 101, "duplicateRules": 3,
       "productsToMove": 42},
      {"taxType": "ICMS_DETALHE", "codFilial": 1, "survivorId": 205, "duplicateRules": 1,
       "productsToMove": 7},
      {"taxType": "PIS_COFINS", "codFilial": 2, "survivorId": 318, "duplicateRules": 2,
       "productsToMove": 15}])");
  FakeProductCatalog m_products;
  FakeMonitorEvents m_events;
  FakePriceReturns m_priceReturns;
  FakeFiscalDocuments m_fiscalDocuments;
  FakeFiscalEntry m_fiscalEntry;
};
