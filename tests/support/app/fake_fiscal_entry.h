#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "tests/support/app/fake_http_service.h"

// The fiscal entry queue a fake monitor backend holds (a scenario's "fiscalEntry": "documents",
// "generatedDocuments" (that many more, every status and reason in turn), "rules",
// "operations", "summary"). The documents list honours "limit"; a rule PUT replaces the rule of
// the same branch and received CFOP or adds one with the next id, a DELETE drops it (404 when
// unknown). On an invoice: a DELETE drops it, "launch" turns it "launched", "release" marks it
// released, "retry" counts an attempt, "activate-products" turns a product-link wait "ready".
// The two XML posts want exactly one "file" part with content and answer its file name; the
// sync answers its default message. The invoice dialogs: an invoice's supplier items with a link
// ("supplierFractions", by invoice id; else two default items) and without one
// ("pendingProductLinks", by invoice id; else two default items), the ERP's products
// ("products", each with its "branchId"; else a default set for branches "1" and "2") searched by
// branch and by "query" in the description, code or barcode, up to "limit". A fraction POST
// updates a linked item, a link POST moves a pending item to the linked ones; both refuse with 400
// an unknown item or product and a fraction that is not a number above zero. Not thread-safe: the
// backend's lock guards it.
class FakeFiscalEntry {
 public:
  using Json = nlohmann::ordered_json;
  using Reply = FakeHttpService::Reply;

  void setDocuments(Json documents) { m_documents = std::move(documents); }
  void setRules(Json rules) { m_rules = std::move(rules); }
  void setOperations(Json operations) { m_operations = std::move(operations); }
  const Json& documents() const { return m_documents; }
  const Json& rules() const { return m_rules; }

  void applyScenario(const Json& scenario);

  // The reply for a fiscal entry request, or none when the request is not one.
  std::optional<Reply> reply(const FakeHttpService::Request& request);

  // `count` invoices numbered from `firstId`, cycling through every status and reason kind.
  static Json generatedDocuments(int count, qint64 firstId);

 private:
  Reply documentReply(const FakeHttpService::Request& request, qint64 id, const QByteArray& action);
  Reply ruleReply(const FakeHttpService::Request& request, const QByteArray& rest);
  static Reply xmlReply(const FakeHttpService::Request& request, bool launch);
  Reply productsReply(const FakeHttpService::Request& request) const;
  Reply fractionSaveReply(const FakeHttpService::Request& request, qint64 id);
  Reply linkSaveReply(const FakeHttpService::Request& request, qint64 id);
  // The invoice's list of `lists` (keyed by its id), made from `defaults` on first use.
  static Json& listOf(Json& lists, qint64 id, const Json& defaults);

  Json m_documents = Json::array();
  Json m_rules = Json::array();
  Json m_operations = Json::array();
  Json m_summary = Json{{"launchedToday", 0}};
  Json m_fractionItems = Json::object();
  Json m_pendingLinks = Json::object();
  Json m_products;  // null: the default set
};
