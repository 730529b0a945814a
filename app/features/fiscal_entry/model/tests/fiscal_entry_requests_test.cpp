/*
 * Pins the JSON body sent when a rule is saved, how the reply to an action is read, and which
 * activity title and toast follow from a manual launch's status. The functions under test take
 * plain values and return plain values, so no backend or event loop is needed.
 */
#include <gtest/gtest.h>

#include "app/features/fiscal_entry/model/fiscal_entry_requests.h"
#include "app/helpers/json_read.h"

// The rule body and the action replies, as pure values.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST(FiscalEntryRequests, TheRuleBodyKeepsItsKeysInOrderWithIntegersOrNull) {
  RuleForm form;
  form.branchId = u"7"_s;
  form.mainCfop = u" 5102 "_s;
  form.entryCfop = u"1102\n"_s;
  form.operationId = 12;
  form.operationDescription = u" Compra "_s;
  form.taxRuleMode = u"xml"_s;
  form.supplierDocuments = u" 123, 456 "_s;
  // The whole text is compared, so key order counts too. Outer blanks are trimmed, the one inside
  // "123, 456" stays, and the operation code that was not set is written as null.
  EXPECT_EQ(json_read::encode(ruleSaveBody(form)),
            R"({"branchId":"7","mainCfop":"5102","entryCfop":"1102","trelmoOperationId":12,)"
            R"("trelmoOperationCode":null,"operationDescription":"Compra","taxRuleMode":"xml",)"
            R"("productRuleSupplierDocuments":"123, 456","enabled":true})");
}

TEST(FiscalEntryRequests, ActionRepliesAndManualLaunchOutcomes) {
  // The status is trimmed and lowercased before use, so " LAUNCHED " matches "launched"; the
  // numeric message becomes text.
  const auto reply = readActionReply(R"({"message": 5, "status": " LAUNCHED "})", u"padrao"_s);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->message, u"5");
  EXPECT_EQ(reply->status, u"launched");
  // Valid JSON without the fields still makes a reply, with the given fallback as message. Empty
  // or unparsable text below makes none.
  const auto bare = readActionReply("[]", u"padrao"_s);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->message, u"padrao");
  EXPECT_EQ(bare->status, u"");
  EXPECT_FALSE(readActionReply("", u"padrao"_s));
  EXPECT_FALSE(readActionReply("ok", u"padrao"_s));

  // An empty status counts as a launch, while ready_to_launch means validated but not launched and
  // so only warns.
  const std::tuple<QString, QString, ToastKind> rows[] = {
      {u"ready_to_launch"_s, u"XML validado"_s, ToastKind::Warning},
      {u"success"_s, u"XML lancado"_s, ToastKind::Success},
      {u"launched"_s, u"XML lancado"_s, ToastKind::Success},
      {u"already_registered"_s, u"Nota ja lancada"_s, ToastKind::Warning},
      {u"waiting_product_link"_s, u"XML aguardando ajustes"_s, ToastKind::Warning},
      {u""_s, u"XML lancado"_s, ToastKind::Success},
  };
  for (const auto& [status, title, toast] : rows) {
    EXPECT_EQ(xmlLaunchOutcome(status).activityTitle, title) << status.toStdString();
    EXPECT_EQ(xmlLaunchOutcome(status).toast, toast) << status.toStdString();
  }
}
