/*
 * Builds what the fiscal entry requests carry (query, path arguments, JSON and form bodies) and
 * turns replies into results the screen can act on. List and object loads go through reply
 * policies that decide what counts as a failure. An action reply is reduced to a message and a
 * normalized status, and a manual launch's status then picks its title and toast in
 * xmlLaunchOutcome.
 */
#include "app/features/fiscal_entry/model/fiscal_entry_requests.h"

#include "app/api/failure_texts/fiscal_failure_texts.h"
#include "app/api/reply_read.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// A missing number is sent as an explicit null, so the key is present in the body either way.
Json integerOrNull(const std::optional<qint64>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace

Query fiscalEntryDocumentsQuery() {
  Query query;
  query.append({u"limit"_s, u"500"_s});
  return query;
}

PathArgs fiscalEntryDocumentArgs(qint64 id) {
  PathArgs args;
  args.append({u"id"_s, QString::number(id)});
  return args;
}

// Typed texts are trimmed, while branchId and taxRuleMode go exactly as the form holds them. The
// ordered JSON type keeps the keys in the order they are assigned here.
Json ruleSaveBody(const RuleForm& form) {
  Json body = Json::object();
  body["branchId"] = form.branchId.toStdString();
  body["mainCfop"] = form.mainCfop.trimmed().toStdString();
  body["entryCfop"] = form.entryCfop.trimmed().toStdString();
  body["trelmoOperationId"] = integerOrNull(form.operationId);
  body["trelmoOperationCode"] = integerOrNull(form.operationCode);
  body["operationDescription"] = form.operationDescription.trimmed().toStdString();
  body["taxRuleMode"] = form.taxRuleMode.toStdString();
  body["productRuleSupplierDocuments"] = form.supplierDocuments.trimmed().toStdString();
  body["enabled"] = true;
  return body;
}

ListReplyPolicy fiscalEntryListPolicy() {
  ListReplyPolicy policy;
  policy.noAnswer = policy.refused = policy.notJson = ListReplyPolicy::Shortfall::Fail;
  policy.notJsonText = invalidBackendReplyText();
  return policy;
}

Result<std::optional<Json>> readFiscalEntryObject(const HttpResponse& response) {
  JsonReplyPolicy policy;
  policy.refusal = badStateRefusal;
  policy.notJsonText = invalidBackendReplyText();
  const Result<Json> body = readJsonReply(response, policy);
  if (!body) return body.failure();
  // Valid JSON of another kind is a success holding no object, so callers must check the result
  // first and the optional inside it second.
  if (!body->is_object()) return std::optional<Json>();
  return std::optional<Json>(*body);
}

// Only the body is looked at: the HTTP status plays no part in this result.
Result<ActionReply> readActionReply(const QByteArray& body, const QString& fallback) {
  const Result<Json> decoded = json_read::decode(body);
  if (!decoded) return Failure::exception(invalidBackendReplyText());
  // The trimming and lower-casing matter because xmlLaunchOutcome compares exactly: " Launched "
  // has to arrive as "launched".
  return ActionReply{objectMessage(*decoded, fallback),
                     json_read::textField(*decoded, "status").trimmed().toLower()};
}

XmlLaunchOutcome xmlLaunchOutcome(const QString& status) {
  // A reply without a status counts as launched; a status not named in this function falls to the
  // last line and warns.
  if (status.isEmpty() || status == u"success" || status == u"launched")
    return {u"XML lancado"_s, ToastKind::Success};
  if (status == u"ready_to_launch") return {u"XML validado"_s, ToastKind::Warning};
  if (status == u"already_registered") return {u"Nota ja lancada"_s, ToastKind::Warning};
  return {u"XML aguardando ajustes"_s, ToastKind::Warning};
}

MultipartBody manualXmlForm(QString fileName, QByteArray bytes) {
  MultipartBody form;
  form.files.append(MultipartBody::File(u"file"_s, std::move(fileName), std::move(bytes)));
  return form;
}
