/*
 * Reads a branch's certificate state from JSON and offers a helper that turns blank text into
 * none.
 */
#include "app/records/certificate_status.h"

#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"

using Json = nlohmann::ordered_json;
using json_read::member;

FiscalDocumentCertificateStatus FiscalDocumentCertificateStatus::fromJson(const Json& object) {
  FiscalDocumentCertificateStatus status;
  status.branchId = json_read::textField(object, "branchId");
  status.hasCertificate = json_read::isLiteralTrue(object, "hasCertificate");
  // The field's initial value is passed as the fallback, so an absent status stays "missing" and
  // that default is written in one place.
  status.status = json_read::textField(object, "status", status.status);
  status.message = json_read::textField(object, "message");
  if (const auto validTo = json_read::asText(member(object, "validTo")))
    status.validTo = parseIsoToLocal(*validTo);
  return status;
}

// " A1 " gives "A1"; null and "  " both give none.
std::optional<QString> FiscalDocumentCertificateStatus::nullableText(const Json& value) {
  const QString text = json_read::asText(value).value_or(QString()).trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}
