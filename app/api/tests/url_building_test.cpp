/*
 * Checks how single values are percent-encoded, then how whole URLs are put together from them.
 * One table runs each value through both path encodings and the query encoding; the second test
 * compares encoded bytes, since a decoded form could hide a lost or doubled escape.
 */
#include <gtest/gtest.h>

#include "app/api/url_building.h"

using namespace Qt::StringLiterals;

TEST(UrlBuilding, EncodingTable) {
  // The percent sign is encoded too: "filial%201" becomes "filial%25201", which decodes back to
  // the text given, not to "filial 1".
  const struct {
    QString value;
    QByteArray segment;
    // Differs from the other two columns only for "!~*'()", which a URI component keeps whole.
    QByteArray component;
    QByteArray query;
  } cases[] = {
      {u"a+b c"_s, "a%2Bb%20c", "a%2Bb%20c", "a%2Bb%20c"},
      {u"filial 1"_s, "filial%201", "filial%201", "filial%201"},
      {u"filial%201"_s, "filial%25201", "filial%25201", "filial%25201"},
      {u"35200309091076000144550010001807401003642343"_s,
       "35200309091076000144550010001807401003642343",
       "35200309091076000144550010001807401003642343",
       "35200309091076000144550010001807401003642343"},
      {u"a/b?c#d&e=f"_s, "a%2Fb%3Fc%23d%26e%3Df", "a%2Fb%3Fc%23d%26e%3Df", "a%2Fb%3Fc%23d%26e%3Df"},
      {u"!~*'()"_s, "%21~%2A%27%28%29", "!~*'()", "%21~%2A%27%28%29"},
      {u"-._~"_s, "-._~", "-._~", "-._~"},
      {u"São"_s, "S%C3%A3o", "S%C3%A3o", "S%C3%A3o"},
      {u".."_s, "..", "..", ".."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encodeSegment(c.value, SegmentEncoding::PathSegment), c.segment)
        << c.value.toStdString();
    EXPECT_EQ(encodeSegment(c.value, SegmentEncoding::UriComponent), c.component)
        << c.value.toStdString();
    EXPECT_EQ(encodeQueryPart(c.value), c.query) << c.value.toStdString();
  }
}

TEST(UrlBuilding, UrlsKeepTheirEncodingAndQueryOrder) {
  const auto url = buildUrl(
      u"http://127.0.0.1:5038"_s, u"/api/monitor/x/{branchId}/documents/{key}",
      {{u"branchId"_s, u"filial%201"_s}, {u"key"_s, u"a+b c"_s}}, SegmentEncoding::PathSegment,
      {{u"search"_s, u"a+b c"_s}, {u"page"_s, u"2"_s}, {u"b"_s, u""_s}});
  ASSERT_TRUE(url.ok());
  // The "%20" already in the branch id arrives as "%2520", the pairs keep their order, and the
  // empty value of "b" still leaves "b=".
  EXPECT_EQ(url->toEncoded(),
            QByteArray("http://127.0.0.1:5038/api/monitor/x/filial%25201/documents/"
                       "a%2Bb%20c?search=a%2Bb%20c&page=2&b="));
  EXPECT_FALSE(buildUrl(u"not a url"_s, u"/x", {}, SegmentEncoding::PathSegment, {}).ok());
  // No argument fills {id}, so the build fails instead of sending the braces.
  EXPECT_FALSE(buildUrl(u"http://h"_s, u"/x/{id}", {}, SegmentEncoding::PathSegment, {}).ok());
  // A value given as is must still make a valid URL.
  EXPECT_FALSE(
      buildUrl(u"http://h"_s, u"/activity/{k}", {{u"k"_s, u"a b"_s}}, SegmentEncoding::AsGiven, {})
          .ok());
}
