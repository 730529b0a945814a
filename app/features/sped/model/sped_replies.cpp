/*
 * Turns the SPED service's JSON replies into plain value types and answers the small questions the
 * screens ask of them. Each fromJson fills a default-built object field by field through the
 * json_read helpers; the larger ones hand their arrays to objectList, so a block reads its records
 * and critiques, and a record its fields. The severity rule feeds blockingCritiques, which in turn
 * decides whether a block is valid. No call leaves state behind for the next one.
 */
#include "app/features/sped/model/sped_replies.h"

#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"
#include "app/helpers/text_form.h"
#include "app/records/certificate_status.h"

using namespace Qt::StringLiterals;
using json_read::Json;
using json_read::member;
using json_read::textField;

namespace {

const QString kDefaultService = u"tolvara-sped-engine"_s;

std::optional<QString> nullableTextField(const Json& object, std::string_view key) {
  return FiscalDocumentCertificateStatus::nullableText(member(object, key));
}

// The fiscal period is the day the service wrote: an offset turns the instant into another
// zone's day (the last evening of March is April in UTC), so the date is taken as written.
std::optional<QDate> dateAsWritten(const Json& object, std::string_view key) {
  const auto text = json_read::asText(member(object, key));
  // The parse only checks that the text is a date and time; its result is dropped, because using
  // it would bring the offset back in.
  if (!text || !parseIsoUtcOrLocal(*text)) return std::nullopt;
  // "2025-03-31T23:00:00-03:00" is already 1 April in UTC, but its first ten characters give 31
  // March. Trimming comes before the cut, or a leading blank would push the last digit out.
  return QDate::fromString(text->trimmed().left(10), Qt::ISODate);
}

}  // namespace

QStringList jsonStringList(const Json& value) {
  QStringList texts;
  if (!value.is_array()) return texts;
  // Nulls are skipped, so a position in the result need not match the position in the array: ["a",
  // null, "b"] gives two texts.
  for (const Json& item : value)
    if (!item.is_null()) texts.append(textForm(item));
  return texts;
}

bool isBlockingCritiqueSeverity(const QString& severity) {
  const QString lower = severity.toLower();
  return lower == u"error" || lower == u"erro";
}

SpedCompanyRoot SpedCompanyRoot::fromJson(const Json& object) {
  SpedCompanyRoot root;
  root.cnpjRoot = textField(object, "cnpjRoot");
  // The root must be read first, since it stands in for a missing label.
  root.label = textField(object, "label", root.cnpjRoot);
  return root;
}

SpedCritique SpedCritique::fromJson(const Json& object) {
  SpedCritique critique;
  critique.id = textField(object, "id");
  // The default handed over is the member's own initial "info", so a critique that comes without a
  // severity does not block.
  critique.severity = textField(object, "severity", critique.severity);
  critique.message = textField(object, "message");
  critique.howToFix = textField(object, "howToFix");
  return critique;
}

SpedRecordField SpedRecordField::fromJson(const Json& object) {
  SpedRecordField field;
  field.name = textField(object, "name");
  field.label = textField(object, "label", field.name);
  field.originalValue = textField(object, "originalValue");
  field.value = textField(object, "value");
  // Only a JSON false differs from the default: null, 0 and the text "false" are not equal to it
  // and leave the field editable.
  field.editable = member(object, "editable") != Json(false);
  field.isOverridden = json_read::isLiteralTrue(object, "isOverridden");
  return field;
}

QString SpedRecord::identityKey() const {
  // Both separators are written even when a key is missing, so "C170|A|" (a document) and
  // "C170||A" (an item) stay apart. A missing key and an empty one give the same identity.
  return code + u'|' + documentKey.value_or(QString()) + u'|' + itemCode.value_or(QString());
}

std::optional<QString> SpedRecord::displayKey() const {
  QStringList parts;
  if (documentKey) parts << u"Doc "_s + *documentKey;
  if (itemCode) parts << u"Item "_s + *itemCode;
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(u" / "_s);
}

const SpedRecordField* SpedRecord::fieldByName(const QString& fieldName) const {
  // The result points into this record's own list, so it must not be kept once the list changes or
  // the record is gone.
  for (const SpedRecordField& field : fields)
    if (field.name == fieldName) return &field;
  return nullptr;
}

