#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "tests/support/app/fake_http_service.h"

// The fiscal documents a fake monitor backend holds (a scenario's "fiscalDocuments": the
// overview's own fields, "branches" and "documents"; "generateDocuments" adds that many
// documents of every kind spread over the branches). The overview pages the documents by the
// query's "page" and "pageSize" (filtered by its "branchId"); a consult answers as the engine
// does, "ok" true for a ready branch and "ok" false with status 200 for any other; a
// manifestation answers as the engine does and, when accepted, sets the document's status;
// events 210220 and 210240 without a justification are refused with "ok" false. The details
// are the document's own fields with no item lines; a fiscal-entry action succeeds and marks
// "launch_in_trelmo" documents written. Not thread-safe: the backend's lock guards it.
class FakeFiscalDocuments {
 public:
  using Json = nlohmann::ordered_json;
  using Reply = FakeHttpService::Reply;

  void applyScenario(const Json& scenario);
  void setBranches(Json branches) { m_branches = std::move(branches); }
  void setDocuments(Json documents) { m_documents = std::move(documents); }
  const Json& documents() const { return m_documents; }

  // The reply for a fiscal documents request, or none when the request is not one.
  std::optional<Reply> reply(const FakeHttpService::Request& request);

 private:
  Json overview(const QByteArray& target) const;
  Json* findDocument(const QByteArray& branchId, const QByteArray& accessKey);
  const Json* findBranch(const QByteArray& branchId) const;
  Reply consult(const QByteArray& branchId) const;
  Reply manifest(const QByteArray& branchId, const QByteArray& accessKey, const Json& body);
  Reply fiscalEntry(const Json& body);

  Json m_fields = Json{{"engineOnline", true}, {"engineMessage", "Motor fiscal conectado."}};
  Json m_branches = Json::array();
  Json m_documents = Json::array();
};
