#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ascii_white_space.hpp"
#include "fiscal_core/text.hpp"
#include "fiscal_crypto/certificate/c14n.hpp"

namespace fiscal {
namespace {

constexpr auto npos = std::string_view::npos;
using detail::kAsciiWhiteSpace;

// Where character data sits decides what Canonical XML escapes and normalises in it.
enum class Context { Text, CData, Attribute };

void append_escaped(std::string& out, char32_t c, Context context) {
  const bool attribute = context == Context::Attribute;
  switch (c) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '\r':
      out += "&#xD;";
      return;
    case '>':
      out += attribute ? ">" : "&gt;";
      return;
    case '"':
      out += attribute ? "&quot;" : "\"";
      return;
    case '\t':
      out += attribute ? "&#x9;" : "\t";
      return;
    case '\n':
      out += attribute ? "&#xA;" : "\n";
      return;
    default:
      append_utf8(out, c);
  }
}

bool is_xml_char(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::optional<char32_t> character_reference(std::string_view digits, int base) {
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  char32_t value = 0;
  for (char d : digits) {
    int digit = -1;
    if (d >= '0' && d <= '9') digit = d - '0';
    if (base == 16 && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
    if (base == 16 && d >= 'A' && d <= 'F') digit = d - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
  }
  if (!is_xml_char(value)) return std::nullopt;
  return value;
}

struct Reference {
  char32_t character;
  std::size_t length;  // "&" to ";" inclusive
};

// A predefined entity or a character reference at the start of `text` (which begins with "&").
std::optional<Reference> read_reference(std::string_view text) {
  const auto semicolon = text.find(';');
  if (semicolon == npos || semicolon > 11) return std::nullopt;
  const std::string_view name = text.substr(1, semicolon - 1);
  std::optional<char32_t> character;
  if (name.starts_with("#x")) {
    character = character_reference(name.substr(2), 16);
  } else if (name.starts_with("#")) {
    character = character_reference(name.substr(1), 10);
  } else {
    constexpr std::pair<std::string_view, char32_t> kEntities[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, value] : kEntities)
      if (name == entity) character = value;
  }
  if (!character) return std::nullopt;
  return Reference{*character, semicolon + 1};
}

// Resolves references, normalises line ends (and, in attribute values, white space) as a parser
// would, then escapes what Canonical XML escapes in that context.
void write_characters(std::string& out, std::string_view raw, Context context) {
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\r') {
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      c = '\n';
    }
    if (context == Context::Attribute && (c == '\n' || c == '\t')) {
      out += ' ';
      continue;
    }
    if (c == '&' && context != Context::CData) {
      if (const auto reference = read_reference(raw.substr(i))) {
        append_escaped(out, reference->character, context);
        i += reference->length - 1;
        continue;
      }
    }
    if (static_cast<unsigned char>(c) < 0x80)
      append_escaped(out, static_cast<char32_t>(c), context);
    else
      out += c;  // a byte of a multi-byte character, copied through
  }
}

struct Attribute {
  std::string_view name;
  std::string_view value;  // as written between its quotes
};

bool is_namespace_declaration(std::string_view name) {
  return name == "xmlns" || name.starts_with("xmlns:");
}

// Stops at the first piece that is not name="value" or name='value', keeping what it found.
std::vector<Attribute> parse_attributes(std::string_view rest) {
  std::vector<Attribute> attributes;
  while (!rest.empty()) {
    const auto equals = rest.find('=');
    if (equals == npos) break;
    const std::string_view name = trim_white_space(rest.substr(0, equals));
    const std::string_view after = trim_white_space(rest.substr(equals + 1));
    if (after.empty() || (after[0] != '"' && after[0] != '\'')) break;
    const auto close = after.find(after[0], 1);
    if (close == npos) break;
    attributes.push_back({name, after.substr(1, close - 1)});
    rest = trim_white_space(after.substr(close + 1));
  }
  return attributes;
}

