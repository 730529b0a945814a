/*
 * Feeds stored SEFAZ replies to parse_evento_response and parse_dist_dfe_response in many outer
 * forms and expects the same values from each. A fixture is read by payload(), optionally
 * rewritten with the nfe: prefix, put into its service's result element and then into one of the
 * envelopes in kWrappings. The fixtures are first validated against the schemas, in both prefix
 * forms. Further tests cover replies without a usable status and replies whose optional fields are
 * missing.
 */
#include <gtest/gtest.h>

#include <string>

#include "fiscal_sefaz/response_parsers/dist_dfe_response.hpp"
#include "fiscal_sefaz/response_parsers/event_response.hpp"
#include "xml_judge.hpp"

namespace fiscal::sefaz {
namespace {

constexpr const char* kEventSchema = "retEnvConfRecebto_v1.00.xsd";
constexpr const char* kDistSchema = "retDistDFeInt_v1.01.xsd";
constexpr std::string_view kNfeNs = "http://www.portalfiscal.inf.br/nfe";

// Trailing newlines are removed because the text is embedded in larger replies and later compared
// exactly with body_xml.
std::string payload(const char* file) {
  std::string text = test_support::read_fixture(std::string("replies/") + file);
  while (text.ends_with('\n')) text.pop_back();
  return text;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text. Without that, replacing < by <nfe: would find its
  // own < again and never end. For the same reason from must not be empty.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The same payload with every tag in the "nfe:" prefix, as some SEFAZ hosts write it.
std::string with_nfe_prefix(const std::string& xml) {
  // Closing tags are parked as a control character first, or the second step would turn </a> into
  // <nfe:/a>. So <a></a> passes through <nfe:a>, the marker and a>, and ends as <nfe:a></nfe:a>.
  // An XML declaration or comment in the input would be damaged, because every < is treated as the
  // start of a tag.
  std::string prefixed = replace_all(replace_all(xml, "</", "\x01"), "<", "<nfe:");
  prefixed = replace_all(prefixed, "\x01", "</nfe:");
  return replace_all(prefixed, "xmlns=\"" + std::string(kNfeNs) + "\"",
                     "xmlns:nfe=\"" + std::string(kNfeNs) + "\"");
}

// One way a SEFAZ host wraps its reply; the result element carries the WSDL namespace.
struct Wrapping {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  std::string (*wrap)(const std::string& result);
};

std::string envelope(std::string_view prefix, std::string_view body_attributes,
                     const std::string& result) {
  const std::string p(prefix);
  // The prefix comes with its colon, which the tags need but the declaration must lose: soap:
  // gives xmlns:soap. An empty prefix makes the SOAP namespace the default one.
  const std::string declaration = p.empty() ? "xmlns=\"http://www.w3.org/2003/05/soap-envelope\""
                                            : "xmlns:" + p.substr(0, p.size() - 1) +
                                                  "=\"http://www.w3.org/2003/05/soap-envelope\"";
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + p + "Envelope " + declaration +
         " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><" + p + "Header/><" + p +
         "Body" + std::string(body_attributes) + ">" + result + "</" + p + "Body></" + p +
         "Envelope>";
}

// The parsers must find the body whatever its prefix, with or without attributes on the tag, and
// must also accept a bare result with no envelope around it.
const Wrapping kWrappings[] = {
    {"soap prefix", [](const std::string& r) { return envelope("soap:", "", r); }},
    {"env prefix", [](const std::string& r) { return envelope("env:", "", r); }},
    {"no prefix", [](const std::string& r) { return envelope("", "", r); }},
    {"attributes on Body",
     [](const std::string& r) {
       return envelope("soap:", " xmlns:wsu=\"urn:wsu\" wsu:Id=\"body-1\"", r);
     }},
    {"no envelope", [](const std::string& r) { return r; }},
};

std::string event_result(const std::string& content) {
  return "<nfeRecepcaoEventoNFResult "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4\">" +
         content + "</nfeRecepcaoEventoNFResult>";
}

// Distribution replies have two outer elements, Response and Result, where event replies have one;
// both are part of the expected body_xml.
std::string dist_result(const std::string& content) {
  return "<nfeDistDFeInteresseResponse "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\">"
         "<nfeDistDFeInteresseResult>" +
         content + "</nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse>";
}

TEST(ReplyFixtures, ValidateAgainstTheOfficialSchemas) {
  const std::pair<const char*, const char*> fixtures[] = {
      {"ret-env-evento-135.xml", kEventSchema},      {"ret-env-evento-573.xml", kEventSchema},
      {"ret-env-evento-rejected.xml", kEventSchema}, {"ret-dist-dfe-137.xml", kDistSchema},
      {"ret-dist-dfe-138.xml", kDistSchema},
  };
  for (const auto& [file, schema] : fixtures) {
    // Validating the prefixed form as well shows that with_nfe_prefix changes the spelling and not
    // the meaning, so the parser tests below work on realistic replies.
    EXPECT_TRUE(test_support::validates_against(schema, payload(file))) << file;
    EXPECT_TRUE(test_support::validates_against(schema, with_nfe_prefix(payload(file)))) << file;
  }
}

TEST(EventReply, ReadsTheEventsOwnResult) {
  struct Case {
    const char* file;
    EventResponse expected;
  };
  // The fields are status, motive and protocol number. A refused event has no protocol, which must
  // come back as nullopt.
  const Case cases[] = {
      {"ret-env-evento-135.xml",
       {"135", "Evento registrado e vinculado a NF-e", "891261234567890"}},
      {"ret-env-evento-573.xml", {"573", "Rejeicao: Duplicidade de evento", std::nullopt}},
      // Refused as a whole: the batch's own status, entities left as written.
      {"ret-env-evento-rejected.xml",
       {"215", "Rejeicao: Falha no schema XML do lote &amp; evento", std::nullopt}},
  };
  for (const Case& c : cases) {
    for (const std::string& content : {payload(c.file), with_nfe_prefix(payload(c.file))}) {
      for (const Wrapping& wrapping : kWrappings) {
        const std::string reply = wrapping.wrap(event_result(content));
        // Checks the test's own wrapping first, so that a mistake in the helpers is not taken for
        // a parser failure.
        ASSERT_TRUE(test_support::is_well_formed(reply)) << reply;
        const auto parsed = parse_evento_response(reply);
        ASSERT_TRUE(parsed.ok()) << c.file << " " << wrapping.name;
        EXPECT_EQ(*parsed, c.expected) << c.file << " " << wrapping.name;
      }
    }
  }
}

TEST(DistReply, StatusNsusAndBody) {
  struct Case {
    const char* file;
    const char* c_stat;
    const char* x_motivo;
    const char* ult_nsu;
    const char* max_nsu;
  };
  // NSUs are compared as text and keep their leading zeros. In the 137 reply both are equal; in
  // the 138 reply ultNSU 1236 is still below maxNSU 1240.
  const Case cases[] = {
      {"ret-dist-dfe-137.xml", "137", "Nenhum documento localizado", "000000000001234",
       "000000000001234"},
      {"ret-dist-dfe-138.xml", "138", "Documento(s) localizado(s)", "000000000001236",
       "000000000001240"},
  };
  for (const Case& c : cases) {
    const std::string plain = payload(c.file);
    for (const std::string& content : {plain, with_nfe_prefix(plain)}) {
      for (const Wrapping& wrapping : kWrappings) {
        const auto parsed = parse_dist_dfe_response(wrapping.wrap(dist_result(content)));
        ASSERT_TRUE(parsed.ok()) << c.file << " " << wrapping.name;
        EXPECT_EQ(parsed->cStat, c.c_stat);
        EXPECT_EQ(parsed->xMotivo, c.x_motivo);
        EXPECT_EQ(parsed->ultNSU, c.ult_nsu);
        EXPECT_EQ(parsed->maxNSU, c.max_nsu);
        // The Body's content, prefixes stripped from the tags, declarations and the docZip
        // documents as SEFAZ sent them.
        const std::string bare =
            content == plain ? plain : replace_all(plain, "xmlns=\"", "xmlns:nfe=\"");
        // For prefixed content the tags lose nfe: but the declaration stays xmlns:nfe=, so the
        // expected text is the plain payload with just its declarations renamed. The wrapper is
        // added afterwards and keeps its own default namespace. In the row without an envelope the
        // whole reply counts as the body.
        EXPECT_EQ(parsed->body_xml, dist_result(bare)) << c.file << " " << wrapping.name;
      }
    }
  }
}

TEST(Replies, MissingStatus) {
  const std::string fault =
      envelope("soap:", "",
               "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
               "<soap:Reason><soap:Text xml:lang=\"en\">Server was unable to process request."
               "</soap:Text></soap:Reason></soap:Fault>");
  // This reply does hold a status, but under ns2:. Unlike nfe:, that prefix is not stripped, so
  // the status counts as missing.
  const std::string other_prefix =
      envelope("soap:", "",
               event_result("<ns2:retEnvEvento xmlns:ns2=\"" + std::string(kNfeNs) +
                            "\"><ns2:cStat>128</ns2:cStat></ns2:retEnvEvento>"));
  // A SOAP fault, an empty reply, text that is not XML and a cStat that is never closed all end in
  // the same parsing error; a status is not taken from a truncated tag.
  for (const std::string& reply :
       {fault, other_prefix, std::string(), std::string("not xml"), std::string("<cStat>135")}) {
    const auto event = parse_evento_response(reply);
    ASSERT_FALSE(event.ok()) << reply;
    EXPECT_EQ(event.error().kind(), FiscalErrorKind::XmlParsing);
    // Event replies of every kind share this wording, so the message mentions a cancellation even
    // when the event was something else.
    EXPECT_EQ(event.error().display(),
              "XML parsing failed: missing <cStat> in cancellation response");
    const auto dist = parse_dist_dfe_response(reply);
    ASSERT_FALSE(dist.ok()) << reply;
    EXPECT_EQ(dist.error().display(), "XML parsing failed: missing <cStat> in DistDFe response");
  }
}

TEST(Replies, MissingMotiveAndNsus) {
  // Both levels carry a status here: 128 for the batch and 135 for the event. The event's own must
  // win, since a batch can be processed while its event is refused. The tags have no namespace
  // declaration of their own, which the parser does not need.
  const auto event = parse_evento_response(
      envelope("soap:", "",
               event_result("<retEnvEvento><cStat>128</cStat><retEvento><infEvento>"
                            "<cStat>135</cStat><nProt>1</nProt></infEvento>"
                            "</retEvento></retEnvEvento>")));
  ASSERT_TRUE(event.ok());
  EXPECT_EQ(*event, (EventResponse{"135", "Unknown", "1"}));
  const auto dist = parse_dist_dfe_response(envelope("env:", "",
                                                     dist_result("<retDistDFeInt><cStat>656"
                                                                 "</cStat></retDistDFeInt>")));
  ASSERT_TRUE(dist.ok());
  // A missing motive gets a fixed text, while missing NSUs stay nullopt, so a caller can tell an
  // absent position from one that is zero.
  EXPECT_EQ(dist->xMotivo, "Unknown");
  EXPECT_EQ(dist->ultNSU, std::nullopt);
  EXPECT_EQ(dist->maxNSU, std::nullopt);
}

}  // namespace
}  // namespace fiscal::sefaz
