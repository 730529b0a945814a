/*
 * Translates between the model's values and the monitor service: filters become query parameters,
 * actions become JSON bodies or a download URL, and replies become typed results. The functions
 * keep no state. The readers first pass the response through jsonReply or objectReply and return
 * that failure unchanged, so callers handle a bad status and a bad body alike.
 */
#include "app/features/fiscal_documents/model/fiscal_documents_requests.h"

#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/failure_texts/fiscal_failure_texts.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

QString flag(bool value) {
  return value ? u"true"_s : u"false"_s;
}

// A status of 400 or above fails with its message, a body that is no JSON with the screen's
// "Resposta invalida do backend.".
Result<Json> jsonReply(const Result<HttpResponse>& response) {
  // The text for JSON that is not an object is left unset here, so the outcome readers must handle
  // arrays and plain values themselves.
  JsonReplyPolicy policy;
  policy.notJsonText = invalidBackendReplyText();
  return readJsonReply(response, policy);
}

// The same, and any JSON but an object fails with that text too.
Result<Json> objectReply(const Result<HttpResponse>& response) {
  JsonReplyPolicy policy;
  // emplace returns the text it has just stored, so both cases get the same wording.
  policy.notJsonText = policy.notAnObjectText.emplace(invalidBackendReplyText());
  return readJsonReply(response, policy);
}

}  // namespace

// The page, its size and the three switches go out each time, a switch that is off as "false"; the
// rest only when it narrows the search. Page 2 with branch "all" and issuer " abc " sends page=2
// and issuer=abc, but no branchId.
Query overviewQuery(const FiscalDocumentsQuery& q) {
  Query query{{u"page"_s, QString::number(q.page)}, {u"pageSize"_s, QString::number(q.pageSize)}};
  const auto choice = [&query](const QString& key, const QString& value) {
    if (value != u"all") query.append({key, value});
  };
  choice(u"branchId"_s, q.branch);
  choice(u"manifestationStatus"_s, q.manifestation);
  choice(u"fileStatus"_s, q.file);
  choice(u"documentModel"_s, q.documentModel);
  choice(u"fiscalEntryStatus"_s, q.fiscalEntry);
  query.append({u"hideParticipantEntryDocuments"_s, flag(q.hideParticipantEntryDocuments)});
  query.append({u"hideEventFiles"_s, flag(q.hideEventFiles)});
  query.append({u"hideSefazSummaries"_s, flag(q.hideSefazSummaries)});
  const auto text = [&query](const QString& key, const QString& value) {
    const QString trimmed = value.trimmed();
    if (!trimmed.isEmpty()) query.append({key, trimmed});
  };
  text(u"accessKey"_s, q.accessKey);
  text(u"issuer"_s, q.issuer);
  text(u"series"_s, q.series);
  text(u"number"_s, q.number);
  return query;
}

// The justification key is absent, not empty, when the text is blank. toStdString gives UTF-8, the
// encoding the JSON library expects.
Json manifestBody(const QString& eventCode, const QString& justification) {
  Json body = Json::object();
  body["eventCode"] = eventCode.toStdString();
  body["sequence"] = 1;
  const QString trimmed = justification.trimmed();
  if (!trimmed.isEmpty()) body["justification"] = trimmed.toStdString();
  return body;
}

// Keeps the order of the documents and sends only the two values that identify each. An empty list
// would give an empty array, but runFiscalEntryAction returns before that.
Json fiscalEntryBody(const QString& action, const QList<FiscalDocumentItem>& documents) {
  Json list = Json::array();
  for (const FiscalDocumentItem& document : documents) {
    Json entry = Json::object();
    entry["branchId"] = document.branchId.toStdString();
    entry["accessKey"] = document.accessKey.toStdString();
    list.push_back(std::move(entry));
  }
  Json body = Json::object();
  body["action"] = action.toStdString();
  body["documents"] = std::move(list);
  return body;
}

Result<QUrl> fiscalDocumentDownloadUrl(const QString& base, const FiscalDocumentItem& document,
                                       const QString& kind) {
  const PathArgs args{
      {u"branchId"_s, document.branchId}, {u"accessKey"_s, document.accessKey}, {u"kind"_s, kind}};
  return buildUrl(base, monitor_api::kFiscalDocumentDownloadPath, args,
                  SegmentEncoding::PathSegment, {});
}

Result<SefazOutcome> readSefazOutcome(const Result<HttpResponse>& response, const QString& doneText,
                                      const QString& refusedText) {
  const Result<Json> body = jsonReply(response);
  if (!body) return body.failure();
  // Only a boolean false is a refusal; a missing "ok" or one of another type counts as done. A
  // body of just {"ok": false} is refused with refusedText.
  const Json& ok = json_read::member(*body, "ok");
  // The engine answers 200 with "ok" false when SEFAZ or the engine itself refused.
  if (ok.is_boolean() && !ok.get<bool>())
    return SefazOutcome{true,
                        json_read::firstText(*body, {"message", "xMotivo", "error"}, refusedText)};
  return SefazOutcome{false, body->is_object() ? objectMessage(*body, doneText) : doneText};
}

Result<FiscalEntryOutcome> readFiscalEntryOutcome(const Result<HttpResponse>& response,
                                                  const QString& doneText) {
  const Result<Json> body = jsonReply(response);
  if (!body) return body.failure();
  // JSON that is not an object has no fields to read, so it passes as a success with the caller's
  // text.
  if (!body->is_object()) return FiscalEntryOutcome{doneText, u"success"_s};
  return FiscalEntryOutcome{objectMessage(*body, doneText),
                            json_read::textField(*body, "status", u"success"_s)};
}

// The model's load runs this away from the window's thread, so it must work from its argument
// alone and leave the model and the UI untouched.
Result<FiscalDocumentsOverview> readOverview(const Result<HttpResponse>& response) {
  const Result<Json> body = objectReply(response);
  if (!body) return body.failure();
  return FiscalDocumentsOverview::fromJson(*body);
}

Result<FiscalDocumentDetails> readDetails(const Result<HttpResponse>& response) {
  const Result<Json> body = objectReply(response);
  if (!body) return body.failure();
  return FiscalDocumentDetails::fromJson(*body);
}
