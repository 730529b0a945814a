/*
 * Pins down how a service reply becomes a value or a failure: the status rule first, then whole
 * JSON replies, lists, and the message text of an object. The two policy tests run tables that
 * pair a policy with a reply and state the outcome as one string, so successes and failures
 * compare alike. failureText supplies that string for a failure, and its opening word, where there
 * is one, tells the kinds apart.
 */
#include <gtest/gtest.h>

#include "app/api/failure_texts/failure_text.h"
#include "app/api/reply_read.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using json_read::Json;

// 399 still passes and 400 is refused. The raised text is the trimmed body, so " recusado " gives
// "recusado", and an empty body falls back to the status, "HTTP 502". badStateRefusal keeps the
// blanks, hence the two spaces after its colon.
TEST(ReplyRead, StatusRules) {
  EXPECT_TRUE(statusOrRaise({399, "x"}).ok());
  EXPECT_EQ(failureText(statusOrRaise({400, " recusado "}).failure()), u"Exception: recusado"_s);
  EXPECT_EQ(failureText(statusOrRaise({502, ""}).failure()), u"Exception: HTTP 502"_s);
  EXPECT_EQ(failureText(badStateRefusal({404, " sem documento "})),
            u"Bad state:  sem documento "_s);
}

TEST(ReplyRead, EachJsonPolicyGivesWhatItNamesForEachShortfall) {
  const QString invalid = u"Resposta invalida do backend."_s;
  // With nothing set, JSON of any type is accepted, a list included, and a blank body fails just
  // as "<html>" does.
  const JsonReplyPolicy anyJson;
  JsonReplyPolicy object;
  // Setting this text is what makes a list or null fail. It does not cover text that is no JSON at
  // all: "<html>" still gives a FormatException, because notJsonText is unset.
  object.notAnObjectText = invalid;
  JsonReplyPolicy named;
  // Replaces the default wording of a refusal: 404 with " sem " reads "Bad state:  sem ", blanks
  // kept, while the default trims " falhou " to "falhou".
  named.refusal = badStateRefusal;
  named.notJsonText = invalid;
  JsonReplyPolicy blankNull;
  // Applies to blank bodies alone: " \n" reads as null, while "<html>" still fails.
  blankNull.blankIsNull = true;
  const Result<HttpResponse> noAnswer(Failure::client(u"Connection refused"_s));

  struct Case {
    const char* name;
    // A reference to one of the policies above, which must outlive the table.
    const JsonReplyPolicy& policy;
    Result<HttpResponse> response;
    QString expected;  // the JSON read, as compact text, or the failure's whole text
  };
  const Case cases[] = {
      {"any JSON: an object", anyJson, HttpResponse{200, R"({"a":1})"}, uR"({"a":1})"_s},
      {"any JSON: a list", anyJson, HttpResponse{200, "[1]"}, u"[1]"_s},
      {"any JSON: no answer", anyJson, noAnswer, u"Connection refused"_s},
      {"any JSON: a refusal", anyJson, HttpResponse{500, " falhou "}, u"Exception: falhou"_s},
      {"any JSON: no JSON", anyJson, HttpResponse{200, "<html>"}, u"FormatException: "_s},
      {"any JSON: a blank body", anyJson, HttpResponse{200, "  "}, u"FormatException: "_s},
      {"object: an object", object, HttpResponse{200, R"({"a":1})"}, uR"({"a":1})"_s},
      {"object: a list", object, HttpResponse{200, "[1]"}, u"Exception: "_s + invalid},
      {"object: null", object, HttpResponse{200, "null"}, u"Exception: "_s + invalid},
      {"object: no JSON", object, HttpResponse{200, "<html>"}, u"FormatException: "_s},
      {"named: a refusal", named, HttpResponse{404, " sem "}, u"Bad state:  sem "_s},
      {"named: no JSON", named, HttpResponse{200, "<html>"}, u"Exception: "_s + invalid},
      {"named: a list", named, HttpResponse{200, "[]"}, u"[]"_s},
      {"blank as null: a blank body", blankNull, HttpResponse{200, " \n"}, u"null"_s},
      {"blank as null: no JSON", blankNull, HttpResponse{200, "<html>"}, u"FormatException: "_s},
  };
  for (const Case& c : cases) {
    const Result<Json> read = readJsonReply(c.response, c.policy);
    const QString got =
        read ? QString::fromUtf8(json_read::encode(*read)) : failureText(read.failure());
    // The JSON reader's own message follows its kind's word: only that word is compared.
    const bool prefixOnly = c.expected == u"FormatException: ";
    EXPECT_TRUE(prefixOnly ? got.startsWith(c.expected) : got == c.expected)
        << c.name << ": " << got.toStdString();
  }
}

