/*
 * Builds what the SPED calls send (path arguments, query, JSON bodies), names the export file and
 * turns HTTP outcomes into results. Each reader sets up a policy saying which shortfalls fail,
 * leaves the parsing to readListReply or readJsonReply, and passes the JSON on to the model's
 * fromJson readers. The query and the file name cut the company root down to its digits in the
 * same way, so both name the same company.
 */
#include "app/features/sped/model/sped_requests.h"

#include "app/api/failure_texts/sped_failure_texts.h"
#include "app/api/reply_read.h"
#include "app/helpers/app_helpers.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using json_read::Json;

namespace {

constexpr qsizetype kRootDigits = 8;

// An absent key is sent as JSON null rather than left out, so the body has the same keys for every
// record.
Json textOrNull(const std::optional<QString>& text) {
  return text ? Json(text->toStdString()) : Json();
}

// The keys both bodies open with.
Json fieldIdentity(const QString& blockCode, const SpedRecord& record, const QString& fieldName) {
  // The JSON type keeps insertion order, so the order of these assignments is the order on the
  // wire; the callers append their own keys after them.
  Json body = Json::object();
  body["blockCode"] = blockCode.toStdString();
  body["recordCode"] = record.code.toStdString();
  body["fieldName"] = fieldName.toStdString();
  body["documentKey"] = textOrNull(record.documentKey);
  body["itemCode"] = textOrNull(record.itemCode);
  return body;
}

constexpr char kUpdatedBy[] = "Tolvara";

// The lists of a load: every shortfall but other JSON than a list fails.
ListReplyPolicy spedListPolicy() {
  ListReplyPolicy policy;
  // No answer, a refusal and a body that is no JSON all fail; other JSON than a list becomes an
  // empty list.
  policy.noAnswer = policy.refused = policy.notJson = ListReplyPolicy::Shortfall::Fail;
  policy.notAList = ListReplyPolicy::Shortfall::Empty;
  policy.refusal = raisedRefusal;
  return policy;
}

template <class T>
Result<QList<T>> readSpedList(const Result<HttpResponse>& reply, const ListReplyPolicy& policy) {
  Result<std::optional<QList<T>>> list = readListReply<T>(reply, policy);
  if (!list) return list.failure();
  // The inner optional is taken without a check, so the policy passed in must turn every shortfall
  // into a failure or an empty list, as spedListPolicy does.
  return **std::move(list);
}

// A consolidation when the reply holds an object, none for other JSON.
Result<std::optional<SpedConsolidation>> readConsolidation(const Result<HttpResponse>& reply,
                                                           const JsonReplyPolicy& policy) {
  const Result<Json> body = readJsonReply(reply, policy);
  if (!body) return body.failure();
  // An empty optional is a success without a consolidation, which callers must tell apart from a
  // failure.
  if (!body->is_object()) return std::optional<SpedConsolidation>();
  return std::optional(SpedConsolidation::fromJson(*body));
}

}  // namespace

PathArgs spedModulePath(const QString& moduleKey) {
  return {{u"module"_s, moduleKey}};
}

PathArgs spedBlockPath(const QString& moduleKey, const QString& blockCode) {
  return {{u"module"_s, moduleKey}, {u"block"_s, blockCode}};
}

Query spedRootQuery(const std::optional<QString>& root, Query base) {
  // "12.345.678/0001-90" becomes 12345678000190 and is sent as 12345678. With seven digits or
  // fewer the base query goes back unchanged.
  const QString digits = onlyDigits(root.value_or(QString()));
  if (digits.size() >= kRootDigits) base.append({u"cnpjRoot"_s, digits.left(kRootDigits)});
  return base;
}

Result<QList<SpedCompanyRoot>> readCompanyRoots(const Result<HttpResponse>& reply) {
  ListReplyPolicy policy = spedListPolicy();
  // A blank body then counts as JSON null, which is no list and so ends as an empty one.
  policy.blankIsNull = true;
  return readSpedList<SpedCompanyRoot>(reply, policy);
}

Result<QList<SpedBlock>> readModuleBlocks(const Result<HttpResponse>& reply) {
  return readSpedList<SpedBlock>(reply, spedListPolicy());
}

Result<std::optional<SpedConsolidation>> readLatestConsolidation(
    const Result<HttpResponse>& reply) {
  JsonReplyPolicy policy;
  // A blank body read as null is no object, so readConsolidation answers none instead of failing.
  policy.blankIsNull = true;
  return readConsolidation(reply, policy);
}

Result<std::optional<SpedConsolidation>> readDailyConsolidation(const Result<HttpResponse>& reply) {
  return readConsolidation(reply, JsonReplyPolicy());
}

SpedHeartbeat readSpedHeartbeat(const Result<HttpResponse>& reply,
                                std::chrono::milliseconds latency) {
  JsonReplyPolicy policy;
  // Only the status goes into the failure, for example "HTTP 503"; the refused reply's body is not
  // used.
  policy.refusal = [](const HttpResponse& refused) {
    return Failure::exception(u"HTTP "_s + QString::number(refused.status));
  };
  // Sends a blank body to the "Resposta invalida" branch below rather than to the failure branch.
  policy.blankIsNull = true;
  const Result<Json> body = readJsonReply(reply, policy);
  if (!body) return SpedHeartbeat::offline(spedErrorMessage(body.failure()));
  if (!body->is_object()) return SpedHeartbeat::offline(u"Resposta invalida"_s);
  return SpedHeartbeat::fromJson(*body, latency);
}

Result<SpedRecordPage> readRecordPage(const Result<HttpResponse>& reply) {
  JsonReplyPolicy policy;
  // With this text set, the reader itself fails on JSON that is no object, so fromJson below needs
  // no check of its own.
  policy.notAnObjectText = invalidSpedReplyText();
  const Result<Json> body = readJsonReply(reply, policy);
  if (!body) return body.failure();
  return SpedRecordPage::fromJson(*body);
}

Json spedFieldEditBody(const QString& blockCode, const SpedRecord& record,
                       const SpedRecordField& field, const QString& value) {
  Json body = fieldIdentity(blockCode, record, field.name);
  // This is the field's originalValue, not the value it held just before this edit, so a second
  // edit of a field sends the same original again.
  body["originalValue"] = field.originalValue.toStdString();
  body["value"] = value.toStdString();
  body["updatedBy"] = kUpdatedBy;
  body["reason"] = "Edicao direta na grade SPED";
  return body;
}

Json spedFieldRollbackBody(const QString& blockCode, const SpedRecord& record,
                           const QString& fieldName) {
  Json body = fieldIdentity(blockCode, record, fieldName);
  // No values are sent: the identity keys alone say which field to roll back.
  body["updatedBy"] = kUpdatedBy;
  return body;
}

QString spedExportFileName(SpedModuleKind kind, const std::optional<QDate>& fiscalDate,
                           const std::optional<QString>& root, const QDate& today) {
  // Only year and month reach the name: 31 March 2025 with root 12.345.678/0001-90 gives
  // "SPED_ICMS_IPI_RAIZ_12345678_202503.txt".
  const QDate date = fiscalDate.value_or(today);
  const QString digits = onlyDigits(root.value_or(QString()));
  const QString rootPart =
      digits.size() >= kRootDigits ? u"_RAIZ_"_s + digits.left(kRootDigits) : QString();
  return (kind == SpedModuleKind::IcmsIpi ? u"SPED_ICMS_IPI"_s : u"EFD_CONTRIBUICOES"_s) +
         rootPart + u'_' + QString::number(date.year()) +
         u"%1"_s.arg(date.month(), 2, 10, QLatin1Char('0')) + u".txt"_s;
}
