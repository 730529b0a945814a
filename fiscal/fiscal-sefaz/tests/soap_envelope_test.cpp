/*
 * Wraps real event and distribution requests in SOAP envelopes and checks the result both as XML
 * and as text. XPath steps that carry a namespace prove where the payload sits, while cutting the
 * payload out again proves that its bytes did not change. Further tests pin the exact event
 * envelope, the plain insertion of any request text, and the check of the receiving state code,
 * which can fail the call but does not show in the output.
 */
#include "fiscal_sefaz/client/soap_envelope.hpp"

#include <gtest/gtest.h>

#include <string>

#include "fiscal_sefaz/request_builders/autorizacao/dist_dfe_request.hpp"
#include "fiscal_sefaz/request_builders/helpers/event_batch.hpp"
#include "fiscal_sefaz/request_builders/helpers/event_builders.hpp"
#include "test_clock.hpp"
#include "xml_judge.hpp"

namespace fiscal::sefaz {
namespace {

constexpr std::string_view kKey = "35200309091076000144550010001807401003642343";
// The SOAP 1.2 namespace, which step() compares with an element's namespace-uri().
const std::string kSoapNs = "http://www.w3.org/2003/05/soap-envelope";

// An unsigned batch is enough here, since the envelope only wraps it. The justification holds
// markup characters, so the payload carries escapes that must not be escaped a second time.
std::string event_batch() {
  const std::string evento = build_manifestacao_event(
      kKey, "210240", "Mercadoria & <caixa> devolvida", 1, 1, "23765766000162", test::noon_clock());
  return build_env_evento(new_id_lote(test::noon_clock()), evento);
}

// The text between the innermost wrapper's start tag and its end tag.
std::string cut_payload(const std::string& envelope, const std::string& message_element) {
  // The space after the name means the start tag must carry an attribute, which the wrapper's
  // xmlns provides. The end is searched from the back, so an end tag of the same name inside the
  // payload would not cut it short. Both tags must be present.
  const auto start = envelope.find('>', envelope.find("<" + message_element + " ")) + 1;
  const auto end = envelope.rfind("</" + message_element + ">");
  return envelope.substr(start, end - start);
}

// Matching on local name and namespace needs no prefix bindings in the XPath call, and an element
// with the right name in the wrong namespace does not match.
std::string step(const std::string& local_name, const std::string& ns) {
  return "/*[local-name()='" + local_name + "' and namespace-uri()='" + ns + "']";
}

TEST(SoapEnvelope, BodyWrapperPayload) {
  const std::string batch = event_batch();
  // The two requests take different routes: this one passes a number and no key, the next one a
  // key and no number.
  const auto nfe_dist =
      build_dist_dfe_nfe("SP", "23765766000162", "000000000000001", std::nullopt, 1);
  const auto cte_dist = build_dist_dfe_cte("SP", "23765766000162", std::nullopt, kKey, 2);
  // The table below dereferences both requests while it is being built, so they are checked before
  // it.
  ASSERT_TRUE(nfe_dist.ok() && cte_dist.ok());

  const std::string nfe_event_ns = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4";
  const std::string nfe_dist_ns = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe";
  const std::string cte_dist_ns = "http://www.portalfiscal.inf.br/cte/wsdl/CTeDistribuicaoDFe";
  struct Case {
    const char* name;
    std::string request;
    // The CT-e function returns a plain string, which becomes a successful Result here so that one
    // loop can check all the cases.
    Result<std::string> envelope;
    std::string wrapper_path;  // from Body down to the message element
    std::string message_element;
    std::string payload_step;
  };
  // The event's message element sits directly under Body, while both distributions have an
  // operation element around theirs. Wrappers use the service's wsdl namespace, payloads the
  // document's own.
  const Case cases[] = {
      {"event", batch, soap_envelope(batch, "AN", service_info(SefazService::RecepcaoEvento)),
       step("nfeDadosMsg", nfe_event_ns), "nfeDadosMsg",
       step("envEvento", "http://www.portalfiscal.inf.br/nfe")},
      {"nfe distribution", *nfe_dist,
       soap_envelope_nfe_dist(*nfe_dist, "AN", service_info(SefazService::NfeDistribuicaoDFe)),
       step("nfeDistDFeInteresse", nfe_dist_ns) + step("nfeDadosMsg", nfe_dist_ns), "nfeDadosMsg",
       step("distDFeInt", "http://www.portalfiscal.inf.br/nfe")},
      {"cte distribution", *cte_dist, soap_envelope_cte_dist(*cte_dist, cte_distribution_info()),
       step("cteDistDFeInteresse", cte_dist_ns) + step("cteDadosMsg", cte_dist_ns), "cteDadosMsg",
       step("distDFeInt", "http://www.portalfiscal.inf.br/cte")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.envelope.ok());
    const std::string& envelope = *c.envelope;
    EXPECT_TRUE(test_support::is_well_formed(envelope));
    const std::string body = step("Envelope", kSoapNs) + step("Body", kSoapNs);
    // The first count shows that Body has a single child, the second that one payload sits at the
    // full path. A wrong namespace at any step would give "1|0".
    EXPECT_EQ(test_support::xpath_value(envelope, "concat(count(" + body + "/*),'|',count(" + body +
                                                      c.wrapper_path + c.payload_step + "))"),
              "1|1");
    // XPath would not notice changed spacing or escapes, so the request is also compared byte for
    // byte.
    EXPECT_EQ(cut_payload(envelope, c.message_element), c.request);
  }
}

TEST(SoapEnvelope, EventEnvelopeText) {
  const auto envelope =
      soap_envelope("<envEvento/>", "AN", service_info(SefazService::RecepcaoEvento));
  ASSERT_TRUE(envelope.ok());
  // The exact text fixes the attribute order and shows that there is no XML declaration and no
  // white space between tags.
  EXPECT_EQ(*envelope,
            "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
            "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4\">"
            "<envEvento/></nfeDadosMsg></soap:Body></soap:Envelope>");
}

TEST(SoapEnvelope, RequestInsertedUnchanged) {
  const SefazServiceInfo& info = service_info(SefazService::NfeDistribuicaoDFe);
  const auto empty = soap_envelope_nfe_dist("", "AN", info);
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(test_support::is_well_formed(*empty));
  EXPECT_NE(empty->find("<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                        "NFeDistribuicaoDFe\"></nfeDadosMsg></nfeDistDFeInteresse>"),
            std::string::npos);
  EXPECT_TRUE(
      soap_envelope_cte_dist("", cte_distribution_info())
          .ends_with(
              "<cteDadosMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CTeDistribuicaoDFe\">"
              "</cteDadosMsg></cteDistDFeInteresse></soap:Body></soap:Envelope>"));

  // An XML declaration inside an element is not well-formed, so this envelope is checked as text
  // alone. The wrapper does not strip it; a caller that needs well-formed output must pass a
  // request without one.
  const std::string odd = "<?xml version=\"1.0\"?><x:req xmlns:x=\"urn:x\">&amp;</x:req>";
  const auto wrapped = soap_envelope_nfe_dist(odd, "AN", info);
  ASSERT_TRUE(wrapped.ok());
  // The envelope grows by exactly the length of the request, so nothing is escaped, trimmed or
  // added elsewhere.
  EXPECT_EQ(wrapped->size(), empty->size() + odd.size());
  EXPECT_EQ(cut_payload(*wrapped, "nfeDadosMsg"), odd);
}

TEST(SoapEnvelope, ReceivingUfIsChecked) {
  const SefazServiceInfo& event = service_info(SefazService::RecepcaoEvento);
  const SefazServiceInfo& dist = service_info(SefazService::NfeDistribuicaoDFe);
  // Codes are matched with their case: "AN" is accepted further down, "an" is not.
  for (const char* uf : {"XX", "an", ""}) {
    for (const auto& envelope :
         {soap_envelope("<a/>", uf, event), soap_envelope_nfe_dist("<a/>", uf, dist)}) {
      ASSERT_FALSE(envelope.ok()) << uf;
      EXPECT_EQ(envelope.error().display(), std::string("Invalid state code: ") + uf);
    }
  }
  const auto national = soap_envelope("<a/>", "AN", event);
  ASSERT_TRUE(national.ok());
  // An accepted code leaves no trace in the envelope: SP and SVRS give the same text as AN.
  for (const char* uf : {"SP", "SVRS"}) {
    EXPECT_EQ(*soap_envelope("<a/>", uf, event), *national) << uf;
    EXPECT_EQ(*soap_envelope_nfe_dist("<a/>", uf, dist),
              *soap_envelope_nfe_dist("<a/>", "AN", dist));
  }
}

}  // namespace
}  // namespace fiscal::sefaz
