/*
 * Works on XML as plain text: one function replaces the five characters that carry meaning in
 * markup, the other cuts out an element's content by substring search. Extracted content is
 * returned as written, with its entities unresolved.
 */
#include "fiscal_core/xml_utils.hpp"

namespace fiscal {

std::string escape_xml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<std::string> extract_tag(std::string_view xml, std::string_view tag) {
  const std::string open = "<" + std::string(tag) + ">";
  const std::string close = "</" + std::string(tag) + ">";
  const auto start = xml.find(open);
  if (start == std::string_view::npos) return std::nullopt;
  const auto content = start + open.size();
  // Starting after the opening tag keeps end from falling before content; an empty element gives
  // an empty string.
  const auto end = xml.find(close, content);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(xml.substr(content, end - content));
}

}  // namespace fiscal
