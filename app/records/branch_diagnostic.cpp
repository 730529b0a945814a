/*
 * Reads one branch's diagnostic field by field, each with its own fallback, so one bad value never
 * costs the others.
 */
#include "app/records/branch_diagnostic.h"

#include <string_view>

#include "app/helpers/json_read.h"

using Json = nlohmann::ordered_json;
using json_read::member;
using json_read::textField;

BranchDiagnostic BranchDiagnostic::fromJson(const Json& object) {
  BranchDiagnostic diagnostic;
  diagnostic.branchId = textField(object, "branchId");
  diagnostic.branchName = textField(object, "branchName");
  // A missing status reads as Stopped, unlike a missing health in BranchConfig, which reads as
  // Healthy.
  diagnostic.status = healthStateFromApi(json_read::asText(member(object, "status")));
  diagnostic.summary = textField(object, "summary");
  // Anything but an array leaves the list empty; entries without a text form are skipped and the
  // rest keep their order.
  if (const Json& issues = member(object, "issues"); issues.is_array())
    for (const Json& issue : issues)
      if (auto text = json_read::asText(issue)) diagnostic.issues.append(std::move(*text));
  diagnostic.lastSped0200At = json_read::localDateTime(object, "lastSped0200At");
  diagnostic.lastPricingAt = json_read::localDateTime(object, "lastPricingAt");
  diagnostic.lastFiscalEntryAt = json_read::localDateTime(object, "lastFiscalEntryAt");
  diagnostic.lastReturnCheckAt = json_read::localDateTime(object, "lastReturnCheckAt");
  return diagnostic;
}