TEST(ReplyRead, ListsAreReadLeniently) {
  const auto read = [](HttpResponse response) {
    // value() needs no check here: keepShown turns the shortfalls below into an empty optional,
    // not a failure.
    return readListReply(response, ListReplyPolicy::keepShown()).value();
  };
  // The status is decisive: "[]" is a good list, yet with a 500 it is not used.
  EXPECT_FALSE(read({500, "[]"}));
  EXPECT_FALSE(read({200, R"({"items":[]})"}));
  EXPECT_FALSE(read({200, "nao e json"}));
  // Elements that are not objects (3, null and "x") are dropped without failing the read, so two
  // of five remain, in their order.
  const auto entries = read({200, R"([{"id":"a"}, 3, null, {"id":"b"}, "x"])"});
  ASSERT_TRUE(entries);
  // Fatal, so the indexing below cannot run past a shorter list.
  ASSERT_EQ(entries->size(), 2);
  EXPECT_EQ((*entries)[0]["id"], "a");
  EXPECT_EQ((*entries)[1]["id"], "b");
  // An empty list is still an answer, distinct from the empty optional that stands for no list
  // read.
  EXPECT_TRUE(read({200, "[]"})->isEmpty());
}

namespace {

// An element read that can fail: an object without a text "id" cannot be read.
struct Named {
  QString id;
  static Result<Named> fromJson(const Json& object) {
    const Json& id = json_read::member(object, "id");
    // The type is checked first because get would throw on a number; {"id":7} thus becomes a
    // format failure that the list read can pass on.
    if (!id.is_string()) return Failure::format(u"sem id"_s);
    return Named{QString::fromStdString(id.get<std::string>())};
  }
};

// What a read gave, as one line: "kept", the ids read, or the failure's whole text.
QString outcome(const Result<std::optional<QList<Named>>>& read) {
  // The layers are opened in order, the Result and then the optional, before the double
  // dereference below. An empty list prints as "[]", so it cannot be confused with "kept".
  if (!read) return failureText(read.failure());
  if (!*read) return u"kept"_s;
  QStringList ids;
  for (const Named& item : **read) ids << item.id;
  return u"["_s + ids.join(u',') + u']';
}

}  // namespace

