/*
 * Calls the pricing readers and text functions directly with literal JSON, HTTP replies and plain
 * values, with no model or widget involved. The cases fix which odd inputs are converted, which
 * fall back to a default and which count as failure. The tables are walked in loops that stream
 * the input or a name after the assertion, so a failure tells its row. No state passes between the
 * tests.
 */
#include <gtest/gtest.h>

#include "app/api/failure_texts/failure_text.h"
#include "app/features/pricing/model/pricing_price_return.h"
#include "app/features/pricing/model/pricing_requests.h"
#include "app/features/pricing/model/pricing_texts.h"

// The pricing screen's pure readers and texts, each over a table of cases.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Takes Json and not an int, so that the cases can put text, a real or null under the key.
Json settingsWith(Json minutes) {
  return Json{{"pricing", Json{{"priceCheckIntervalMinutes", std::move(minutes)}}}};
}

}  // namespace

// Three outcomes are kept apart. A whole number, also as padded text, is held within 1..1440, so
// -3 gives 1 and 5000 gives 1440. A value that is missing, null, 7.5 or "abc" gives the default 5.
// Without a pricing object the result is nullopt, which a caller can tell from 5.
TEST(PricingReaders, TheIntervalIsAWholeNumberOfMinutesClampedToADay) {
  const std::pair<Json, std::optional<int>> cases[] = {
      {settingsWith(0), 1},
      {settingsWith(-3), 1},
      {settingsWith(5000), 1440},
      {settingsWith(1440), 1440},
      {settingsWith("7"), 7},
      {settingsWith(" 12 "), 12},
      {settingsWith(7.5), 5},
      {settingsWith(5.0), 5},
      {settingsWith("abc"), 5},
      {settingsWith(nullptr), 5},
      {Json{{"pricing", Json::object()}}, 5},
      // No pricing object: the interval in force stays.
      {Json::object(), std::nullopt},
      {Json{{"pricing", "5"}}, std::nullopt},
      {Json::array(), std::nullopt},
  };
  for (const auto& [settings, expected] : cases)
    EXPECT_EQ(readPriceCheckInterval(settings), expected) << settings.dump();
}

