/*
 * Builds what the products screen sends: the queries for a page, the filter options and the tax
 * dashboard, and the body that stores a do-not-send preference. It also reads stored preferences
 * back into a key set. Filters that narrow nothing are left out of the page query and not sent
 * with a neutral value. The key set is built with productBlockKeyFromParts, so its keys can be
 * compared directly with productBlockKey of a listed product.
 */
#include "app/features/products/model/product_requests.h"

#include "app/features/products/model/product_condition.h"
#include "app/helpers/json_read.h"
#include "app/records/branch_config.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

void addIfSet(Query& query, const QString& key, const std::optional<QString>& value) {
  // Only an unset optional is left out. One that holds an empty text is still sent, with an empty
  // value.
  if (value) query.append({key, *value});
}

void addUnlessAll(Query& query, const QString& key, const QString& value) {
  if (value != u"all") query.append({key, value});
}

}  // namespace

Query productPageQuery(qint64 page, const ProductListFilters& filters) {
  Query query{{u"page"_s, QString::number(page)},
              {u"pageSize"_s, QString::number(kProductPageSize)}};
  addUnlessAll(query, u"branchId"_s, filters.selectedBranchId);
  addIfSet(query, u"groupId"_s, filters.groupId);
  addIfSet(query, u"subgroupId"_s, filters.subgroupId);
  addIfSet(query, u"departmentId"_s, filters.departmentId);
  if (const auto condition = conditionOfTab(filters.selectedTab))
    query.append({u"condition"_s, conditionApiText(*condition)});
  // The text "  leite " is sent as "leite", and a search of blanks alone adds nothing.
  if (const QString search = filters.searchText.trimmed(); !search.isEmpty())
    query.append({u"search"_s, search});
  if (filters.includeInactive) query.append({u"includeInactive"_s, u"true"_s});
  if (filters.hideDoNotSend) query.append({u"hideDoNotSend"_s, u"true"_s});
  // The section comes after the flags, apart from the other three levels, because the order of
  // these calls is the order of the keys in the query.
  addIfSet(query, u"sectionId"_s, filters.sectionId);
  addUnlessAll(query, u"lc224"_s, filters.lc224Filter);
  addUnlessAll(query, u"taxChanged"_s, filters.taxChangedFilter);
  addUnlessAll(query, u"activityPeriod"_s, filters.activityPeriodFilter);
  return query;
}

Query productFiltersQuery(const QString& selectedBranchId) {
  Query query;
  addUnlessAll(query, u"branchId"_s, selectedBranchId);
  return query;
}

Query taxDashboardQuery(const ProductListFilters& filters) {
  // Here the flag is sent as "false" too, while the page query leaves it out when it is off.
  Query query{{u"hideDoNotSend"_s, filters.hideDoNotSend ? u"true"_s : u"false"_s}};
  addUnlessAll(query, u"branchId"_s, filters.selectedBranchId);
  return query;
}

Json productPreferenceBody(const ProductIntegration& product, const QList<BranchConfig>& branches,
                           bool doNotSend) {
  // The pointer is null for a branch that isn't listed, so the CNPJ below is read only after a
  // test.
  const BranchConfig* branch = branchById(branches, product.branchId);
  Json body = Json::object();
  // toStdString() gives UTF-8, the encoding the JSON library expects for its strings.
  body["branchId"] = product.branchId.toStdString();
  body["branchName"] = product.branch.toStdString();
  body["branchCnpj"] = branch ? branch->cnpj.toStdString() : std::string();
  body["productCode"] = product.code.toStdString();
  body["productDescription"] = product.description.toStdString();
  body["ean"] = product.ean.toStdString();
  body["ncm"] = product.ncm.toStdString();
  body["barcode"] = product.barcode.toStdString();
  body["doNotSend"] = doNotSend;
  // Taking the mark off sends an explicit null, so the "reason" key is present in both cases.
  body["reason"] = doNotSend ? Json("Marcado manualmente no monitor") : Json(nullptr);
  return body;
}

QSet<QString> blockedProductKeys(const QList<Json>& preferences) {
  QSet<QString> keys;
  for (const Json& preference : preferences) {
    if (!json_read::isLiteralTrue(preference, "doNotSend")) continue;
    const QString key = productBlockKeyFromParts(json_read::textField(preference, "branchId"),
                                                 json_read::textField(preference, "productCode"));
    // Products without a branch id or a code all share the empty key. Storing it here would make
    // every one of them look blocked because of a single incomplete preference.
    if (!key.isEmpty()) keys.insert(key);
  }
  return keys;
}
