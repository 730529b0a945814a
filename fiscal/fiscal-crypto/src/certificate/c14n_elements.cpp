/*
 * Locates one element in an XML text and readies it for digesting, by substring search alone. The
 * functions share no state and return new strings, so results do not depend on the input staying
 * alive. inherit_namespace needs both the extracted element and the text it came from: it looks
 * the tag up again with the same first-match search as extract_element, so both must be given the
 * same text and tag.
 */
#include "ascii_white_space.hpp"
#include "fiscal_crypto/certificate/c14n.hpp"

namespace fiscal {
namespace {

constexpr auto npos = std::string_view::npos;

FiscalError id_not_found(std::string_view tag) {
  return FiscalError::certificate("Could not find <" + std::string(tag) +
                                  "> element with Id attribute in XML");
}

// Left open, without ">", so that start tags carrying attributes match as well.
std::string start_of(std::string_view tag) {
  return "<" + std::string(tag);
}
std::string end_of(std::string_view tag) {
  return "</" + std::string(tag) + ">";
}

using detail::is_ascii_white_space;

}  // namespace

Result<std::string> element_id(std::string_view xml, std::string_view tag) {
  const auto start = xml.find(start_of(tag));
  if (start == npos) return err(id_not_found(tag));
  const auto end = xml.find('>', start);
  if (end == npos)
    return err(FiscalError::certificate("<" + std::string(tag) + "> tag is malformed"));
  // Limits the Id search to this tag, so that an Id on a child element is never taken instead.
  const std::string_view start_tag = xml.substr(start, end - start);

  constexpr std::string_view kIdAttribute = "Id=\"";
  const auto id = start_tag.find(kIdAttribute);
  if (id == npos) return err(id_not_found(tag));
  const auto value = id + kIdAttribute.size();
  const auto close = start_tag.find('"', value);
  if (close == npos)
    return err(FiscalError::certificate("Malformed Id attribute in <" + std::string(tag) + ">"));
  return std::string(start_tag.substr(value, close - value));
}

std::optional<std::string> extract_element(std::string_view xml, std::string_view tag) {
  const auto start = xml.find(start_of(tag));
  if (start == npos) return std::nullopt;
  const std::string close = end_of(tag);
  const auto end = xml.find(close, start);
  if (end == npos) return std::nullopt;
  return std::string(xml.substr(start, end + close.size() - start));
}

std::string remove_signature(std::string_view element) {
  const auto start = element.find("<Signature");
  if (start == npos) return std::string(element);
  constexpr std::string_view kClose = "</Signature>";
  const auto end = element.find(kClose, start);
  // A Signature that is never closed leaves the element whole instead of cutting it off there.
  if (end == npos) return std::string(element);
  return std::string(element.substr(0, start)) + std::string(element.substr(end + kClose.size()));
}

std::string inherit_namespace(std::string_view element, std::string_view xml,
                              std::string_view tag) {
  const std::string_view start_tag = element.substr(0, element.find('>'));
  // A prefixed declaration such as xmlns:ds= does not match, so it does not stop the default
  // namespace from being inherited.
  if (start_tag.find("xmlns=") != npos) return std::string(element);

  const auto position = xml.find(start_of(tag));
  // When the tag is not in the text, this stays empty, no declaration is found and the element is
  // returned unchanged.
  const std::string_view before = position == npos ? std::string_view{} : xml.substr(0, position);
  constexpr std::string_view kDeclaration = "xmlns=\"";
  const auto declaration = before.rfind(kDeclaration);
  if (declaration == npos) return std::string(element);
  const auto uri = declaration + kDeclaration.size();
  const auto uri_end = xml.find('"', uri);
  if (uri_end == npos) return std::string(element);
  const std::string_view namespace_uri = xml.substr(uri, uri_end - uri);

  std::size_t insertion = start_tag.size();
  // Finds the end of the element's name. For infNFe followed by a space and an Id, it stops at
  // index 7, so the declaration lands between the name and the Id.
  for (std::size_t i = 0; i < element.size(); ++i) {
    if (is_ascii_white_space(element[i]) || element[i] == '>') {
      insertion = i;
      break;
    }
  }
  std::string out(element.substr(0, insertion));
  out += " xmlns=\"";
  out += namespace_uri;
  out += '"';
  out += element.substr(insertion);
  return out;
}

}  // namespace fiscal
