/*
 * Reads the fiscal documents' JSON into records, and derives from them the short texts and yes/no
 * answers asked of a document or a branch. Each fromJson fills its record field by field; amounts
 * and times stay optional, so a missing amount can be told from zero, while whole numbers mostly
 * take a fallback. The kind code, the number with its series and the event test come from helpers
 * shared by the listed items and the details, so both name and class a document by the same rules.
 */
#include "app/features/fiscal_documents/model/fiscal_document_records.h"

#include <QRegularExpression>
#include <cmath>

#include "app/features/fiscal_documents/model/fiscal_document_texts.h"
#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using json_read::isLiteralTrue;
using json_read::member;
using json_read::textField;

namespace fiscal_read {

// Gives a number only for a text that is one from end to end; no text, a malformed one or one out
// of range gives nothing rather than 0.
std::optional<double> decimal(const Json& value) {
  const std::optional<QString> text = json_read::asText(value);
  if (!text) return std::nullopt;
  // A point is the only decimal mark: "1.234,56" is no number here.
  static const QRegularExpression number(u"^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"_s);
  // Blanks around the number are dropped first, since the pattern is anchored at both ends: "
  // 12.50 " reads as 12.5.
  const QString trimmed = text->trimmed();
  if (!number.match(trimmed).hasMatch()) return std::nullopt;
  bool ok = false;
  const double parsed = trimmed.toDouble(&ok);
  // A well-formed text can still be too large for a double: "1e999" passes the pattern and is
  // refused here.
  if (!ok || !std::isfinite(parsed)) return std::nullopt;
  return parsed;
}

// Nothing when the value has no text; otherwise the answer is parseIsoToLocal's, in local time.
std::optional<QDateTime> time(const Json& value) {
  const std::optional<QString> text = json_read::asText(value);
  if (!text) return std::nullopt;
  return parseIsoToLocal(*text);
}

}  // namespace fiscal_read

namespace {

std::optional<double> decimalField(const Json& object, std::string_view key) {
  return fiscal_read::decimal(member(object, key));
}

std::optional<QDateTime> timeField(const Json& object, std::string_view key) {
  return fiscal_read::time(member(object, key));
}

// The fallback stands in when no whole number can be read, so a caller cannot tell it from the
// same number sent.
qint64 integerField(const Json& object, std::string_view key, qint64 fallback) {
  return json_read::readNullableInt(member(object, key)).value_or(fallback);
}

// A missing or empty kind code is the one the access key holds.
QString kindCodeOf(const Json& object, const QString& accessKey) {
  const QString code = textField(object, "documentModel");
  return code.isEmpty() ? fiscalDocumentKindCodeFromAccessKey(accessKey) : code;
}

// Number "123" and series "1" give "NF 123 serie 1"; without a number it is "NFe serie 1", and
// without either just "NFe".
QString numberAndSeries(const QString& number, const QString& series) {
  QString text = number.isEmpty() ? u"NFe"_s : u"NF "_s + number;
  if (!series.isEmpty()) text += u" serie "_s + series;
  return text;
}

// Found anywhere in the type and in any case, so "procEventoNFe" counts as an event.
bool isEvent(const QString& documentType) {
  return documentType.toLower().contains(u"evento");
}

}  // namespace

bool FiscalDocumentsBranch::ready() const {
  // All three must hold, and the status is compared exactly, case included.
  return enabled && hasCertificate && certificateStatus == u"ready";
}

FiscalDocumentsBranch FiscalDocumentsBranch::fromJson(const Json& object) {
  FiscalDocumentsBranch branch;
  branch.branchId = textField(object, "branchId");
  branch.branchName = textField(object, "branchName");
  branch.cnpj = textField(object, "cnpj");
  branch.uf = textField(object, "uf");
  branch.enabled = isLiteralTrue(object, "enabled");
  branch.hasCertificate = isLiteralTrue(object, "hasCertificate");
  // The record's own default is passed as the fallback, so a missing status keeps the one the
  // struct declares.
  branch.certificateStatus = textField(object, "certificateStatus", branch.certificateStatus);
  branch.certificateMessage = textField(object, "certificateMessage");
  branch.ultNsu = json_read::optionalText(object, "ultNsu");
  branch.maxNsu = json_read::optionalText(object, "maxNsu");
  branch.lastStatusCode = json_read::optionalText(object, "lastStatusCode");
  branch.lastStatusMessage = json_read::optionalText(object, "lastStatusMessage");
  branch.lastDistributionAt = timeField(object, "lastDistributionAt");
  return branch;
}