TEST(ReplyRead, EachListPolicyGivesWhatItNamesForEachShortfall) {
  using Shortfall = ListReplyPolicy::Shortfall;
  ListReplyPolicy strict;
  // Every shortfall fails, and the texts differ, so each row proves which one was met. A missing
  // answer has no text here and passes its own failure through: "Connection refused".
  strict.noAnswer = strict.refused = strict.notJson = strict.notAList = Shortfall::Fail;
  strict.refusal = raisedRefusal;
  strict.notJsonText = u"Resposta invalida do backend."_s;
  strict.notAListText = u"Resposta inesperada do monitor."_s;
  ListReplyPolicy emptying;
  // The two shortfalls not named, a refusal and a reply that is not a list, stay at the default,
  // which the rows show as "kept".
  emptying.noAnswer = emptying.notJson = Shortfall::Empty;
  ListReplyPolicy badState;
  // No refusal wording is set, and the default for lists differs from that of JsonReplyPolicy: "
  // falhou " comes out as "Bad state:  falhou ", untrimmed.
  badState.refused = Shortfall::Fail;
  ListReplyPolicy blankNull;
  blankNull.notJson = Shortfall::Fail;
  // With blankIsNull, " \n" counts as null, which is JSON but no list, so this rule applies and
  // gives "[]". Under strict the same body counts as not JSON and fails with that text.
  blankNull.notAList = Shortfall::Empty;
  blankNull.blankIsNull = true;

  const Result<HttpResponse> noAnswer(Failure::client(u"Connection refused"_s));
  const Result<HttpResponse> refused(HttpResponse{500, " falhou "});
  const Result<HttpResponse> notJson(HttpResponse{200, "<html>"});
  const Result<HttpResponse> notAList(HttpResponse{200, R"({"id":"a"})"});
  const Result<HttpResponse> blank(HttpResponse{200, " \n"});
  const Result<HttpResponse> mixed(HttpResponse{200, R"([{"id":"a"}, 3, "x", {"id":"b"}])"});
  // Unlike the bare 3 in the reply above, which is skipped, the 7 sits inside an object, so
  // fromJson gets to refuse it.
  const Result<HttpResponse> unreadable(HttpResponse{200, R"([{"id":"a"}, {"id":7}])"});

  struct Case {
    const char* policyName;
    // Held by value so that a row can build its policy in place; the reply is a reference to one
    // of the locals above.
    ListReplyPolicy policy;
    const Result<HttpResponse>& response;
    QString expected;
  };
  const Case cases[] = {
      {"keepShown", ListReplyPolicy::keepShown(), noAnswer, u"kept"_s},
      {"keepShown", ListReplyPolicy::keepShown(), refused, u"kept"_s},
      {"keepShown", ListReplyPolicy::keepShown(), notJson, u"kept"_s},
      {"keepShown", ListReplyPolicy::keepShown(), notAList, u"kept"_s},
      {"keepShown", ListReplyPolicy::keepShown(), mixed, u"[a,b]"_s},
      {"failUnreadable", ListReplyPolicy::failUnreadable(), noAnswer, u"Connection refused"_s},
      {"failUnreadable", ListReplyPolicy::failUnreadable(), refused, u"kept"_s},
      {"failUnreadable", ListReplyPolicy::failUnreadable(), notJson, u"FormatException: "_s},
      {"failUnreadable", ListReplyPolicy::failUnreadable(), notAList, u"kept"_s},
      {"failUnreadable", ListReplyPolicy::failUnreadable(), mixed, u"[a,b]"_s},
      {"strict", strict, noAnswer, u"Connection refused"_s},
      {"strict", strict, refused, u"Exception: falhou"_s},
      {"strict", strict, notJson, u"Exception: Resposta invalida do backend."_s},
      {"strict", strict, notAList, u"Exception: Resposta inesperada do monitor."_s},
      {"strict", strict, mixed, u"[a,b]"_s},
      {"emptying", emptying, noAnswer, u"[]"_s},
      {"emptying", emptying, refused, u"kept"_s},
      {"emptying", emptying, notJson, u"[]"_s},
      {"emptying", emptying, notAList, u"kept"_s},
      {"badState", badState, refused, u"Bad state:  falhou "_s},
      {"strict", strict, blank, u"Exception: Resposta invalida do backend."_s},
      {"blankNull", blankNull, blank, u"[]"_s},
      {"blankNull", blankNull, notJson, u"FormatException: "_s},
      {"blankNull", blankNull, mixed, u"[a,b]"_s},
  };
  for (const Case& c : cases) {
    const QString got = outcome(readListReply<Named>(c.response, c.policy));
    // The JSON reader's own message follows its kind's word: only that word is compared.
    const bool prefixOnly = c.expected == u"FormatException: ";
    EXPECT_TRUE(prefixOnly ? got.startsWith(c.expected) : got == c.expected)
        << c.policyName << " on " << (c.response ? c.response->body.toStdString() : "no answer")
        << ": " << got.toStdString();
  }
  // An object that cannot be read fails the list, whatever the policy.
  for (const ListReplyPolicy& policy : {ListReplyPolicy::keepShown(), strict, emptying})
    EXPECT_EQ(outcome(readListReply<Named>(unreadable, policy)), u"FormatException: sem id"_s);
}

TEST(ReplyRead, Messages) {
  // A number is turned into text, 12 giving "12"; a null message, or a reply that is no object,
  // gives the fallback.
  EXPECT_EQ(objectMessage(Json{{"message", "Feito."}}, u"padrao"_s), u"Feito."_s);
  EXPECT_EQ(objectMessage(Json{{"message", 12}}, u"padrao"_s), u"12"_s);
  EXPECT_EQ(objectMessage(Json{{"message", nullptr}}, u"padrao"_s), u"padrao"_s);
  EXPECT_EQ(objectMessage(Json::array(), u"padrao"_s), u"padrao"_s);
}
