/*
 * Turns decoded JSON objects into the plain structs, one key at a time through the json_read
 * helpers, with no state kept between calls. Only the operation rule can fail; the other readers
 * always hand back a struct. The invoice's issue date takes a longer path: its text is parsed to
 * an instant and then moved back to the offset it was written with, so that its calendar day
 * survives.
 */
#include "app/features/fiscal_entry/model/fiscal_entry_records.h"

#include <QRegularExpression>

#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using json_read::member;
using json_read::readPricingInt;
using json_read::textField;

namespace {

// The instant read, at the offset it was written with: the tile shows the date as written.
std::optional<QDateTime> parseIssueDate(const QString& text) {
  std::optional<QDateTime> parsed = parseIsoUtcOrLocal(text);
  // A text read as local time has no offset to restore, and a text that could not be read stays
  // empty.
  if (!parsed || parsed->timeSpec() == Qt::LocalTime) return parsed;
  // Anchored at the end so the hyphens inside the date are not taken for a sign; the colon is
  // optional, so "-03:00" and "-0300" both match.
  static const QRegularExpression offset(u"([+-])(\\d{2}):?(\\d{2})$"_s);
  const QRegularExpressionMatch match = offset.match(text.trimmed());
  if (!match.hasMatch()) return parsed;  // "Z": UTC as read
  // For "-03:00" this is (3 * 3600 + 0 * 60) * -1 = -10800.
  const int seconds = (match.captured(2).toInt() * 3600 + match.captured(3).toInt() * 60) *
                      (match.captured(1) == u"-" ? -1 : 1);
  // The instant stays the same and only its clock reading changes: 23:30 on the 10th at -03:00 is
  // 02:30 on the 11th in UTC, and reads as the 10th again here.
  return parsed->toOffsetFromUtc(seconds);
}

}  // namespace

FiscalEntryDocument FiscalEntryDocument::fromJson(const Json& object) {
  FiscalEntryDocument document;
  document.id = readPricingInt(member(object, "id"));
  document.branchId = textField(object, "branchId");
  document.branchName = textField(object, "branchName");
  document.companyCnpj = textField(object, "companyCnpj");
  document.supplierCnpj = textField(object, "supplierCnpj");
  document.supplierName = textField(object, "supplierName");
  document.accessKey = textField(object, "accessKey");
  document.brivexStatus = textField(object, "brivexStatus");
  document.workflowStatus = textField(object, "workflowStatus");
  document.reason = textField(object, "reason");
  document.mainCfop = textField(object, "mainCfop");
  document.series = textField(object, "series");
  document.number = textField(object, "number");
  // A missing date and an unreadable one both leave issueDate empty, which tileDateLabel shows as
  // "-".
  if (const std::optional<QString> issued = json_read::asText(member(object, "issueDate")))
    document.issueDate = parseIssueDate(*issued);
  document.totalValue = json_read::readDouble(member(object, "totalValue"));
  document.attempts = readPricingInt(member(object, "attempts"));
  document.manualReleased = json_read::isLiteralTrue(object, "manualReleased");
  return document;
}

Result<FiscalEntryOperationRule> FiscalEntryOperationRule::fromJson(const Json& object) {
  FiscalEntryOperationRule rule;
  // Read before the other fields, since a failure here drops the whole rule; an absent key counts
  // as enabled.
  const Result<bool> enabled = json_read::boolOrAbsent(object, "enabled", true);
  if (!enabled) return enabled.failure();
  rule.enabled = *enabled;
  rule.id = readPricingInt(member(object, "id"));
  rule.branchId = textField(object, "branchId");
  rule.mainCfop = textField(object, "mainCfop");
  rule.entryCfop = textField(object, "entryCfop");
  // Id and code stay optional so that ruleChipLabel can tell a missing one from a zero.
  rule.trelmoOperationId = json_read::readNullableInt(member(object, "trelmoOperationId"));
  rule.trelmoOperationCode = json_read::readNullableInt(member(object, "trelmoOperationCode"));
  rule.operationDescription = textField(object, "operationDescription");
  rule.taxRuleMode = textField(object, "taxRuleMode", u"xml"_s);
  rule.productRuleSupplierDocuments = textField(object, "productRuleSupplierDocuments");
  return rule;
}

FiscalEntryOperationOption FiscalEntryOperationOption::fromJson(const Json& object) {
  FiscalEntryOperationOption option;
  option.branchId = textField(object, "branchId");
  option.id = readPricingInt(member(object, "id"));
  option.code = readPricingInt(member(object, "code"));
  option.description = textField(object, "description");
  option.type = textField(object, "type");
  return option;
}

FiscalEntrySummary FiscalEntrySummary::fromJson(const Json& object) {
  return {readPricingInt(member(object, "launchedToday"))};
}

// The branch is part of the key, so operation 12 of two branches gives two different keys.
QString operationOptionKey(const FiscalEntryOperationOption& option) {
  return option.branchId + u'|' + QString::number(option.id);
}
