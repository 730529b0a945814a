/*
 * Checks how an audit entry is read from JSON, how a data map is decoded and how an action gets
 * its label. The first two tests go through the entry's reader, the third calls the decoder
 * directly and the last labels entries built by hand. The expected clock times hold only where
 * local time is UTC-3.
 */
#include <gtest/gtest.h>

#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"
#include "app/records/audit_log_entry.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// Numbers sent for text fields become text, such as 60 for newValue. The old data arrives as JSON
// text and the new data as an object, and both must end up as objects.
TEST(AuditLogEntry, ReadsEveryFieldAndDecodesItsDataMaps) {
  const Result<AuditLogEntry> read = AuditLogEntry::fromJson(Json::parse(R"({
      "id": 501, "occurredAt": "2025-03-05T17:07:00Z", "actionType": "product_return_applied",
      "branchId": 1, "branchName": "Matriz", "branchCnpj": "12345678000195",
      "productCode": 1002, "productDescription": "Macarrao", "ean": "789", "ncm": "19021900",
      "barcode": null, "fieldName": "ncm", "oldValue": "", "newValue": 60,
      "oldData": "{\"taxDescription\": \"Antiga\"}", "newData": {"taxType": "ICMS"},
      "details": "sac_alq: 18", "roundId": "r-1"})"));
  ASSERT_TRUE(read);
  const AuditLogEntry& e = *read;
  EXPECT_EQ(e.id, 501);
  // 17:07 UTC is 14:07 at UTC-3.
  EXPECT_EQ(formatDateTimeShort(e.occurredAt), u"05/03/2025 14:07"_s);
  EXPECT_EQ(e.actionType, u"product_return_applied"_s);
  EXPECT_EQ(e.branchId, u"1"_s);
  EXPECT_EQ(e.branchName, u"Matriz"_s);
  EXPECT_EQ(e.branchCnpj, u"12345678000195"_s);
  EXPECT_EQ(e.productCode, u"1002"_s);
  EXPECT_EQ(e.productDescription, u"Macarrao"_s);
  EXPECT_EQ(e.ean, u"789"_s);
  EXPECT_EQ(e.ncm, u"19021900"_s);
  // QString compares a null string equal to an empty one, so this check does not tell which of the
  // two a null gives.
  EXPECT_EQ(e.barcode, QString());
  EXPECT_EQ(e.fieldName, u"ncm"_s);
  EXPECT_EQ(e.oldValue, QString());
  EXPECT_EQ(e.newValue, u"60"_s);
  EXPECT_EQ(e.oldData, Json({{"taxDescription", "Antiga"}}));
  EXPECT_EQ(e.newData, Json({{"taxType", "ICMS"}}));
  EXPECT_EQ(e.details, u"sac_alq: 18"_s);
  EXPECT_EQ(e.roundId, u"r-1"_s);
}

// The JSON type decides, not the value: 7.0 is refused although it is whole. An absent id is
// accepted and reads as 0.
TEST(AuditLogEntry, AnIdOfTheWrongKindMakesItUnreadableAndAMissingTimeIsTheEpoch) {
  for (const char* json : {R"({"id": "7"})", R"({"id": 7.0})", R"({"id": {}})"})
    EXPECT_FALSE(AuditLogEntry::fromJson(Json::parse(json))) << json;
  const Result<AuditLogEntry> bare = AuditLogEntry::fromJson(Json::object());
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->id, 0);
  EXPECT_EQ(bare->occurredAt, QDateTime::fromSecsSinceEpoch(0));
  EXPECT_EQ(formatDateTimeShort(bare->occurredAt), u"31/12/1969 21:00"_s);
  EXPECT_EQ(bare->oldData, Json::object());
  // 14:07 at offset -03:00 is the same instant as the 17:07Z used above, so both spellings show
  // the same local time.
  EXPECT_EQ(
      formatDateTimeShort(
          AuditLogEntry::fromJson(Json{{"occurredAt", "2025-03-05T14:07:00-03:00"}})->occurredAt),
      u"05/03/2025 14:07"_s);
}

// Spaces around the text are tolerated. Text that is not JSON, JSON of another kind and an array
// holding an object all give an empty object instead of a failure.
TEST(DecodeJsonObject, TakesAnObjectOrTheTextOfOneAndNothingElse) {
  const std::pair<Json, Json> cases[] = {
      {Json{{"a", 1}}, Json{{"a", 1}}},
      {" {\"a\": [1]} ", Json{{"a", {1}}}},
      {"[1, 2]", Json::object()},
      {"nao e json", Json::object()},
      {"  ", Json::object()},
      {"", Json::object()},
      {"12", Json::object()},
      {12, Json::object()},
      {Json::array({Json{{"a", 1}}}), Json::object()},
      {nullptr, Json::object()},
  };
  for (const auto& [value, decoded] : cases)
    EXPECT_EQ(json_read::decodeJsonObject(value), decoded) << value.dump();
}

// Matching is neither trimmed nor case-folded, so an upper-case action or one with a leading space
// gets the same general label as an empty one.
TEST(AuditActionLabel, NamesTheKnownActionsExactly) {
  const std::pair<const char*, QString> cases[] = {
      {"product_return_applied", u"Retorno tratado no Trelmo"_s},
      {"product_tax_normalized", u"Vinculo de tributacao alterado"_s},
      {"product_send_preference_changed", u"Preferencia de envio alterada"_s},
      {"PRODUCT_RETURN_APPLIED", u"Alteracao registrada"_s},
      {" product_tax_normalized", u"Alteracao registrada"_s},
      {"", u"Alteracao registrada"_s},
  };
  for (const auto& [action, label] : cases) {
    AuditLogEntry entry;
    entry.actionType = QString::fromUtf8(action);
    EXPECT_EQ(auditActionLabel(entry), label) << action;
  }
}
