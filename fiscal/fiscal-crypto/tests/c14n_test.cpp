#include "fiscal_crypto/certificate/c14n.hpp"

#include <gtest/gtest.h>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include "test_pki/command.hpp"
#include "test_pki/files.hpp"

namespace fiscal {
namespace {

// The outside judge for whole documents: xmllint's Canonical XML 1.0.
std::string xmllint_c14n(std::string_view document) {
  const test::TempDir dir;
  const auto file = dir / "input.xml";
  test::write_text(file, document);
  const auto outcome = test::run_command("xmllint --c14n " + test::quoted_path(file));
  EXPECT_EQ(outcome.exit_code, 0) << outcome.output;
  return outcome.output;
}

// libxml2's Canonical XML 1.0 without comments, of the whole document or, given an XPath, of
// that node set (a document subset, as a signature reference selects it).
std::string libxml2_c14n(std::string_view document, const char* node_set = nullptr) {
  xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "input.xml",
                                nullptr, XML_PARSE_NONET);
  EXPECT_NE(doc, nullptr);
  if (doc == nullptr) return {};
  xmlXPathContextPtr context = xmlXPathNewContext(doc);
  xmlXPathObjectPtr selected =
      node_set ? xmlXPathEvalExpression(BAD_CAST node_set, context) : nullptr;
  xmlChar* out = nullptr;
  const int length = xmlC14NDocDumpMemory(doc, selected ? selected->nodesetval : nullptr,
                                          XML_C14N_1_0, nullptr, 0, &out);
  std::string canonical = length >= 0 ? std::string(reinterpret_cast<char*>(out), length) : "";
  xmlFree(out);
  xmlXPathFreeObject(selected);
  xmlXPathFreeContext(context);
  xmlFreeDoc(doc);
  EXPECT_GE(length, 0) << document;
  return canonical;
}

TEST(CanonicalizeXml, AgreesWithXmllint) {
  const char* const cases[] = {
      // attribute and namespace order, self-closing element
      R"(<a  z="1" xmlns:b="urn:u" a='2' xmlns="urn:v"/>)",
      "<a/>",
      "<a />",
      "<a >x</a >",
      // white space between attributes and around "="
      "<e\n   b = \"1\"\t\tc=\"2\"\r\n  a=\"3\" ></e>",
      // quotes, ">" and references in attribute values
      R"(<e a='say "hi"' b="x>y" c="&apos;&quot;&amp;&lt;&#9;&#10;&#13;"/>)",
      "<e a=\"tab\there\r\nnext\"/>",
      // text: references resolved, only & < > and CR written as references
      "<e>&quot;a&apos; &amp; &lt;b&gt; >c&#233;&#x1F600;&#13;</e>",
      "<e>line1\r\nline2\rline3</e>",
      "<e>operação não realizada 日本 😀 \"aspas\" 'apóstrofo'</e>",
      "<e><![CDATA[<x> & \"y\"\r\n]]></e>",
      // nesting, prefixes, processing instructions, declaration
      R"(<r xmlns="urn:r" xmlns:p="urn:p"><p:c p:z="1" a="2"/><d/></r>)",
      "<e><?pi data?></e>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e x=\"1\"/>",
      // the shape of an event
      R"(<evento xmlns="http://www.portalfiscal.inf.br/nfe" versao="1.00"><infEvento Id="ID1">)"
      R"(<detEvento versao="1.00"><xJust>A &amp; B &lt;C&gt; &quot;D&quot; &apos;E&apos;</xJust>)"
      R"(</detEvento></infEvento></evento>)",
  };
  for (const char* document : cases) EXPECT_EQ(canonicalize_xml(document), xmllint_c14n(document));
}

TEST(CanonicalizeXml, DropsCommentsAsCanonicalXmlWithoutCommentsDoes) {
  // The first ">" inside the comment does not end it.
  const std::string document = "<e><!-- note > <b> --><f/>text<!---->&amp;</e>";
  EXPECT_EQ(canonicalize_xml(document), libxml2_c14n(document));
  EXPECT_EQ(canonicalize_xml(document), "<e><f></f>text&amp;</e>");
}

TEST(CanonicalizeXml, SignedElementCarriesTheInheritedDefaultNamespace) {
  // The subset a signature reference selects: the element, its attributes and namespaces.
  const char* const kSubset =
      "(//. | //@* | //namespace::*)[ancestor-or-self::*[local-name()='infEvento']]";
  const char* const documents[] = {
      // declared on the grandparent only, as in batches SEFAZ accepts
      R"(<envEvento xmlns="urn:nfe" versao="1.00"><idLote>1</idLote><evento versao="1.00">)"
      R"(<infEvento Id="ID1"><x b="2" a="1"/></infEvento></evento></envEvento>)",
      // declared on the parent, with a prefixed declaration on the element itself
      R"(<evento xmlns="urn:nfe" versao="1.00"><infEvento xmlns:p="urn:p" Id="ID2">)"
      R"(<p:y/></infEvento></evento>)",
      // the element declares the default namespace itself
      R"(<evento xmlns="urn:a"><infEvento xmlns="urn:b" Id="ID3">t</infEvento></evento>)",
  };
  for (const char* document : documents) {
    const auto element = extract_element(document, "infEvento");
    ASSERT_TRUE(element) << document;
    EXPECT_EQ(canonicalize_xml(inherit_namespace(*element, document, "infEvento")),
              libxml2_c14n(document, kSubset));
  }
}

TEST(CanonicalizeXml, LeavesWhatIsNotMarkupAndEndsUnterminatedTags) {
  EXPECT_EQ(canonicalize_xml("no markup at all"), "no markup at all");
  // Only a leading declaration goes; one further on is copied and takes nothing with it.
  EXPECT_EQ(canonicalize_xml("<?xml version=\"1.0\"?>\r\n<a>x</a><?xml version=\"1.0\"?>"),
            "<a>x</a><?xml version=\"1.0\"?>");
  EXPECT_EQ(canonicalize_xml("<a>x</a><?xml version=\"1.0\"?>"), "<a>x</a><?xml version=\"1.0\"?>");
  EXPECT_EQ(canonicalize_xml("<a>x</a><b c=\"1"), "<a>x</a><b c=\"1");
  EXPECT_EQ(canonicalize_xml("<a b>x</a>"), "<a>x</a>");  // nothing parsable after the name
}

TEST(ElementId, ReadsTheIdOfTheFirstStartTag) {
  EXPECT_EQ(
      *element_id(R"(<r><infEvento Id="ID123"><x/></infEvento><infEvento Id="ID9">)", "infEvento"),
      "ID123");
  EXPECT_EQ(*element_id(R"(<infEvento Id="">)", "infEvento"), "");

  const struct {
    const char* xml;
    const char* message;
  } failures[] = {
      {"<r/>", "Could not find <infEvento> element with Id attribute in XML"},
      {R"(<infEvento id="ID1">)", "Could not find <infEvento> element with Id attribute in XML"},
      {R"(<infEvento Id="ID1")", "<infEvento> tag is malformed"},
      {R"(<infEvento Id="a>b">)", "Malformed Id attribute in <infEvento>"},
  };
  for (const auto& f : failures) {
    const auto id = element_id(f.xml, "infEvento");
    ASSERT_FALSE(id) << f.xml;
    EXPECT_EQ(id.error(), FiscalError::certificate(f.message)) << f.xml;
  }
}

TEST(ExtractElement, TakesTheFirstElementUpToTheFirstEndTag) {
  EXPECT_EQ(extract_element("<r><a i=\"1\">x</a><a>y</a></r>", "a"), "<a i=\"1\">x</a>");
  EXPECT_EQ(extract_element("<a><a>in</a>out</a>", "a"), "<a><a>in</a>");
  EXPECT_EQ(extract_element("<r><a>x</r>", "a"), std::nullopt);
  EXPECT_EQ(extract_element("<r/>", "a"), std::nullopt);
}

TEST(RemoveSignature, RemovesOnlyTheFirstSignature) {
  EXPECT_EQ(
      remove_signature("<a>1<Signature x=\"1\"><v/></Signature>2<Signature/></Signature>3</a>"),
      "<a>12<Signature/></Signature>3</a>");
  EXPECT_EQ(remove_signature("<a>unsigned</a>"), "<a>unsigned</a>");
  EXPECT_EQ(remove_signature("<a><Signature>open</a>"), "<a><Signature>open</a>");
}

TEST(InheritNamespace, AddsTheLastEarlierDefaultDeclarationUnlessTheElementHasOne) {
  const std::string document =
      R"(<envEvento xmlns="urn:outer"><evento xmlns="urn:nfe"><infEvento Id="ID1">x</infEvento>)"
      R"(</evento></envEvento>)";
  EXPECT_EQ(inherit_namespace(R"(<infEvento Id="ID1">x</infEvento>)", document, "infEvento"),
            R"(<infEvento xmlns="urn:nfe" Id="ID1">x</infEvento>)");
  EXPECT_EQ(inherit_namespace("<infEvento>x</infEvento>", document, "infEvento"),
            R"(<infEvento xmlns="urn:nfe">x</infEvento>)");
  EXPECT_EQ(inherit_namespace(R"(<infEvento xmlns="urn:own">x</infEvento>)", document, "infEvento"),
            R"(<infEvento xmlns="urn:own">x</infEvento>)");
  EXPECT_EQ(inherit_namespace(R"(<infEvento xmlns:p="urn:p">x</infEvento>)", document, "infEvento"),
            R"(<infEvento xmlns="urn:nfe" xmlns:p="urn:p">x</infEvento>)");
  EXPECT_EQ(inherit_namespace("<infEvento>x</infEvento>", "<infEvento>x</infEvento>", "infEvento"),
            "<infEvento>x</infEvento>");
}

}  // namespace
}  // namespace fiscal
