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
// sync answers its default message. Not thread-safe: the backend's lock guards it.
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

  Json m_documents = Json::array();
  Json m_rules = Json::array();
  Json m_operations = Json::array();
  Json m_summary = Json{{"launchedToday", 0}};
};
