/*
 * Builds a branch's diagnostic from one JSON object, field by field, without refusing the object
 * when a field is absent. Texts fall back to empty and dates to none, so a reader of the result
 * must test each date before using it.
 */
#include "app/models/branch_diagnostic.h"

#include <string_view>

#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"

using Json = nlohmann::ordered_json;
using json_read::member;

namespace {

QString textField(const Json& object, std::string_view key) {
  return json_read::asText(member(object, key)).value_or(QString());
}

std::optional<QDateTime> dateField(const Json& object, std::string_view key) {
  // A value without a text form gives no date; otherwise the ISO parser's answer is passed on as
  // it is.
  if (const auto text = json_read::asText(member(object, key))) return parseIsoToLocal(*text);
  return std::nullopt;
}

}  // namespace

BranchDiagnostic BranchDiagnostic::fromJson(const Json& object) {
  BranchDiagnostic diagnostic;
  diagnostic.branchId = textField(object, "branchId");
  diagnostic.branchName = textField(object, "branchName");
  diagnostic.status = healthStateFromApi(json_read::asText(member(object, "status")));
  diagnostic.summary = textField(object, "summary");
  // Anything but an array leaves the issues empty, and items without a text form are skipped, so
  // the list can be shorter than the array.
  if (const Json& issues = member(object, "issues"); issues.is_array())
    for (const Json& issue : issues)
      if (auto text = json_read::asText(issue)) diagnostic.issues.append(std::move(*text));
  diagnostic.lastSped0200At = dateField(object, "lastSped0200At");
  diagnostic.lastPricingAt = dateField(object, "lastPricingAt");
  diagnostic.lastFiscalEntryAt = dateField(object, "lastFiscalEntryAt");
  diagnostic.lastReturnCheckAt = dateField(object, "lastReturnCheckAt");
  return diagnostic;
}
