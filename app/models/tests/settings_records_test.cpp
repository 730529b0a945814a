/*
 * Checks that the settings records accept incomplete or oddly typed JSON and fall back to
 * defaults, next to full objects that must come through unchanged. The same inputs show where
 * leniency ends: numbers become texts, but only a literal true sets a flag.
 */
#include <gtest/gtest.h>

#include "app/models/settings_records.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST(FiscalDocumentCertificateStatus, ReadsLeniently) {
  // The text "true" does not set the flag, the blank message is kept untrimmed, and the unknown
  // branchName is ignored.
  const auto missing = FiscalDocumentCertificateStatus::fromJson(
      Json::parse(R"({"hasCertificate": "true", "message": "   ", "branchName": "x"})"));
  EXPECT_EQ(missing.branchId, QString());
  EXPECT_FALSE(missing.hasCertificate);
  EXPECT_EQ(missing.status, u"missing"_s);
  EXPECT_EQ(missing.message, u"   "_s);
  EXPECT_FALSE(missing.validTo);

  // A numeric branchId is read as the text "7".
  const auto ready = FiscalDocumentCertificateStatus::fromJson(Json::parse(
      R"({"branchId": 7, "hasCertificate": true, "status": "ready",
          "validTo": "2026-01-31T15:00:00Z"})"));
  EXPECT_EQ(ready.branchId, u"7"_s);
  EXPECT_TRUE(ready.hasCertificate);
  ASSERT_TRUE(ready.validTo);
  EXPECT_EQ(ready.validTo->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(ready.validTo->toUTC(), QDateTime(QDate(2026, 1, 31), QTime(15, 0), Qt::UTC));
  // Holds only when the tests run in that time zone: 15:00 UTC less three hours is 12:00. The UTC
  // comparison above does not depend on the zone.
  EXPECT_EQ(ready.validTo->time(), QTime(12, 0));  // Sao Paulo, UTC-3

  // A day-first date is not ISO, so it gives no date instead of an error.
  EXPECT_FALSE(
      FiscalDocumentCertificateStatus::fromJson(Json::parse(R"({"validTo": "31/01/2026"})"))
          .validTo);

  EXPECT_EQ(FiscalDocumentCertificateStatus::nullableText(Json(" a b ")), u"a b"_s);
  EXPECT_FALSE(FiscalDocumentCertificateStatus::nullableText(Json("   ")));
  EXPECT_FALSE(FiscalDocumentCertificateStatus::nullableText(Json()));
  // Zero is a value with a text form, unlike null, so it is not taken for an absent one.
  EXPECT_EQ(FiscalDocumentCertificateStatus::nullableText(Json(0)), u"0"_s);
}

TEST(CfopPendingRule, ReadsLeniently) {
  // A text is not split into a list, so csts stays empty, while "12" is still read as a number.
  // The absent operation keeps the default "V".
  const auto fromText = CfopPendingRule::fromJson(
      Json::parse(R"({"csts": "000, 020", "products": "12", "returns": 3.5})"));
  EXPECT_TRUE(fromText.csts.isEmpty());
  EXPECT_EQ(fromText.products, 12);
  EXPECT_EQ(fromText.returns, 0);
  EXPECT_EQ(fromText.operation, u"V"_s);

  const auto full = CfopPendingRule::fromJson(Json::parse(
      R"({"branchId": "1", "branchName": "Centro", "operation": "C", "csts": [20, "040"],
          "products": 4, "returns": 2, "reason": "sem regra", "sampleProducts": ["A", 12]})"));
  EXPECT_EQ(full.branchName, u"Centro"_s);
  EXPECT_EQ(full.operation, u"C"_s);
  // Mixed numbers and texts keep their order, and "040" keeps its leading zero.
  EXPECT_EQ(full.csts, (QStringList{u"20"_s, u"040"_s}));
  EXPECT_EQ(full.products, 4);
  EXPECT_EQ(full.returns, 2);
  EXPECT_EQ(full.reason, u"sem regra"_s);
  EXPECT_EQ(full.sampleProducts, (QStringList{u"A"_s, u"12"_s}));
}

TEST(Lc224ProductPreview, OnlyTheLiteralTrueApplies) {
  // Neither 1 nor the text "true" sets the flag, so a product is not marked as applying by a
  // loosely typed reply.
  EXPECT_FALSE(Lc224ProductPreview::fromJson(Json::parse(R"({"applies": 1})")).applies);
  EXPECT_FALSE(Lc224ProductPreview::fromJson(Json::parse(R"({"applies": "true"})")).applies);
  const auto product = Lc224ProductPreview::fromJson(Json::parse(
      R"({"codProduto": 123, "description": "Arroz", "ncmOriginal": "1006.30.21",
          "ncmCanonical": "10063021", "applies": true, "status": "aplicar"})"));
  EXPECT_TRUE(product.applies);
  EXPECT_EQ(product.codProduto, u"123"_s);
  EXPECT_EQ(product.ncmCanonical, u"10063021"_s);
  EXPECT_EQ(product.status, u"aplicar"_s);
  // An empty object is still a valid record, with its texts empty.
  EXPECT_EQ(Lc224ProductPreview::fromJson(Json::object()).description, QString());
}
