/*
 * Turns one audit log object into an AuditLogEntry and words its action and values for display.
 * The id is read first, being the one value that can reject the object; the text functions do no
 * JSON reading of their own.
 */
#include "app/records/audit_log_entry.h"

#include "app/helpers/json_read.h"
#include "app/records/monitor_events.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using json_read::textField;

Result<AuditLogEntry> AuditLogEntry::fromJson(const Json& object) {
  const Result<qint64> id = json_read::intOrAbsent(object, "id");
  if (!id) return id.failure();
  AuditLogEntry entry;
  entry.id = *id;
  entry.occurredAt = occurredAtOf(object);
  entry.actionType = textField(object, "actionType");
  entry.branchId = textField(object, "branchId");
  entry.branchName = textField(object, "branchName");
  entry.branchCnpj = textField(object, "branchCnpj");
  entry.productCode = textField(object, "productCode");
  entry.productDescription = textField(object, "productDescription");
  entry.ean = textField(object, "ean");
  entry.ncm = textField(object, "ncm");
  entry.barcode = textField(object, "barcode");
  entry.fieldName = textField(object, "fieldName");
  entry.oldValue = textField(object, "oldValue");
  entry.newValue = textField(object, "newValue");
  // Unreadable data ends as an empty object rather than null, matching the fields' defaults, so
  // both sides of a change have the same shape.
  entry.oldData = json_read::decodeJsonObject(json_read::member(object, "oldData"));
  entry.newData = json_read::decodeJsonObject(json_read::member(object, "newData"));
  entry.details = textField(object, "details");
  entry.roundId = textField(object, "roundId");
  return entry;
}

// An action type not listed here still gets a readable label, so new types need no change before
// they can be shown.
QString auditActionLabel(const AuditLogEntry& entry) {
  if (entry.actionType == u"product_return_applied") return u"Retorno tratado no Trelmo"_s;
  if (entry.actionType == u"product_tax_normalized") return u"Vinculo de tributacao alterado"_s;
  if (entry.actionType == u"product_send_preference_changed")
    return u"Preferencia de envio alterada"_s;
  return u"Alteracao registrada"_s;
}

// Only an empty value becomes "-"; a value of blanks is shown as it is.
QString auditValueText(const QString& label, const QString& value) {
  return label + u": "_s + (value.isEmpty() ? u"-"_s : value);
}