// `inner` is the start tag without "<" and ">".
void write_start_tag(std::string& out, std::string_view inner) {
  const bool self_closing = inner.ends_with('/');
  if (self_closing) inner.remove_suffix(1);
  const auto space = inner.find_first_of(kAsciiWhiteSpace);
  const std::string_view name = inner.substr(0, space);
  std::vector<Attribute> attributes;
  if (space != npos) attributes = parse_attributes(trim_white_space(inner.substr(space + 1)));

  // Declarations first ("xmlns" sorts before "xmlns:..."), then attributes, each in byte order.
  std::stable_sort(attributes.begin(), attributes.end(), [](const auto& a, const auto& b) {
    const bool a_declares = is_namespace_declaration(a.name);
    const bool b_declares = is_namespace_declaration(b.name);
    if (a_declares != b_declares) return a_declares;
    return a.name < b.name;
  });

  out += '<';
  out += name;
  for (const auto& attribute : attributes) {
    out += ' ';
    out += attribute.name;
    out += "=\"";
    write_characters(out, attribute.value, Context::Attribute);
    out += '"';
  }
  out += '>';
  if (self_closing) {
    out += "</";
    out += name;
    out += '>';
  }
}

// A start tag ends at the first ">" outside its quoted values.
std::size_t start_tag_end(std::string_view xml, std::size_t start) {
  char quote = 0;
  for (std::size_t i = start + 1; i < xml.size(); ++i) {
    const char c = xml[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return npos;
}

// Writes the markup that begins with the "<" at `at`; returns where the text goes on.
std::size_t write_markup(std::string& out, std::string_view xml, std::size_t at) {
  const std::string_view rest = xml.substr(at);
  const auto copy_rest = [&] {
    out += rest;
    return xml.size();
  };
  if (rest.starts_with("<!--")) {
    const auto end = xml.find("-->", at + 4);
    return end == npos ? copy_rest() : end + 3;
  }
  constexpr std::string_view kCDataStart = "<![CDATA[";
  if (rest.starts_with(kCDataStart)) {
    const auto content = at + kCDataStart.size();
    const auto end = xml.find("]]>", content);
    if (end == npos) return copy_rest();
    write_characters(out, xml.substr(content, end - content), Context::CData);
    return end + 3;
  }

  const bool end_tag = rest.starts_with("</");
  const bool copied = rest.starts_with("<?") || rest.starts_with("<!");
  const auto end = end_tag || copied ? xml.find('>', at) : start_tag_end(xml, at);
  if (end == npos) return copy_rest();
  const std::string_view tag = xml.substr(at, end + 1 - at);
  if (copied) {
    out += tag;
  } else if (end_tag) {
    const std::string_view name = tag.substr(2, tag.size() - 3);
    out += "</";
    out += name.substr(0, name.find_first_of(kAsciiWhiteSpace));
    out += '>';
  } else {
    write_start_tag(out, tag.substr(1, tag.size() - 2));
  }
  return end + 1;
}

std::string_view trim_start(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  return trimmed.empty() ? trimmed : text.substr(trimmed.data() - text.data());
}

// Drops a leading XML declaration with the white space after it. Only a leading one: a
// declaration further on is copied, and never takes the text before it away.
std::string_view without_declaration(std::string_view xml) {
  const auto start = xml.find("<?xml");
  if (start == npos) return xml;
  std::string_view before = xml.substr(0, start);
  if (before.starts_with("\xEF\xBB\xBF")) before.remove_prefix(3);  // byte order mark
  if (!trim_white_space(before).empty()) return xml;
  const auto end = xml.find("?>", start);
  if (end == npos) return xml;
  return trim_start(xml.substr(end + 2));
}

}  // namespace

std::string canonicalize_xml(std::string_view xml) {
  xml = without_declaration(xml);
  std::string out;
  out.reserve(xml.size());
  std::size_t i = 0;
  while (i < xml.size()) {
    const auto lt = std::min(xml.find('<', i), xml.size());
    write_characters(out, xml.substr(i, lt - i), Context::Text);
    i = lt < xml.size() ? write_markup(out, xml, lt) : lt;
  }
  return out;
}

}  // namespace fiscal
