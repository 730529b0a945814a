/*
 * Covers escaping and tag extraction, including inputs where plain text search answers differently
 * from an XML parser: nested elements of one name end at the first closing tag, and an opening tag
 * with attributes is not found.
 */
#include "fiscal_core/xml_utils.hpp"

#include <gtest/gtest.h>

namespace fiscal {
namespace {

TEST(EscapeXml, ReplacesTheFiveSpecialCharactersOnce) {
  EXPECT_EQ(escape_xml("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
  EXPECT_EQ(escape_xml(""), "");
  EXPECT_EQ(escape_xml("operação não realizada"), "operação não realizada");
  // Escaping is not idempotent: the ampersand of an existing entity is escaped again, so a text
  // must pass through only once.
  EXPECT_EQ(escape_xml("&amp;"), "&amp;amp;");
}

TEST(ExtractTag, FindsFirstElementContentAsWritten) {
  struct Case {
    const char* xml;
    const char* tag;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"<r><cStat>135</cStat><cStat>999</cStat></r>", "cStat", "135"},
      {"<x>a<x>b</x>c</x>", "x", "a<x>b"},                    // nested: first open, first close
      {"<r><y>1</y></r>", "cStat", std::nullopt},             // no opening tag
      {"<r><cStat>135</r>", "cStat", std::nullopt},           // no closing tag
      {"<cStat a=\"1\">135</cStat>", "cStat", std::nullopt},  // attributes are not matched
      {"<nfe:cStat>1</nfe:cStat>", "cStat", std::nullopt},    // nor prefixes
      {"<cStatus>1</cStatus><cStat>2</cStat>", "cStat", "2"},
      {"<cStat></cStat>", "cStat", ""},
      {"<xMotivo>A &amp; B</xMotivo>", "xMotivo", "A &amp; B"},
  };
  for (const auto& c : cases) EXPECT_EQ(extract_tag(c.xml, c.tag), c.expected) << c.xml;
}

}  // namespace
}  // namespace fiscal
