/*
 * Feeds hand-built entries, JSON and replies to the plain functions behind the history dialog,
 * with no backend and no event loop. The order of results matters as much as their content, so the
 * grouping tests compare whole lists. Many rows give entries equal times to bring out the
 * tie-break. Rounds are first cut down to their ids, which keeps the expected values short and the
 * failure messages readable.
 */
#include <gtest/gtest.h>

#include "app/api/failure_texts/failure_text.h"
#include "app/features/products/model/product_history_data.h"
#include "app/features/products/model/product_history_rounds.h"
#include "app/helpers/date_text.h"

// The history's readers and its grouping into rounds and field states.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The times carry no zone and are read as local time, which is enough because the tests only
// compare them with each other. A test that needs another action changes it afterwards.
AuditLogEntry entry(qint64 id, const char* roundId, const char* time, const char* field,
                    const char* oldValue = "", const char* newValue = "") {
  AuditLogEntry e;
  e.id = id;
  e.roundId = QString::fromUtf8(roundId);
  e.occurredAt = QDateTime::fromString(QString::fromUtf8(time), Qt::ISODate);
  e.fieldName = QString::fromUtf8(field);
  e.oldValue = QString::fromUtf8(oldValue);
  e.newValue = QString::fromUtf8(newValue);
  e.actionType = u"product_return_applied"_s;
  return e;
}

// What the grouping tests compare of a round: its id and its entries' ids, in order. Two shapes
// with the same ids in another order are unequal.
struct RoundShape {
  QString id;
  QList<qint64> entryIds;
  bool operator==(const RoundShape&) const = default;
};

// GoogleTest finds this by the argument's type, so it has to stand in the same namespace as the
// type it prints.
void PrintTo(const RoundShape& r, std::ostream* os) {
  *os << r.id.toStdString() << "{";
  for (qint64 id : r.entryIds) *os << id << " ";
  *os << "}";
}

QList<RoundShape> shapeOf(const QList<ProductHistoryRound>& rounds) {
  QList<RoundShape> shapes;
  for (const ProductHistoryRound& round : rounds) {
    RoundShape shape{round.id, {}};
    for (const AuditLogEntry& e : round.entries) shape.entryIds << e.id;
    shapes << shape;
  }
  return shapes;
}

// Stands for a request that was answered, whatever the status; a request without an answer is
// given as a failure instead.
Result<HttpResponse> historyReply(int status, const char* body) {
  return HttpResponse{status, QByteArray(body)};
}

}  // namespace

// Kept out of the unnamed namespace above, because the lookup goes by the namespace of the printed
// type.
void PrintTo(const ProductHistoryFieldState& s, std::ostream* os) {
  *os << s.field.toStdString() << ":" << s.initial.toStdString() << "->" << s.current.toStdString();
}