// The branch is part of the key, so one access key held by two branches gives two selections:
// "1|K" and "2|K".
QString FiscalDocumentItem::selectionKey() const {
  return branchId + u'|' + accessKey;
}

QString FiscalDocumentItem::displayNumber() const {
  return numberAndSeries(number, series);
}

bool FiscalDocumentItem::isEventFile() const {
  return isEvent(documentType);
}

// Both tests are needed: the kind code and the document type are separate fields, so an event file
// can carry kind 55 too.
bool FiscalDocumentItem::canSendToFiscalEntry() const {
  return kindCode == u"55" && !isEventFile();
}

bool FiscalDocumentItem::isFiscalEntryWritten() const {
  return fiscalEntryStatus == kWrittenFiscalEntryStatus;
}

// The CFOP is compared as text, digits only: "5910" matches, "5.910" does not.
bool FiscalDocumentItem::isBonusCfop() const {
  return mainCfop == u"5910" || mainCfop == u"6910";
}

// A total of 0 is shown as money; the dash is for no total at all.
QString FiscalDocumentItem::valueLabel() const {
  return totalValue ? formatFiscalDocumentCurrency(*totalValue) : u"-"_s;
}

FiscalDocumentItem FiscalDocumentItem::fromJson(const Json& object) {
  FiscalDocumentItem item;
  item.branchId = textField(object, "branchId");
  item.branchName = textField(object, "branchName");
  item.accessKey = textField(object, "accessKey");
  item.documentType = textField(object, "documentType");
  // Must come after accessKey is read: the key is where the code is taken from when the JSON gives
  // none.
  item.kindCode = kindCodeOf(object, item.accessKey);
  item.manifestationStatus = textField(object, "manifestationStatus", item.manifestationStatus);
  item.issuerName = textField(object, "issuerName");
  item.issuerCnpj = textField(object, "issuerCnpj");
  item.recipientCnpj = textField(object, "recipientCnpj");
  item.series = textField(object, "series");
  item.number = textField(object, "number");
  item.issuedAt = timeField(object, "issuedAt");
  item.totalValue = decimalField(object, "totalValue");
  item.nsu = json_read::optionalText(object, "nsu");
  item.mainCfop = textField(object, "mainCfop");
  item.hasXml = isLiteralTrue(object, "hasXml");
  // As with manifestationStatus above, a missing status leaves the struct's default in place.
  item.fiscalEntryStatus = textField(object, "fiscalEntryStatus", item.fiscalEntryStatus);
  item.trelmoEntryId = json_read::readNullableInt(member(object, "trelmoEntryId"));
  item.fiscalEntryUpdatedAt = timeField(object, "fiscalEntryUpdatedAt");
  return item;
}

FiscalDocumentDetailItem FiscalDocumentDetailItem::fromJson(const Json& object) {
  FiscalDocumentDetailItem item;
  // An item without a readable number gets 0, and the table shows that 0; the amounts below stay
  // empty instead and show as "-".
  item.itemNumber = integerField(object, "itemNumber", 0);
  item.productCode = textField(object, "productCode");
  item.ean = textField(object, "ean");
  item.description = textField(object, "description");
  item.ncm = textField(object, "ncm");
  item.cfop = textField(object, "cfop");
  item.unit = textField(object, "unit");
  item.quantity = decimalField(object, "quantity");
  item.unitValue = decimalField(object, "unitValue");
  item.totalValue = decimalField(object, "totalValue");
  item.cst = textField(object, "cst");
  item.icmsValue = decimalField(object, "icmsValue");
  return item;
}

