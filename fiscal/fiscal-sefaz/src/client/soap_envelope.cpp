/*
 * Wraps a finished request document in a SOAP 1.2 envelope for one SEFAZ service. The public
 * functions differ in the Wrapper they hand to envelope(), which builds the text in a single pass.
 * The two that take a uf refuse an unknown one before building; the CT-e one takes no uf and
 * cannot fail that way.
 */
#include "fiscal_sefaz/client/soap_envelope.hpp"

#include "fiscal_core/uf_codes.hpp"

namespace fiscal::sefaz {
namespace {

// The message wrapper of one WSDL: an optional operation element around the message element,
// both in the namespace "{layout}/wsdl/{service}".
struct Wrapper {
  std::string_view layout_namespace;
  std::string_view operation_element;  // empty: the message element stands alone
  std::string_view message_element;
  std::size_t room;  // what the envelope adds to the request, roughly
};

void append_open(std::string& xml, std::string_view element, std::string_view wrapper_ns) {
  xml += '<';
  xml += element;
  xml += " xmlns=\"";
  xml += wrapper_ns;
  xml += "\">";
}

void append_close(std::string& xml, std::string_view element) {
  xml += "</";
  xml += element;
  xml += '>';
}

std::string envelope(std::string_view request, const SefazServiceInfo& info,
                     const Wrapper& wrapper) {
  // For kNfeNamespace and the service NFeRecepcaoEvento4 this ends in "/wsdl/NFeRecepcaoEvento4".
  // Both wrapper elements declare this same namespace.
  std::string wrapper_ns{wrapper.layout_namespace};
  wrapper_ns += "/wsdl/";
  wrapper_ns += info.wsdl_service;

  std::string xml;
  xml.reserve(request.size() + wrapper.room);
  xml += "<soap:Envelope xmlns:xsi=\"";
  xml += kXmlSchemaInstanceNamespace;
  xml += "\" xmlns:xsd=\"";
  xml += kXmlSchemaNamespace;
  xml += "\" xmlns:soap=\"";
  xml += kSoap12EnvelopeNamespace;
  xml += "\"><soap:Body>";
  if (!wrapper.operation_element.empty()) append_open(xml, wrapper.operation_element, wrapper_ns);
  append_open(xml, wrapper.message_element, wrapper_ns);
  // The request goes in as it is, without escaping, so it must be a well-formed element with no
  // XML declaration of its own.
  xml += request;
  append_close(xml, wrapper.message_element);
  if (!wrapper.operation_element.empty()) append_close(xml, wrapper.operation_element);
  xml += "</soap:Body></soap:Envelope>";
  return xml;
}

}  // namespace

Result<std::string> soap_envelope(std::string_view request, std::string_view uf,
                                  const SefazServiceInfo& info) {
  // The lookup serves as a check: the state code itself does not enter the envelope.
  if (auto code = uf_code(uf); !code) return err(code.error());
  return envelope(request, info, {kNfeNamespace, "", "nfeDadosMsg", 400});
}

Result<std::string> soap_envelope_nfe_dist(std::string_view request, std::string_view uf,
                                           const SefazServiceInfo& info) {
  if (auto code = uf_code(uf); !code) return err(code.error());
  return envelope(request, info, {kNfeNamespace, "nfeDistDFeInteresse", "nfeDadosMsg", 600});
}

std::string soap_envelope_cte_dist(std::string_view request, const SefazServiceInfo& info) {
  return envelope(request, info, {kCteNamespace, "cteDistDFeInteresse", "cteDadosMsg", 600});
}

}  // namespace fiscal::sefaz
