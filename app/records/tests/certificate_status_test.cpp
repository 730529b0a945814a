/*
 * Checks the lenient reading of a certificate's status, with and without a certificate, and the
 * helper that turns a JSON value into optional text.
 */
#include <gtest/gtest.h>

#include "app/records/certificate_status.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST(FiscalDocumentCertificateStatus, ReadsLeniently) {
  // The text "true" does not count as having a certificate, and an absent status reads as
  // "missing". The blank message is kept with its spaces.
  const auto missing = FiscalDocumentCertificateStatus::fromJson(
      Json::parse(R"({"hasCertificate": "true", "message": "   ", "branchName": "x"})"));
  EXPECT_EQ(missing.branchId, QString());
  EXPECT_FALSE(missing.hasCertificate);
  EXPECT_EQ(missing.status, u"missing"_s);
  EXPECT_EQ(missing.message, u"   "_s);
  EXPECT_FALSE(missing.validTo);

  const auto ready = FiscalDocumentCertificateStatus::fromJson(Json::parse(
      R"({"branchId": 7, "hasCertificate": true, "status": "ready",
          "validTo": "2026-01-31T15:00:00Z"})"));
  EXPECT_EQ(ready.branchId, u"7"_s);
  EXPECT_TRUE(ready.hasCertificate);
  ASSERT_TRUE(ready.validTo);
  EXPECT_EQ(ready.validTo->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(ready.validTo->toUTC(), QDateTime(QDate(2026, 1, 31), QTime(15, 0), Qt::UTC));
  EXPECT_EQ(ready.validTo->time(), QTime(12, 0));  // Sao Paulo, UTC-3

  // A date that is not ISO 8601 leaves no expiry instead of failing.
  EXPECT_FALSE(
      FiscalDocumentCertificateStatus::fromJson(Json::parse(R"({"validTo": "31/01/2026"})"))
          .validTo);

  // Unlike the message above, this helper trims and turns blank text into none, while the number 0
  // is a real value and gives "0".
  EXPECT_EQ(FiscalDocumentCertificateStatus::nullableText(Json(" a b ")), u"a b"_s);
  EXPECT_FALSE(FiscalDocumentCertificateStatus::nullableText(Json("   ")));
  EXPECT_FALSE(FiscalDocumentCertificateStatus::nullableText(Json()));
  EXPECT_EQ(FiscalDocumentCertificateStatus::nullableText(Json(0)), u"0"_s);
}
