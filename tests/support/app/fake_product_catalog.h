#pragma once

#include <QByteArray>
#include <QDateTime>
#include <nlohmann/json.hpp>
#include <optional>

#include "tests/support/app/fake_http_service.h"

// The products a fake monitor backend watches and the do-not-send preferences stored for them.
// Pages are cut after the query's filters; the counters count every condition of the products
// the other filters reach. The filter options are those the branch's products carry (fake-only
// keys "groupId"/"groupName", "subgroupId"/..., "departmentId"/..., "sectionId"/...); the
// tax-change filter reads a product's "taxChanged" list and the activity period its "sentAt" or
// "receivedAt" against `now` (the real clock unless set). The tax dashboard counts the products
// of the query's branch (every branch without one), those marked do-not-send left out when
// asked, the same counts for each of the three subjects: "correct" as correct, "return_received"
// as received, "needs_user" and "failed" as attention, the rest pending; only "icms" has a first
// snapshot (all counts 0, captured "2025-01-10T12:00:00Z"). The LC 224 report answers
// `lc224ReportBytes` of its query, 400 for a format other than "csv" or "pdf". Not thread-safe:
// the backend's lock guards it.
class FakeProductCatalog {
 public:
  using Json = nlohmann::ordered_json;
  using Reply = FakeHttpService::Reply;

  void setProducts(Json products) { m_products = std::move(products); }
  void setPreferences(Json preferences) { m_preferences = std::move(preferences); }
  void setNow(QDateTime now) { m_now = std::move(now); }
  const Json& preferences() const { return m_preferences; }

  // The report's file as the fake makes it: a CSV of the period, or a small PDF naming it (with
  // bytes that are no text, so a test sees them stored unchanged).
  static QByteArray lc224ReportBytes(const QString& format, const QString& startDate,
                                     const QString& endDate);

  // The reply for a products request, or none when the request is not one.
  std::optional<Reply> reply(const FakeHttpService::Request& request);

 private:
  Json pageReply(const QByteArray& query) const;
  Json filtersReply(const QByteArray& query) const;
  Json taxDashboardReply(const QByteArray& query) const;
  Reply storePreference(const Json& body);
  bool markedDoNotSend(const Json& product) const;

  Json m_products = Json::array();
  Json m_preferences = Json::array();
  std::optional<QDateTime> m_now;
};