// Rounds go by their latest entry: r1 has entries at 08:00 and 10:00 and so precedes r2 at 09:00.
// A blank id is replaced by one made from the entry's own id, as "log-42". At equal times entries
// go by label, then id: cbarra reads "Codigo de barras" and comes before the two NCM entries 3 and
// 9, giving 5, 3, 9.
TEST(ProductHistoryRounds, GroupsByRoundAndOrdersNewestFirst) {
  const struct {
    const char* name;
    QList<AuditLogEntry> entries;
    QList<RoundShape> rounds;
  } cases[] = {
      {"a blank round id is a round of its own",
       {entry(1, "r1", "2025-03-05T10:00:00", "ncm"),
        entry(42, "  ", "2025-03-05T09:00:00", "cest"),
        entry(2, "r1", "2025-03-05T10:00:00", "cest")},
       {{u"r1"_s, {2, 1}}, {u"log-42"_s, {42}}}},
      {"a round takes its latest time",
       {entry(1, "r1", "2025-03-05T08:00:00", "ncm"), entry(2, "r2", "2025-03-05T09:00:00", "ncm"),
        entry(3, "r1", "2025-03-05T10:00:00", "ean")},
       {{u"r1"_s, {3, 1}}, {u"r2"_s, {2}}}},
      {"equal times by key descending",
       {entry(1, "r1", "2025-03-05T10:00:00", "ncm"), entry(2, "r2", "2025-03-05T10:00:00", "ncm")},
       {{u"r2"_s, {2}}, {u"r1"_s, {1}}}},
      {"equal labels by id, the label of the field not its name",
       {entry(9, "r", "2025-03-05T10:00:00", "NCM"), entry(3, "r", "2025-03-05T10:00:00", "ncm"),
        entry(5, "r", "2025-03-05T10:00:00", "cbarra")},
       {{u"r"_s, {5, 3, 9}}}},
      {"the round id is kept as received",
       {entry(7, " r1 ", "2025-03-05T10:00:00", "ncm")},
       {{u" r1 "_s, {7}}}},
      {"no entries", {}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shapeOf(productHistoryRounds(c.entries)), c.rounds) << c.name;
}

// The two 10:00 entries form the first round and get the general title. The 09:00 entry has a
// blank round id, stands alone and is titled by the action set on it here.
TEST(ProductHistoryRounds, OneEntryIsTitledByItsActionAndMoreAreACorrectionRound) {
  QList<AuditLogEntry> entries{entry(1, "r1", "2025-03-05T10:00:00", "ncm"),
                               entry(2, "r1", "2025-03-05T10:00:00", "cest"),
                               entry(42, "", "2025-03-05T09:00:00", "id_calc_icms")};
  entries[2].actionType = u"product_tax_normalized"_s;
  const QList<ProductHistoryRound> rounds = productHistoryRounds(entries);
  ASSERT_EQ(rounds.size(), 2);
  EXPECT_EQ(productHistoryRoundTitle(rounds[0]), u"Rodada de correcao"_s);
  EXPECT_EQ(productHistoryRoundTitle(rounds[1]), u"Vinculo de tributacao alterado"_s);
}

// The input order does not count. In the first row the 11:00 change is listed first, yet the state
// runs from 1, the old value at 10:00, to 3, the new value at 11:00. At equal times the lower id
// is the earlier change. The names ncm and NCM share a label but remain two states.
TEST(ProductHistoryFieldStates, TakeTheFirstOldAndTheLastNewValueInTimeOrder) {
  const struct {
    const char* name;
    QList<AuditLogEntry> entries;
    QList<ProductHistoryFieldState> states;
  } cases[] = {
      {"a field changed twice, listed newest first",
       {entry(2, "", "2025-03-05T11:00:00", "ncm", "2", "3"),
        entry(1, "", "2025-03-05T10:00:00", "ncm", "1", "2")},
       {{u"ncm"_s, u"1"_s, u"3"_s}}},
      {"equal times by id",
       {entry(8, "", "2025-03-05T10:00:00", "ncm", "b", "c"),
        entry(4, "", "2025-03-05T10:00:00", "ncm", "a", "b")},
       {{u"ncm"_s, u"a"_s, u"c"_s}}},
      {"names compared exactly, states by label",
       {entry(1, "", "2025-03-05T10:00:00", "ncm", "1", "2"),
        entry(2, "", "2025-03-05T10:00:00", "NCM", "x", "y"),
        entry(3, "", "2025-03-05T10:00:00", "cest", "", "5"),
        entry(4, "", "2025-03-05T10:00:00", "id_figura", "10", "20")},
       {{u"cest"_s, u""_s, u"5"_s},
        {u"ncm"_s, u"1"_s, u"2"_s},
        {u"NCM"_s, u"x"_s, u"y"_s},
        {u"id_figura"_s, u"10"_s, u"20"_s}}},
  };
  for (const auto& c : cases) EXPECT_EQ(productHistoryFieldStates(c.entries), c.states) << c.name;
}

TEST(ProductReturnTopic, ReadsEachFieldWithItsDefault) {
  const ProductReturnTopic read = ProductReturnTopic::fromJson(Json::parse(R"({
      "key": "icms", "label": "ICMS", "status": "received", "message": 7,
      "receivedAt": "2025-03-05T17:07:00Z", "details": ["sac_alq: 18", 4]})"));
  EXPECT_EQ(read.label, u"ICMS"_s);
  EXPECT_EQ(read.status, u"received"_s);
  // A number is read as its text, here and in the details list below.
  EXPECT_EQ(read.message, u"7"_s);
  ASSERT_TRUE(read.receivedAt);
  // The time arrives in UTC and is turned into local time for display. The next check converts it
  // back, so the test holds in any time zone.
  EXPECT_EQ(read.receivedAt->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(read.receivedAt->toUTC(), QDateTime(QDate(2025, 3, 5), QTime(17, 7), Qt::UTC));
  EXPECT_EQ(read.details, (QStringList{u"sac_alq: 18"_s, u"4"_s}));

  // A null status, an unreadable time and details that are not a list each fall back to the
  // default instead of failing the read. The default status is "no_return", not an empty text.
  const ProductReturnTopic empty = ProductReturnTopic::fromJson(
      Json::parse(R"({"status": null, "receivedAt": "ontem", "details": "x"})"));
  EXPECT_EQ(empty, ProductReturnTopic{});
  EXPECT_EQ(empty.status, u"no_return"_s);
}

// The space in the code is passed on as it is: the query holds plain values at this point.
TEST(ProductHistoryQuery, AddsTheActivityPeriodOnlyWhenChosen) {
  ProductIntegration product;
  product.branchId = u"1"_s;
  product.code = u"12 3"_s;
  const Query base{
      {u"branchId"_s, u"1"_s}, {u"productCode"_s, u"12 3"_s}, {u"pageSize"_s, u"80"_s}};
  EXPECT_EQ(productHistoryQuery(product, u"all"_s), base);
  Query withPeriod = base;
  withPeriod.append({u"activityPeriod"_s, u"7d"_s});
  EXPECT_EQ(productHistoryQuery(product, u"7d"_s), withPeriod);
}

// One bad reply is enough to fail the whole read. When both are refused the bodies are joined by a
// line break, the audit log's first. An empty body gives an empty text, not one made from the
// status.
TEST(ProductHistoryFromReplies, FailsOnARefusalBadJsonOrNoAnswer) {
  const struct {
    const char* name;
    Result<HttpResponse> audit;
    Result<HttpResponse> topics;
    QString failure;
  } cases[] = {
      {"audit refused", historyReply(500, "falhou"), historyReply(200, "[]"), u"falhou"_s},
      {"both refused, audit first", historyReply(404, "sem log"), historyReply(400, "sem assunto"),
       u"sem log\nsem assunto"_s},
      {"topics refused", historyReply(200, "[]"), historyReply(503, ""), u""_s},
      {"no answer", Failure::client(u"Connection refused"_s), historyReply(200, "[]"),
       u"Connection refused"_s},
  };
  for (const auto& c : cases) {
    const Result<ProductHistoryData> read = productHistoryFromReplies(c.audit, c.topics);
    // Stops here on an unexpected success, since the next line reads the failure.
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(failureText(read.failure()), c.failure) << c.name;
  }
  // A good status is not enough: a body that is not valid JSON, cut short or plain text, fails on
  // either side.
  EXPECT_FALSE(productHistoryFromReplies(historyReply(200, "[{"), historyReply(200, "[]")));
  EXPECT_FALSE(productHistoryFromReplies(historyReply(200, "[]"), historyReply(200, "nada")));
  // An entry whose id cannot be read makes the log untrustworthy.
  EXPECT_FALSE(
      productHistoryFromReplies(historyReply(200, R"([{"id": "x"}])"), historyReply(200, "[]")));
}

// Elements that are not objects, such as 1, null and "x", are skipped without failing the read.
// The first topic has no status and the second is received, so one received topic is enough for
// the answer to be true.
TEST(ProductHistoryFromReplies, KeepsTheObjectsOfListBodies) {
  const Result<ProductHistoryData> read = productHistoryFromReplies(
      historyReply(200, R"([1, {"id": 5, "fieldName": "ncm"}, null])"),
      historyReply(200, R"(["x", {"label": "NCM"}, {"label": "ICMS", "status": "received"}])"));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->entries.size(), 1);
  EXPECT_EQ(read->entries[0].id, 5);
  ASSERT_EQ(read->topics.size(), 2);
  EXPECT_EQ(read->topics[0].label, u"NCM"_s);
  EXPECT_TRUE(read->anyTopicReceived());

  // Valid JSON that is not a list counts as an empty list, not as a failure. An object is not
  // taken for a single entry even when it carries an id.
  const Result<ProductHistoryData> objects =
      productHistoryFromReplies(historyReply(200, R"({"id": 1})"), historyReply(200, "{}"));
  ASSERT_TRUE(objects);
  EXPECT_TRUE(objects->entries.isEmpty());
  EXPECT_TRUE(objects->topics.isEmpty());
  EXPECT_FALSE(objects->anyTopicReceived());
}
