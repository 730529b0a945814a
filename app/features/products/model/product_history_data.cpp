/*
 * Builds the query shared by the audit and topics requests and merges their two replies into one
 * ProductHistoryData. Missing answers are handled first, then refused statuses, and the bodies are
 * parsed only after both. Audit entries are read before topics, so an unreadable audit body is the
 * failure reported even when the topics are unreadable too.
 */
#include "app/features/products/model/product_history_data.h"

#include <algorithm>

#include "app/api/reply_read.h"
#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using json_read::textField;

ProductReturnTopic ProductReturnTopic::fromJson(const Json& object) {
  ProductReturnTopic topic;
  topic.label = textField(object, "label");
  topic.status = textField(object, "status", u"no_return"_s);
  topic.message = textField(object, "message");
  // Without this test a topic that has no date would hand the default text to the date parser.
  // Here receivedAt just stays empty.
  if (!json_read::member(object, "receivedAt").is_null())
    topic.receivedAt = parseIsoToLocal(textField(object, "receivedAt"));
  topic.details = json_read::textListField(object, "details");
  return topic;
}

bool ProductHistoryData::anyTopicReceived() const {
  // The comparison is exact and case-sensitive, and an empty topic list gives false.
  return std::any_of(topics.cbegin(), topics.cend(),
                     [](const ProductReturnTopic& topic) { return topic.status == u"received"; });
}

Query productHistoryQuery(const ProductIntegration& product, const QString& activityPeriod) {
  Query query{{u"branchId"_s, product.branchId},
              {u"productCode"_s, product.code},
              {u"pageSize"_s, u"80"_s}};
  if (activityPeriod != u"all") query.append({u"activityPeriod"_s, activityPeriod});
  return query;
}

Result<ProductHistoryData> productHistoryFromReplies(const Result<HttpResponse>& audit,
                                                     const Result<HttpResponse>& topics) {
  if (!audit) return audit.failure();
  if (!topics) return topics.failure();
  QStringList refused;
  // Both statuses are looked at before failing, so one refusal doesn't hide the other. A 403 with
  // body "A" and a 500 with body "B" give "A" and "B" on two lines, while a 200 and a 500 give "B"
  // alone. A refusal with an empty body still counts, because its empty text is added to the list.
  for (const HttpResponse* response : {&*audit, &*topics})
    if (response->status > 399) refused << QString::fromUtf8(response->body);
  if (!refused.isEmpty()) return Failure::refused(refused.join(u'\n'));

  // Both accepted: a body that is no JSON fails, other JSON than a list gives no elements.
  ListReplyPolicy policy;
  policy.notJson = ListReplyPolicy::Shortfall::Fail;
  policy.notAList = ListReplyPolicy::Shortfall::Empty;
  Result<std::optional<QList<AuditLogEntry>>> entries = readListReply<AuditLogEntry>(audit, policy);
  if (!entries) return entries.failure();
  Result<std::optional<QList<ProductReturnTopic>>> topicList =
      readListReply<ProductReturnTopic>(topics, policy);
  if (!topicList) return topicList.failure();
  ProductHistoryData data;
  // The first star opens the Result, the second the optional inside it. Only the Result was
  // checked above, so this relies on the policy turning a body that is no list into an empty list
  // and not into an empty optional.
  data.entries = **std::move(entries);
  data.topics = **std::move(topicList);
  return data;
}
