/*
 * Builds the distDFeInt request that asks SEFAZ for documents addressed to a party, for NF-e and
 * for CT-e. Both public functions pass their DistLayout to build_dist_dfe, which checks the uf,
 * writes the common head and lets query() choose a single query group. An access key takes
 * precedence over an NSU, and with neither the query starts from NSU zero.
 */
#include "fiscal_sefaz/request_builders/autorizacao/dist_dfe_request.hpp"

#include <algorithm>

#include "fiscal_core/uf_codes.hpp"
#include "fiscal_core/xml_utils.hpp"
#include "fiscal_sefaz/client/service_catalogue.hpp"
#include "fiscal_sefaz/request_builders/helpers/party_id.hpp"
#include "request_builders/helpers/tp_amb.hpp"

namespace fiscal::sefaz {
namespace {

// What tells the NF-e request from the CT-e one.
struct DistLayout {
  std::string_view layout_namespace;
  std::string_view version;
  std::string_view key_group;
  std::string_view key_element;
};

constexpr DistLayout kNfeLayout{kNfeNamespace, "1.01", "consChNFe", "chNFe"};
constexpr DistLayout kCteLayout{kCteNamespace, "1.00", "consChCTe", "chCTe"};

// Fifteen zeros, the padded form of NSU zero, sent as ultNSU.
constexpr std::string_view kFromTheStart = "000000000000000";

// Checks length and ASCII digits, not the check digit.
bool is_access_key(std::string_view text) {
  return text.size() == 44 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// <outer><inner>value</inner></outer>, the value escaped: NSU and key texts reach here as the
// caller gave them.
std::string query_group(std::string_view outer, std::string_view inner, std::string_view value) {
  std::string xml;
  xml += '<';
  xml += outer;
  xml += "><";
  xml += inner;
  xml += '>';
  xml += escape_xml(value);
  xml += "</";
  xml += inner;
  xml += "></";
  xml += outer;
  xml += '>';
  return xml;
}

std::string one_nsu(std::string_view nsu) {
  return query_group("consNSU", "NSU", nsu);
}

std::string after_nsu(std::string_view nsu) {
  return query_group("distNSU", "ultNSU", nsu);
}

// The form of the text decides the query. A 44-digit access key gives the key group; last_nsu
// "000000000001000" gives distNSU, the documents after it; last_nsu "1234" gives consNSU, that one
// document.
std::string query(const DistLayout& layout, std::optional<std::string_view> last_nsu,
                  std::optional<std::string_view> access_key) {
  // When an access key is present, last_nsu is ignored.
  if (access_key) {
    if (is_access_key(*access_key))
      return query_group(layout.key_group, layout.key_element, *access_key);
    // A text that is not 44 digits is taken as a single NSU, not refused, and query_group escapes
    // it.
    return one_nsu(*access_key);
  }
  if (last_nsu) {
    // The leading zero is what marks a padded position to continue from. An empty text has none
    // and so goes to one_nsu.
    if (last_nsu->starts_with('0')) return after_nsu(*last_nsu);
    return one_nsu(*last_nsu);
  }
  return after_nsu(kFromTheStart);
}

Result<std::string> build_dist_dfe(const DistLayout& layout, std::string_view uf,
                                   std::string_view document,
                                   std::optional<std::string_view> last_nsu,
                                   std::optional<std::string_view> access_key, int tp_amb) {
  // Checked first, so an unknown uf returns its error before any XML is built.
  const auto state_code = uf_code(uf);
  if (!state_code) return err(state_code.error());

  std::string xml;
  xml.reserve(256);
  xml += "<distDFeInt xmlns=\"";
  xml += layout.layout_namespace;
  xml += "\" versao=\"";
  xml += layout.version;
  xml += "\"><tpAmb>";
  xml += tp_amb_text(tp_amb);
  xml += "</tpAmb><cUFAutor>";
  xml += *state_code;
  xml += "</cUFAutor>";
  xml += party_id_tag(document);
  xml += query(layout, last_nsu, access_key);
  xml += "</distDFeInt>";
  return xml;
}

}  // namespace

Result<std::string> build_dist_dfe_nfe(std::string_view uf, std::string_view document,
                                       std::optional<std::string_view> last_nsu,
                                       std::optional<std::string_view> access_key, int tp_amb) {
  return build_dist_dfe(kNfeLayout, uf, document, last_nsu, access_key, tp_amb);
}

Result<std::string> build_dist_dfe_cte(std::string_view uf, std::string_view document,
                                       std::optional<std::string_view> last_nsu,
                                       std::optional<std::string_view> access_key, int tp_amb) {
  return build_dist_dfe(kCteLayout, uf, document, last_nsu, access_key, tp_amb);
}

}  // namespace fiscal::sefaz
