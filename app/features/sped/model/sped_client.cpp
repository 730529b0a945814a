/*
 * Turns SPED choices into request paths, queries and JSON bodies, and reads the heartbeat and the
 * latest consolidation back from the service. The two loaders check a reply in the same order:
 * failed call, refused status, empty body, unreadable JSON, JSON that is no object. They differ in
 * the outcome, since the heartbeat turns every problem into an offline state while the
 * consolidation keeps failures apart from having no data.
 */
#include "app/features/sped/model/sped_client.h"

#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/helpers/app_helpers.h"
#include "app/helpers/json_read.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"

using namespace Qt::StringLiterals;
using json_read::Json;

namespace {

constexpr qsizetype kRootDigits = 8;

// An absent text becomes an explicit JSON null, so its key is still present in the body.
Json textOrNull(const std::optional<QString>& text) {
  return text ? Json(text->toStdString()) : Json();
}

// The keys both bodies open with.
Json fieldIdentity(const QString& blockCode, const SpedRecord& record, const QString& fieldName) {
  // The ordered JSON type keeps keys as inserted, so the order of these assignments is the order
  // sent; callers append their own keys after them.
  Json body = Json::object();
  body["blockCode"] = blockCode.toStdString();
  body["recordCode"] = record.code.toStdString();
  body["fieldName"] = fieldName.toStdString();
  body["documentKey"] = textOrNull(record.documentKey);
  body["itemCode"] = textOrNull(record.itemCode);
  return body;
}

constexpr char kUpdatedBy[] = "Tolvara";

}  // namespace

QString spedErrorMessage(const Failure& failure) {
  // Trimming comes before the emptiness test, so a message of blanks only also gets the default
  // text.
  const QString text =
      (failure.kind == Failure::Kind::Exception ? failure.message : failure.text()).trimmed();
  return text.isEmpty() ? u"Nao foi possivel consultar o motor SPED."_s : text;
}

PathArgs spedModulePath(const QString& moduleKey) {
  return {{u"module"_s, moduleKey}};
}

PathArgs spedBlockPath(const QString& moduleKey, const QString& blockCode) {
  return {{u"module"_s, moduleKey}, {u"block"_s, blockCode}};
}

Query spedRootQuery(const std::optional<QString>& root, Query base) {
  // Punctuation is dropped before counting: "12.345.678/0001-90" has 14 digits and sends 12345678,
  // while "1234567" has 7 and adds nothing to the query.
  const QString digits = onlyDigits(root.value_or(QString()));
  if (digits.size() >= kRootDigits) base.append({u"cnpjRoot"_s, digits.left(kRootDigits)});
  return base;
}

QCoro::Task<SpedHeartbeat> loadSpedHeartbeat(AppContext& context) {
  const QDateTime sent = context.clock.now();
  const Result<HttpResponse> response =
      co_await callService(context, Service::Sped, sped_api::kHealth);
  // Taken as soon as the reply arrives, so reading the body does not count as latency.
  const std::chrono::milliseconds latency(sent.msecsTo(context.clock.now()));
  if (!response) co_return SpedHeartbeat::offline(spedErrorMessage(response.failure()));
  // A refusal shows only its status, such as "HTTP 503"; its body is not read.
  if (response->status >= 400)
    co_return SpedHeartbeat::offline(u"HTTP "_s + QString::number(response->status));
  if (response->body.trimmed().isEmpty()) co_return SpedHeartbeat::offline(u"Resposta invalida"_s);
  const Result<Json> decoded = json_read::decode(response->body);
  if (!decoded) co_return SpedHeartbeat::offline(spedErrorMessage(decoded.failure()));
  if (!decoded->is_object()) co_return SpedHeartbeat::offline(u"Resposta invalida"_s);
  co_return SpedHeartbeat::fromJson(*decoded, latency);
}

QCoro::Task<Result<std::optional<SpedConsolidation>>> loadSpedModuleSummary(
    AppContext& context, QString moduleKey, std::optional<QString> root) {
  const Result<HttpResponse> response =
      co_await callService(context, Service::Sped, sped_api::kLatestConsolidation,
                           spedModulePath(moduleKey), spedRootQuery(root));
  if (!response) co_return response.failure();
  const Result<HttpResponse> checked = statusOrRaise(*response);
  if (!checked) co_return checked.failure();
  // An empty body, like JSON that is not an object further down, means there is no consolidation
  // yet. Callers must tell this empty success from a failure.
  if (response->body.trimmed().isEmpty()) co_return std::optional<SpedConsolidation>();
  const Result<Json> decoded = json_read::decode(response->body);
  if (!decoded) co_return decoded.failure();
  if (!decoded->is_object()) co_return std::optional<SpedConsolidation>();
  co_return std::optional(SpedConsolidation::fromJson(*decoded));
}

Json spedFieldEditBody(const QString& blockCode, const SpedRecord& record,
                       const SpedRecordField& field, const QString& value) {
  Json body = fieldIdentity(blockCode, record, field.name);
  // The value before the edit travels with the new one; the rollback body carries neither, only
  // the field's identity and who asked.
  body["originalValue"] = field.originalValue.toStdString();
  body["value"] = value.toStdString();
  body["updatedBy"] = kUpdatedBy;
  body["reason"] = "Edicao direta na grade SPED";
  return body;
}

Json spedFieldRollbackBody(const QString& blockCode, const SpedRecord& record,
                           const QString& fieldName) {
  Json body = fieldIdentity(blockCode, record, fieldName);
  body["updatedBy"] = kUpdatedBy;
  return body;
}

QString spedExportFileName(SpedModuleKind kind, const std::optional<QDate>& fiscalDate,
                           const std::optional<QString>& root, const QDate& today) {
  const QDate date = fiscalDate.value_or(today);
  const QString digits = onlyDigits(root.value_or(QString()));
  // A root with fewer than 8 digits leaves the whole part out, so the name never carries a partial
  // root.
  const QString rootPart =
      digits.size() >= kRootDigits ? u"_RAIZ_"_s + digits.left(kRootDigits) : QString();
  // The day is dropped and the month padded to two digits: ICMS/IPI for root 12345678 in March
  // 2024 gives "SPED_ICMS_IPI_RAIZ_12345678_202403.txt".
  return (kind == SpedModuleKind::IcmsIpi ? u"SPED_ICMS_IPI"_s : u"EFD_CONTRIBUICOES"_s) +
         rootPart + u'_' + QString::number(date.year()) +
         u"%1"_s.arg(date.month(), 2, 10, QLatin1Char('0')) + u".txt"_s;
}
