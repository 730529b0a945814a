/*
 * Builds the event and its batch as plain strings, with no XML library: arguments are inserted
 * verbatim, so the caller answers for their escaping and well-formedness.
 */
#include "test_pki/sample_event.hpp"

namespace fiscal::test {
namespace {

const std::string kNfeNamespace = "http://www.portalfiscal.inf.br/nfe";
const std::string kAccessKey = "35200309091076000144550010001807401003642343";

}  // namespace

std::string sample_event(std::string_view escaped_justification) {
  // The Id repeats fields of the body: ID, then tpEvento 210240, the 44-digit chNFe and nSeqEvento
  // as 01, 54 characters in all. Change them together.
  return "<evento xmlns=\"" + kNfeNamespace + "\" versao=\"1.00\"><infEvento Id=\"ID210240" +
         kAccessKey + "01\"><cOrgao>91</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chNFe>" +
         kAccessKey +
         "</chNFe><dhEvento>2026-12-15T09:00:00-03:00</dhEvento><tpEvento>210240</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
         "<descEvento>Operacao nao Realizada</descEvento><xJust>" +
         std::string(escaped_justification) + "</xJust></detEvento></infEvento></evento>";
}

std::string sample_env_evento(std::string_view event) {
  // The event goes in byte for byte, so a signature made over it beforehand still covers the same
  // text.
  return "<envEvento xmlns=\"" + kNfeNamespace +
         "\" versao=\"1.00\"><idLote>202612150900001</idLote>" + std::string(event) +
         "</envEvento>";
}

}  // namespace fiscal::test
