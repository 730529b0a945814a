/*
 * Pins down how an LC 224 preview reply is read: which counts are taken as given, which are worked
 * out from the others, and which kinds of value make the whole reply unreadable. Both tests run a
 * table of JSON texts, and each check prints its JSON so a failing row can be told apart.
 */
#include "app/models/lc224_preview_reply.h"
#include "app/api/failure_texts/failure_text.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST(Lc224PreviewReply, CountsAreGivenOrDerived) {
  struct Case {
    const char* json;
    qsizetype products;
    qint64 total, correct, exceptions;
    std::optional<QString> fingerprint;
  };
  // Row one derives everything: 3 products, 1 with a literal true, 3 - 1 = 2 exceptions. Row two
  // keeps one object of three items, yet the given total of 9 wins. Row four's given 0 exceptions
  // stands although 2 - 1 is 1. Null counts as not given.
  const Case cases[] = {
      {R"({"products": [{"applies": true}, {"applies": 1}, {}], "fingerprint": "f1"})", 3, 3, 1, 2,
       u"f1"_s},
      {R"({"products": [{}, 2, null], "total": 9})", 1, 9, 0, 9, std::nullopt},
      {R"({"products": null, "total": 5, "correct": 2})", 0, 5, 2, 3, std::nullopt},
      {R"({"total": 2, "correct": 1, "exceptions": 0, "fingerprint": {"v": 1}})", 0, 2, 1, 0,
       u"{v: 1}"_s},
      {R"({"products": [], "total": null, "correct": null, "exceptions": null,
           "fingerprint": false})",
       0, 0, 0, 0, u"false"_s},
  };
  for (const Case& c : cases) {
    const auto reply = Lc224PreviewReply::fromJson(Json::parse(c.json));
    // Stops the test here on a failure, since the lines below dereference the reply.
    ASSERT_TRUE(reply) << c.json;
    EXPECT_EQ(reply->products.size(), c.products) << c.json;
    EXPECT_EQ(reply->total, c.total) << c.json;
    EXPECT_EQ(reply->correct, c.correct) << c.json;
    EXPECT_EQ(reply->exceptions, c.exceptions) << c.json;
    EXPECT_EQ(reply->fingerprint, c.fingerprint) << c.json;
  }
}

TEST(Lc224PreviewReply, OtherKindsMakeItUnreadable) {
  // Unlike null, a wrong kind is an error, even when it looks harmless: "3" as text and 1.0 as a
  // float are both refused.
  const char* cases[] = {
      R"({"products": {}})", R"({"products": "a"})",    R"({"total": "3"})",
      R"({"correct": 1.0})", R"({"exceptions": true})", R"({"total": [1]})",
  };
  for (const char* json : cases) {
    const auto reply = Lc224PreviewReply::fromJson(Json::parse(json));
    ASSERT_FALSE(reply) << json;
    EXPECT_TRUE(failureText(reply.failure()).startsWith(u"FormatException: "_s)) << json;
  }
}