QString FiscalDocumentDetails::kindLabel() const {
  // Tested before the kind codes, so an event of kind 55 is labelled "Evento" and not "55 - NF-e".
  // A code with no label here is shown as it is.
  if (isEvent(documentType)) return u"Evento"_s;
  if (kindCode == u"55") return u"55 - NF-e"_s;
  if (kindCode == u"65") return u"65 - NFC-e"_s;
  if (kindCode == u"57") return u"57 - CT-e"_s;
  if (kindCode.isEmpty()) return u"-"_s;
  return kindCode;
}

// The branch's name stands in for a missing issuer: "NF 123 serie 1 - " is followed by the issuer,
// or else by the branch.
QString FiscalDocumentDetails::displayNumber() const {
  return numberAndSeries(number, series) + u" - "_s +
         (issuerName.isEmpty() ? branchName : issuerName);
}

FiscalDocumentDetails FiscalDocumentDetails::fromJson(const Json& object) {
  FiscalDocumentDetails details;
  details.branchName = textField(object, "branchName");
  details.accessKey = textField(object, "accessKey");
  details.documentType = textField(object, "documentType");
  // Read after the access key for the same reason as in FiscalDocumentItem::fromJson.
  details.kindCode = kindCodeOf(object, details.accessKey);
  // No default is passed for the two statuses here, unlike in the listed items, so the two records
  // can differ when the JSON leaves one out.
  details.manifestationStatus = textField(object, "manifestationStatus");
  details.fiscalEntryStatus = textField(object, "fiscalEntryStatus");
  details.issuerName = textField(object, "issuerName");
  details.issuerCnpj = textField(object, "issuerCnpj");
  details.recipientName = textField(object, "recipientName");
  details.recipientCnpj = textField(object, "recipientCnpj");
  details.series = textField(object, "series");
  details.number = textField(object, "number");
  details.issuedAt = timeField(object, "issuedAt");
  details.totalValue = decimalField(object, "totalValue");
  details.protocol = json_read::optionalText(object, "protocol");
  details.nsu = json_read::optionalText(object, "nsu");
  details.mainCfop = textField(object, "mainCfop");
  details.hasXml = isLiteralTrue(object, "hasXml");
  details.items = json_read::objectList<FiscalDocumentDetailItem>(member(object, "items"));
  return details;
}

// Sets only the message and the page asked for, so the place in the list is kept; the counts, the
// lists and engineOnline stay at the struct's defaults.
FiscalDocumentsOverview FiscalDocumentsOverview::offline(QString message, qint64 page,
                                                         qint64 pageSize) {
  FiscalDocumentsOverview overview;
  overview.engineMessage = std::move(message);
  overview.documentsPage = page;
  overview.documentsPageSize = pageSize;
  return overview;
}

FiscalDocumentsOverview FiscalDocumentsOverview::fromJson(const Json& object) {
  FiscalDocumentsOverview overview;
  overview.engineOnline = isLiteralTrue(object, "engineOnline");
  overview.engineMessage = textField(object, "engineMessage");
  overview.branchesMissingCertificate = integerField(object, "branchesMissingCertificate", 0);
  overview.documentsTotal = integerField(object, "documentsTotal", 0);
  overview.documentsPendingManifestation = integerField(object, "documentsPendingManifestation", 0);
  overview.documentsManifested = integerField(object, "documentsManifested", 0);
  // Paging falls back to the first page of 50, where the counts fall back to 0: a JSON without
  // paging fields still describes a valid page.
  overview.documentsPage = integerField(object, "documentsPage", 1);
  overview.documentsPageSize = integerField(object, "documentsPageSize", 50);
  overview.documentsTotalFiltered = integerField(object, "documentsTotalFiltered", 0);
  overview.documentsHasNextPage = isLiteralTrue(object, "documentsHasNextPage");
  overview.lastDistributionAt = timeField(object, "lastDistributionAt");
  overview.branches = json_read::objectList<FiscalDocumentsBranch>(member(object, "branches"));
  overview.documents = json_read::objectList<FiscalDocumentItem>(member(object, "documents"));
  return overview;
}
