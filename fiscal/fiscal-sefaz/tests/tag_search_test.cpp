/*
 * Pins how the reply readers find elements by plain text search, without an XML parser. A start
 * tag gives the position after it, an end tag its own position, and the content search returns
 * what lies between the two. The SOAP Body cut is tested with prefix removal, including the
 * replies for which it falls back to the whole text. Several expectations record the limits of
 * text search, which callers have to know.
 */
#include "fiscal_sefaz/response_parsers/helpers/tag_search.hpp"

#include <gtest/gtest.h>

#include <string>

#include "fiscal_sefaz/response_parsers/helpers/soap_body.hpp"

namespace fiscal::sefaz {
namespace {

// The text after the found position, to keep the expectations readable.
std::string after_start(std::string_view text, std::string_view name) {
  // The position found is just past the '>' of the start tag, so the rest of the text begins with
  // the element's content.
  const auto at = find_start_tag(text, name);
  return at ? std::string(text.substr(*at)) : "<none>";
}

std::string content(std::string_view text, std::string_view name) {
  const auto found = find_element_content(text, name);
  return found ? std::string(*found) : "<none>";
}

TEST(FindStartTag, ByLocalName) {
  struct Case {
    const char* text;
    const char* after;
  };
  const Case cases[] = {
      {"<Body>x</Body>", "x</Body>"},
      {"<soap:Body a=\"1\">x", "x"},
      {"<env:Body\txmlns:env=\"urn:e\">x", "x"},
      {"< Body>x", "x"},
      {"<Body\xC2\xA0id=\"1\">x", "x"},  // a no-break space ends the name too
      {"</Body><?Body ?><Body>x", "x"},  // end tags and processing instructions are skipped
      {"<!-- <Body/> --><Body>x", "x"},  // a comment is read like a tag and does not match
      {"<a:b:Body>x", "<none>"},         // the local name is what follows the first colon
      {"<Body/>x", "<none>"},            // self-closing
      {"<Bodyx>x", "<none>"},
      {"<body>x", "<none>"},
      {"<Body", "<none>"},
      {"no tags", "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(after_start(c.text, "Body"), c.after) << c.text;
}

TEST(FindEndTag, UnprefixedWinsWhereverItIs) {
  // The prefixed end tag begins at 1 and the plain one at 14, yet 14 is returned. Without a plain
  // one, as in the next line, the first prefixed tag is taken.
  EXPECT_EQ(find_end_tag("x</soap:Body>y</Body>", "Body"), 14u);
  EXPECT_EQ(find_end_tag("x</soap:Body>y</env:Body>", "Body"), 1u);
  // The name must be followed directly by '>', so a space before it is enough to miss the tag.
  EXPECT_EQ(find_end_tag("x</Body >", "Body"), std::nullopt);
  EXPECT_EQ(find_end_tag("x</soap:Body", "Body"), std::nullopt);
  EXPECT_EQ(find_end_tag("x</Bodyx>", "Body"), std::nullopt);
}

TEST(FindElementContent, FirstElementOfTheName) {
  // The start tag is the prefixed one, but the end search prefers the plain </cStat>, so the
  // content runs on into the second element.
  EXPECT_EQ(content("<r><ns:cStat a=\"b\">135</ns:cStat><cStat>1</cStat></r>", "cStat"),
            "135</ns:cStat><cStat>1");
  EXPECT_EQ(content("<a><infEvento Id=\"x\"><cStat>135</cStat></infEvento></a>", "infEvento"),
            "<cStat>135</cStat>");
  EXPECT_EQ(content("<cStat></cStat>", "cStat"), "");
  EXPECT_EQ(content("<cStat>135", "cStat"), "<none>");
  EXPECT_EQ(content("135</cStat>", "cStat"), "<none>");
}

TEST(StripTagPrefix, TagsOnly) {
  // The prefix goes only where it directly follows '<' or '</'. The xmlns:nfe declaration and the
  // nfe:b attribute stay as they are.
  EXPECT_EQ(strip_tag_prefix("<nfe:a xmlns:nfe=\"urn:n\" nfe:b=\"1\"><nfe:c/></nfe:a>", "nfe:"),
            "<a xmlns:nfe=\"urn:n\" nfe:b=\"1\"><c/></a>");
  EXPECT_EQ(strip_tag_prefix("<ns2:a></ns2:a>", "nfe:"), "<ns2:a></ns2:a>");
  EXPECT_EQ(strip_tag_prefix("", "nfe:"), "");
}

TEST(SoapBodyContent, CutsTheBodyOrKeepsTheWhole) {
  struct Case {
    const char* reply;
    const char* content;
  };
  // The prefixes nfe: and nfeResultMsg: are removed from the tags of what is returned, whether or
  // not a Body was cut. A self-closing Body does not count as a start tag, so that reply is kept
  // whole.
  const Case cases[] = {
      {"<s:Envelope><s:Body><a/></s:Body></s:Envelope>", "<a/>"},
      {"<Envelope><Body wsu:Id=\"b\"><a/></Body></Envelope>", "<a/>"},
      {"<x:Body><a/></x:Body><b/></Body>", "<a/></x:Body><b/>"},
      {"<Envelope><Body/><nfe:a/></Envelope>", "<Envelope><Body/><a/></Envelope>"},
      {"<nfe:retEnvEvento><nfe:cStat>128</nfe:cStat></nfe:retEnvEvento>",
       "<retEnvEvento><cStat>128</cStat></retEnvEvento>"},
      {"<s:Body><nfeResultMsg:r><nfe:cStat>1</nfe:cStat></nfeResultMsg:r></s:Body>",
       "<r><cStat>1</cStat></r>"},
      {"<s:Body><a/>", "<s:Body><a/>"},  // no end tag: the whole reply
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(soap_body_content(c.reply), c.content) << c.reply;
}

}  // namespace
}  // namespace fiscal::sefaz
