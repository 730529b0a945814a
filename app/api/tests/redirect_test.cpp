/*
 * Checks redirectedRequest with one table, where each row gives a request, a status, a Location
 * and the hops left, then states the outcome. The result is opened in layers: no value means no
 * redirect to follow, a value holding a Failure means a refused one, and otherwise it holds the
 * next request. The assertions guarding each layer are fatal, so a wrong outcome ends the test
 * before a missing value is read.
 */
#include <gtest/gtest.h>

#include "app/api/redirect.h"

using namespace Qt::StringLiterals;

namespace {

// The body and both headers are set even for a GET. X-Branch describes no body, so it shows what
// survives when Content-Type is dropped.
HttpRequest post(const QString& url, QByteArray method = "POST") {
  HttpRequest request;
  request.method = std::move(method);
  request.url = QUrl(url);
  request.headers = {{"Content-Type", "application/json"}, {"X-Branch", "1"}};
  request.body = R"({"note":1})";
  return request;
}

}  // namespace

TEST(Redirect, WhereEachAnswerLeadsARequestThatMayChangeSomething) {
  const struct {
    const char* what;
    QString from;
    int status;
    QByteArray location;
    int hopsLeft;
    std::optional<QString> to;  // none: no redirect; empty: refused with `refusal`
    // Read only when a next request is expected; the other rows leave it empty.
    QByteArray method;
    QString refusal;
    // Last and defaulted, so only rows that start from something other than POST name it.
    QByteArray sentAs = "POST";
  } cases[] = {
      {"307 keeps all", u"http://h/a/1"_s, 307, "http://h/a/2", 5, u"http://h/a/2"_s, "POST", {}},
      {"308, relative", u"http://h/a/1"_s, 308, "2", 5, u"http://h/a/2"_s, "POST", {}},
      {"303 asks with a GET", u"http://h/a/1"_s, 303, "/b", 5, u"http://h/b"_s, "GET", {}},
      {"301", u"http://h/a/1"_s, 301, "/b", 5, u"http://h/b"_s, "GET", {}},
      {"302", u"http://h/a/1"_s, 302, "/b", 5, u"http://h/b"_s, "GET", {}},
      {"an answer", u"http://h/a/1"_s, 200, "/b", 5, std::nullopt, {}, {}},
      {"not modified", u"http://h/a/1"_s, 304, "/b", 5, std::nullopt, {}, {}},
      {"no address", u"http://h/a/1"_s, 307, "", 5, std::nullopt, {}, {}},
      {"HTTPS to HTTP",
       u"https://h/a/1"_s,
       307,
       "http://h/a/2",
       5,
       QString(),
       {},
       u"Insecure redirect"_s},
      {"HTTP to HTTPS", u"http://h/a/1"_s, 307, "https://h/a/2", 5, u"https://h/a/2"_s, "POST", {}},
      {"the last hop spent",
       u"http://h/a/1"_s,
       307,
       "/a/2",
       0,
       QString(),
       {},
       u"Too many redirects"_s},
      {"a GET, followed by the network layer",
       u"http://h/a/1"_s,
       307,
       "/a/2",
       5,
       std::nullopt,
       {},
       {},
       "GET"},
      {"a PUT", u"http://h/a/1"_s, 308, "/a/2", 5, u"http://h/a/2"_s, "PUT", {}, "PUT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HttpRequest request = post(c.from, c.sentAs);
    const auto next = redirectedRequest(request, c.status, c.location, c.hopsLeft);
    ASSERT_EQ(next.has_value(), c.to.has_value());
    if (!next) continue;
    if (c.to->isEmpty()) {
      ASSERT_FALSE(*next);
      EXPECT_EQ(next->failure().kind, Failure::Kind::Client);
      EXPECT_EQ(next->failure().message, c.refusal);
      continue;
    }
    ASSERT_TRUE(*next);
    const HttpRequest& sent = next->value();
    EXPECT_EQ(sent.url, QUrl(*c.to));
    EXPECT_EQ(sent.method, c.method);
    // A 303 turns the POST into a GET and takes the other branch; a 308 leaves the PUT as it was,
    // so body and headers must equal the original's.
    if (c.method != "GET") {
      EXPECT_EQ(sent.body, request.body);
      EXPECT_EQ(sent.headers, request.headers);
    } else {
      // The body and what describes it stay behind; the other headers go on.
      EXPECT_FALSE(sent.body);
      EXPECT_EQ(sent.headers, (QList<std::pair<QByteArray, QByteArray>>{{"X-Branch", "1"}}));
    }
  }
}
