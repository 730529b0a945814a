/*
 * Reads one pending CFOP rule from JSON, with the texts, lists and counts each going through a
 * tolerant reader.
 */
#include "app/records/cfop_pending_rule.h"

#include "app/helpers/json_read.h"

using Json = nlohmann::ordered_json;
using json_read::member;

CfopPendingRule CfopPendingRule::fromJson(const Json& object) {
  CfopPendingRule rule;
  rule.branchId = json_read::textField(object, "branchId");
  rule.branchName = json_read::textField(object, "branchName");
  // The field's own initial value serves as the fallback, so a rule without an operation keeps
  // "V".
  rule.operation = json_read::textField(object, "operation", rule.operation);
  rule.csts = json_read::textListField(object, "csts");
  rule.products = json_read::readPricingInt(member(object, "products"));
  rule.returns = json_read::readPricingInt(member(object, "returns"));
  rule.reason = json_read::textField(object, "reason");
  rule.sampleProducts = json_read::textListField(object, "sampleProducts");
  return rule;
}
