/*
 * Translates between the clean-up's JSON and its C++ values: a reply becomes a result with its
 * groups, and the chosen scope becomes a request body. On the sending side
 * deduplicationBranchCode() has to run first, since deduplicationBody() takes the ready code and
 * places it as it stands.
 */
#include "app/features/settings/model/fiscal_deduplication_result.h"

#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

FiscalDeduplicationGroup FiscalDeduplicationGroup::fromJson(const Json& object) {
  FiscalDeduplicationGroup group;
  group.taxType = json_read::asText(json_read::member(object, "taxType")).value_or(QString());
  group.codFilial = json_read::jsonInt(object, {"codFilial"});
  group.survivorId = json_read::jsonInt(object, {"survivorId"});
  group.duplicateRules = json_read::jsonInt(object, {"duplicateRules"});
  group.productsToMove = json_read::jsonInt(object, {"productsToMove"});
  return group;
}

Result<FiscalDeduplicationResult> FiscalDeduplicationResult::fromJson(const Json& object) {
  FiscalDeduplicationResult result;
  // canApply() lets a result through while this flag is false, so a value that cannot be read must
  // stop the reading rather than pass for false.
  const Result<bool> applied = json_read::boolOrAbsent(object, "applied");
  if (!applied) return applied.failure();
  result.applied = *applied;
  result.groupsFound = json_read::jsonInt(object, {"groupsFound"});
  result.productsMoved = json_read::jsonInt(object, {"productsMoved"});
  result.rulesExcluded = json_read::jsonInt(object, {"rulesExcluded"});
  result.groups =
      json_read::objectList<FiscalDeduplicationGroup>(json_read::member(object, "groups"));
  return result;
}

QString deduplicationTaxTypeLabel(const QString& taxType) {
  // The upper-case copy serves the comparison alone: "icms_detalhe" gives "ICMS detalhe", while an
  // unknown "abc" comes back as "abc".
  const QString upper = taxType.toUpper();
  if (upper == u"ICMS"_s) return u"ICMS"_s;
  if (upper == u"ICMS_DETALHE"_s) return u"ICMS detalhe"_s;
  if (upper == u"PIS_COFINS"_s) return u"PIS/COFINS"_s;
  return taxType;
}

std::optional<Json> deduplicationBranchCode(const QString& registrationBranch) {
  if (registrationBranch == u"all"_s) return Json(nullptr);
  // A branch id that is no whole number names no registration branch: sending null would widen
  // the run to every branch.
  bool whole = false;
  // The text must be a number from end to end: "12" gives 12, while "12A" leaves whole false and
  // gives none.
  const qint64 code = registrationBranch.toLongLong(&whole);
  if (!whole) return std::nullopt;
  return Json(code);
}

Json deduplicationBody(bool apply, const Json& branchCode, bool includeIcms,
                       bool includePisCofins) {
  // ordered_json keeps keys in the order of insertion, so the order of these assignments is the
  // order in the text sent.
  Json body = Json::object();
  body["apply"] = apply;
  body["codFilialCadastro"] = branchCode;
  body["includeIcms"] = includeIcms;
  body["includePisCofins"] = includePisCofins;
  body["maxGroups"] = 500;
  return body;
}

bool confirmsDeduplication(const QString& typed) {
  return typed.trimmed().toUpper() == u"SANEAR"_s;
}