TEST(PricingReaders, MoneyHasTwoDecimalsAfterACommaAndNoThousandsSeparator) {
  const std::pair<double, QString> cases[] = {
      {1234.5, u"R$ 1234,50"_s},
      {-1.5, u"R$ -1,50"_s},
      {0, u"R$ 0,00"_s},
      {2.5, u"R$ 2,50"_s},
      {1234567.891, u"R$ 1234567,89"_s},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(money(value), text) << value;
}

// Part seconds are cut, not rounded, so 59999 ms shows 00:59, and a time already past shows 00:00.
// The longest interval, 1440 minutes, needs four digits before the colon.
TEST(PricingReaders, TheCountdownClockCountsWholeMinutesNeverHours) {
  const std::pair<std::chrono::milliseconds, QString> cases[] = {
      {300s, u"05:00"_s}, {86400s, u"1440:00"_s}, {-5s, u"00:00"_s},   {59999ms, u"00:59"_s},
      {61s, u"01:01"_s},  {0ms, u"00:00"_s},      {3600s, u"60:00"_s},
  };
  for (const auto& [remaining, text] : cases)
    EXPECT_EQ(pricingCountdownClock(remaining), text) << remaining.count();
}

TEST(PricingReaders, AnOptionsDescriptionStandsInForOneThatOnlyRepeatsTheId) {
  // Two options share the id 10 and the first has only spaces, so the lookup must go on past a
  // match with nothing to show.
  const QList<ProductFilterOption> options{
      {u"10"_s, u"  "_s}, {u"10"_s, u" Bebidas "_s}, {u"20"_s, u"Limpeza"_s}};
  struct Case {
    QString id, description, shown;
  } const cases[] = {
      {u"10"_s, u" Refrigerantes "_s, u"Refrigerantes"_s},
      {u"10"_s, u"10"_s, u"Bebidas"_s},  // the first blank option is passed over
      {u"10"_s, u""_s, u"Bebidas"_s},
      {u"20"_s, u" 20 "_s, u"Limpeza"_s},
      {u"30"_s, u"30"_s, u"30"_s},  // unknown to the filters: the id
      {u""_s, u""_s, u""_s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pricingOptionDescription(options, c.id, c.description), c.shown)
        << c.id.toStdString() << " / " << c.description.toStdString();
}

TEST(PricingReaders, APriceIsReadLenientlyFieldByField) {
  // Numbers stand where text is expected and text where a number is: 123 becomes "123" and "12,5"
  // becomes 12.5.
  const PricingPriceReturn full = PricingPriceReturn::fromJson(Json{
      {"id", 7},
      {"branchName", "Filial Centro"},
      {"productCode", 123},
      {"productDescription", nullptr},
      {"barcode", "789"},
      {"groupId", 10},
      {"previousPrice", "12,5"},
      {"releasedPrice", 13.25},
      {"status", "awaiting_review"},
      {"returnedAt", "2025-03-05T13:40:00Z"},
  });
  EXPECT_EQ(full.id, 7);
  EXPECT_EQ(full.branchName, u"Filial Centro"_s);
  EXPECT_EQ(full.productCode, u"123"_s);
  // QString compares null and empty as equal, so this accepts either for the JSON null.
  EXPECT_EQ(full.productDescription, QString());
  EXPECT_EQ(full.groupId, u"10"_s);
  EXPECT_DOUBLE_EQ(full.previousPrice, 12.5);
  EXPECT_DOUBLE_EQ(full.releasedPrice, 13.25);
  EXPECT_TRUE(full.awaitingReview());
  ASSERT_TRUE(full.returnedAt.has_value());
  EXPECT_EQ(full.returnedAt->toUTC(), QDateTime(QDate(2025, 3, 5), QTime(13, 40), Qt::UTC));

  // A field that is absent or unreadable ends as zero or false and does not spoil the others. The
  // id takes the text "42" but not the real 42.0, the status must match in case, and a time
  // without a zone still counts as a time.
  struct Case {
    const char* what;
    Json element;
    qint64 id;
    double released;
    bool awaiting;
    bool returned;
  } const cases[] = {
      {"no id", Json{{"releasedPrice", 1}}, 0, 1, false, false},
      {"id as text", Json{{"id", "42"}}, 42, 0, false, false},
      {"id as a real", Json{{"id", 42.0}}, 0, 0, false, false},
      {"text price", Json{{"id", 1}, {"releasedPrice", "abc"}}, 1, 0, false, false},
      {"price with a comma", Json{{"id", 1}, {"releasedPrice", "9,90"}}, 1, 9.9, false, false},
      {"other status", Json{{"id", 1}, {"status", "Awaiting_Review"}}, 1, 0, false, false},
      {"bad time", Json{{"id", 1}, {"returnedAt", "ontem"}}, 1, 0, false, false},
      {"local time", Json{{"id", 1}, {"returnedAt", "2025-03-05T13:40:00"}}, 1, 0, false, true},
  };
  for (const Case& c : cases) {
    const PricingPriceReturn price = PricingPriceReturn::fromJson(c.element);
    EXPECT_EQ(price.id, c.id) << c.what;
    EXPECT_DOUBLE_EQ(price.releasedPrice, c.released) << c.what;
    EXPECT_EQ(price.awaitingReview(), c.awaiting) << c.what;
    EXPECT_EQ(price.returnedAt.has_value(), c.returned) << c.what;
  }
}

TEST(PricingReaders, AListReplyKeepsItsObjectsInOrderAndRefusesAnythingButAList) {
  const auto reply = [](int status, QByteArray body) -> Result<HttpResponse> {
    return HttpResponse{status, std::move(body)};
  };
  // Of the six elements only the two objects survive. Their ids run 3 then 1, so a reader that
  // sorted by id would fail here.
  const Result<QList<PricingPriceReturn>> read =
      readPriceReturns(reply(200, R"([{"id":3},7,"x",null,{"id":1},[]])"));
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read->size(), 2);
  EXPECT_EQ((*read)[0].id, 3);
  EXPECT_EQ((*read)[1].id, 1);

  // A refusal's text is trimmed and prefixed with "Exception: ", while a client failure keeps its
  // own text unchanged. Status 200 alone is not success: an object or broken JSON is still
  // refused.
  const std::pair<Result<HttpResponse>, QString> failures[] = {
      {reply(500, "  falhou  "), u"Exception: falhou"_s},
      // An empty refusal reads as its status, the app's one rule for refusals.
      {reply(500, ""), u"Exception: HTTP 500"_s},
      {reply(200, R"({"items":[]})"), u"Exception: Resposta inesperada do monitor."_s},
      {reply(200, "{"), u"Exception: Resposta inesperada do monitor."_s},
      {Failure::client(u"Connection refused"_s), u"Connection refused"_s},
  };
  for (const auto& [response, text] : failures) {
    const Result<QList<PricingPriceReturn>> failed = readPriceReturns(response);
    ASSERT_FALSE(failed.ok()) << text.toStdString();
    EXPECT_EQ(failureText(failed.failure()), text);
  }
}

TEST(PricingReaders, TheBulkReplyCountsWhatItSaysOrEveryIdSent) {
  // Four ids count as sent in each case. An object is believed, with a missing count read as 0;
  // other valid JSON, such as [1,2], gives no counts, so the four sent are taken as approved. A
  // body that does not parse fails, even with status 200.
  struct Case {
    QByteArray body;
    std::optional<std::pair<qint64, qint64>> counts;  // none: the operation fails
  } const cases[] = {
      {R"({"approved":2,"failed":1})", std::pair<qint64, qint64>{2, 1}},
      {R"({"approved":"3"})", std::pair<qint64, qint64>{3, 0}},
      {R"({})", std::pair<qint64, qint64>{0, 0}},
      {R"([1,2])", std::pair<qint64, qint64>{4, 0}},
      {R"("ok")", std::pair<qint64, qint64>{4, 0}},
      {"", std::nullopt},
      {"ok", std::nullopt},
  };
  for (const Case& c : cases) {
    const Result<BulkApproval> read = readBulkApproval(HttpResponse{200, c.body}, 4);
    // Stops the test on a mismatch, because the lines below read the result.
    ASSERT_EQ(read.ok(), c.counts.has_value()) << c.body.constData();
    if (!c.counts) continue;
    EXPECT_EQ(read->approved, c.counts->first) << c.body.constData();
    EXPECT_EQ(read->failed, c.counts->second) << c.body.constData();
  }
}
