/*
 * Reads the tax dashboard reply from JSON and prepares it for display. Parsing nests: the
 * dashboard builds its topics, and each topic builds its current and initial counts.
 * shownTaxTopics then reduces whatever topics came to a fixed list, and earliestTaxCapture can
 * pick the oldest capture time from such a list.
 */
#include "app/features/products/model/product_tax_dashboard_data.h"

#include <cmath>

#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using json_read::jsonInt;

ProductTaxStatusCountsData ProductTaxStatusCountsData::fromJson(const Json& object) {
  ProductTaxStatusCountsData counts;
  counts.total = jsonInt(object, {"total"});
  counts.correct = jsonInt(object, {"correct"});
  counts.pending = jsonInt(object, {"pending"});
  counts.received = jsonInt(object, {"received"});
  counts.attention = jsonInt(object, {"attention"});
  return counts;
}

qint64 ProductTaxStatusCountsData::returnedPercent() const {
  // Guards the division below.
  if (total == 0) return 0;
  // Pending products are left out of the sum. With a total of 8 and one correct product, 12.5 is
  // rounded to 13.
  return std::llround(double(correct + received + attention) / double(total) * 100.0);
}

ProductTaxTopicDashboardData ProductTaxTopicDashboardData::fromJson(const Json& object) {
  ProductTaxTopicDashboardData topic;
  topic.key = json_read::textField(object, "key");
  topic.label = json_read::textField(object, "label");
  // Anything but an object leaves the current counts at zero, while a missing initial stays empty,
  // so "no first capture" can be told from a capture of zeros.
  if (const Json& current = json_read::member(object, "current"); current.is_object())
    topic.current = ProductTaxStatusCountsData::fromJson(current);
  if (const Json& initial = json_read::member(object, "initial"); initial.is_object())
    topic.initial = ProductTaxStatusCountsData::fromJson(initial);
  // Shown beside the backend's other times, so in local time too.
  if (const auto text = json_read::asText(json_read::member(object, "initialCapturedAt")))
    topic.initialCapturedAt = parseIsoToLocal(*text);
  return topic;
}

ProductTaxDashboardData ProductTaxDashboardData::fromJson(const Json& object) {
  ProductTaxDashboardData data;
  data.topics =
      json_read::objectList<ProductTaxTopicDashboardData>(json_read::member(object, "topics"));
  return data;
}

QList<ProductTaxTopicDashboardData> shownTaxTopics(
    const std::optional<ProductTaxDashboardData>& dashboard) {
  const std::pair<QString, QString> known[] = {
      {u"icms"_s, u"ICMS"_s}, {u"pis_cofins"_s, u"PIS/COFINS"_s}, {u"ibs_cbs"_s, u"IBS/CBS"_s}};
  QList<ProductTaxTopicDashboardData> shown;
  for (const auto& [key, label] : known) {
    ProductTaxTopicDashboardData topic;
    topic.key = key;
    topic.label = label;
    // A match replaces the whole default, label included, and a later match replaces an earlier
    // one. A reply with only "pis_cofins" and some unlisted key still gives three topics: a
    // default ICMS, the reply's PIS/COFINS and a default IBS/CBS; the unlisted one is dropped.
    if (dashboard)
      for (const ProductTaxTopicDashboardData& candidate : dashboard->topics)
        if (candidate.key == key) topic = candidate;
    shown.append(topic);
  }
  return shown;
}

std::optional<QDateTime> earliestTaxCapture(const QList<ProductTaxTopicDashboardData>& topics) {
  std::optional<QDateTime> earliest;
  // Topics without a time are passed over: 10:00, none and 09:00 give 09:00.
  for (const ProductTaxTopicDashboardData& topic : topics)
    if (topic.initialCapturedAt && (!earliest || *topic.initialCapturedAt < *earliest))
      earliest = topic.initialCapturedAt;
  return earliest;
}
