/*
 * Builds the unsigned evento XML. build_manifestacao_event reads the event type from text,
 * prepares the justification and passes both to build_evento, which writes the whole element. The
 * caller's detail markup follows descEvento, and the time comes from the given clock, so a fixed
 * clock gives repeatable output.
 */
#include "fiscal_sefaz/request_builders/helpers/event_builders.hpp"

#include <charconv>

#include "fiscal_core/text.hpp"
#include "fiscal_core/xml_utils.hpp"
#include "fiscal_sefaz/client/service_catalogue.hpp"
#include "fiscal_sefaz/request_builders/helpers/event_catalogue.hpp"
#include "fiscal_sefaz/request_builders/helpers/party_id.hpp"
#include "request_builders/helpers/sefaz_time.hpp"
#include "request_builders/helpers/tp_amb.hpp"

namespace fiscal::sefaz {
namespace {

// Manifestation events carry this cOrgao in place of the first two characters of the access key.
constexpr std::string_view kNationalOrgao = "91";

// An optional "+" and then decimal digits only, within 32 bits; anything else reads as 0.
std::uint32_t read_event_type(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return 0;
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  // Requiring stop == end rejects trailing text: "210240x" reads as 0, as does a number too large
  // for 32 bits.
  return failure == std::errc() && stop == end ? value : 0;
}

// Pads to at least two digits: 1 becomes "01", 12 stays "12" and 100 stays "100".
std::string sequence_in_id(std::uint32_t n_seq_evento) {
  std::string digits = std::to_string(n_seq_evento);
  if (digits.size() < 2) digits.insert(0, "0");
  return digits;
}

}  // namespace

std::string build_evento(std::string_view access_key, std::uint32_t tp_evento,
                         std::uint32_t n_seq_evento, std::string_view document, int tp_amb,
                         std::string_view detail, std::optional<std::string_view> c_orgao,
                         const UtcClock& clock) {
  // Callers pass digits; escaping keeps any other text from breaking the markup or the Id.
  const std::string key = escape_xml(access_key);
  // first_chars never cuts a multi-byte character in two.
  const std::string orgao = escape_xml(c_orgao ? *c_orgao : first_chars(access_key, 2));
  const std::string type = std::to_string(tp_evento);

  std::string xml;
  xml.reserve(512 + detail.size() + 2 * key.size());
  xml += "<evento xmlns=\"";
  xml += kNfeNamespace;
  xml += "\" versao=\"1.00\"><infEvento Id=\"ID";
  // Type 210240, a 44-digit key and sequence 1 give "ID210240", the key and "01", 54 characters in
  // all. A signature refers to the element by this Id, so it must be complete before signing.
  xml += type;
  xml += key;
  xml += sequence_in_id(n_seq_evento);
  xml += "\"><cOrgao>";
  xml += orgao;
  xml += "</cOrgao><tpAmb>";
  xml += tp_amb_text(tp_amb);
  xml += "</tpAmb>";
  xml += party_id_tag(document);
  xml += "<chNFe>";
  xml += key;
  xml += "</chNFe><dhEvento>";
  xml += format_event_time(clock());
  xml += "</dhEvento><tpEvento>";
  xml += type;
  xml += "</tpEvento><nSeqEvento>";
  // Unpadded here, unlike in the Id: sequence 1 is "1", not "01".
  xml += std::to_string(n_seq_evento);
  xml += "</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>";
  // A type without an entry in the catalogue leaves descEvento empty; no error is raised.
  xml += desc_evento(tp_evento);
  xml += "</descEvento>";
  // Inserted as markup, so the caller must have escaped the values inside it.
  xml += detail;
  xml += "</detEvento></infEvento></evento>";
  return xml;
}

std::string build_manifestacao_event(std::string_view access_key, std::string_view tp_evento,
                                     std::optional<std::string_view> justification,
                                     std::uint32_t n_seq_evento, int tp_amb, std::string_view cnpj,
                                     const UtcClock& clock) {
  const std::uint32_t type = read_event_type(tp_evento);
  std::string detail;
  // For other event types, or with an empty text, the justification is dropped without an error
  // and detail stays empty.
  if (takes_justification(type) && justification && !justification->empty())
    detail = "<xJust>" + escape_xml(*justification) + "</xJust>";
  return build_evento(access_key, type, n_seq_evento, cnpj, tp_amb, detail, kNationalOrgao, clock);
}

}  // namespace fiscal::sefaz