SpedRecord SpedRecord::fromJson(const Json& object) {
  SpedRecord record;
  record.code = textField(object, "code");
  record.name = textField(object, "name");
  record.purpose = textField(object, "purpose");
  record.fields = json_read::objectList<SpedRecordField>(member(object, "fields"));
  record.documentKey = nullableTextField(object, "documentKey");
  record.itemCode = nullableTextField(object, "itemCode");
  return record;
}

qint64 SpedBlock::effectiveRecordCount() const {
  // The service's count wins, even a 0, because the records held here may be just a part of the
  // block.
  return recordCount.value_or(records.size());
}

int SpedBlock::blockingCritiques() const {
  int count = 0;
  for (const SpedCritique& critique : critiques)
    if (critique.isBlocking()) ++count;
  return count;
}

bool SpedBlock::needsIcmsApuracaoGuide() const {
  if (code != u"E") return false;
  // One matching critique is enough, whether it blocks or not. The id is matched in its exact
  // case; the message is lowered first, so "Apuracao ICMS incompleta" matches too.
  for (const SpedCritique& critique : critiques)
    if (critique.id.contains(u"-E110-"_s) ||
        critique.message.toLower().contains(u"apuracao icms"_s))
      return true;
  return false;
}

SpedBlock SpedBlock::fromJson(const Json& object) {
  SpedBlock block;
  block.code = textField(object, "code");
  block.name = textField(object, "name");
  block.description = textField(object, "description");
  block.frequency = textField(object, "frequency");
  block.records = json_read::objectList<SpedRecord>(member(object, "records"));
  block.critiques = json_read::objectList<SpedCritique>(member(object, "critiques"));
  block.recordCount = json_read::spedNullableInt(member(object, "recordCount"));
  return block;
}

bool SpedConsolidation::isValidForExport() const {
  // A reply with no totalCritiques reads as 0, so the status "valid" alone is then enough.
  return status.toLower() == u"valid" && totalCritiques == 0;
}

SpedConsolidation SpedConsolidation::fromJson(const Json& object) {
  SpedConsolidation consolidation;
  consolidation.totalBlocks = json_read::jsonInt(object, {"totalBlocks"});
  consolidation.validBlocks = json_read::jsonInt(object, {"validBlocks"});
  consolidation.critiqueBlocks = json_read::jsonInt(object, {"critiqueBlocks"});
  consolidation.totalCritiques = json_read::jsonInt(object, {"totalCritiques"});
  consolidation.status = textField(object, "status");
  consolidation.fiscalDate = dateAsWritten(object, "fiscalDate");
  consolidation.consolidatedAt = json_read::localDateTime(object, "consolidatedAt");
  return consolidation;
}

SpedHeartbeat SpedHeartbeat::fromJson(const Json& object, std::chrono::milliseconds latency) {
  SpedHeartbeat heartbeat;
  // Kept optional so that a missing status can be told from an unexpected one in the message
  // below.
  const auto status = json_read::asText(member(object, "status"));
  const QString lower = status ? status->toLower() : QString();
  heartbeat.online = status && lower == u"ok";
  heartbeat.service = textField(object, "service", kDefaultService);
  heartbeat.generatedAt = json_read::localDateTime(object, "generatedAt");
  heartbeat.latency = latency;
  // "DEGRADED" gives "Status degraded", a missing status "Status desconhecido". When online the
  // message stays unset.
  if (!heartbeat.online) heartbeat.message = u"Status "_s + (status ? lower : u"desconhecido"_s);
  return heartbeat;
}

SpedHeartbeat SpedHeartbeat::offline(QString message) {
  // The defaults do the rest: online stays false, the latency 0 and the generation time unset.
  SpedHeartbeat heartbeat;
  heartbeat.service = kDefaultService;
  heartbeat.message = std::move(message);
  return heartbeat;
}

SpedRecordPage SpedRecordPage::fromJson(const Json& object) {
  SpedRecordPage page;
  page.records = json_read::objectList<SpedRecord>(member(object, "records"));
  // A reply without a page number counts as the first page, as pages are numbered from 1.
  page.page = json_read::spedNullableInt(member(object, "page")).value_or(1);
  page.totalRecords = json_read::spedNullableInt(member(object, "totalRecords")).value_or(0);
  return page;
}
