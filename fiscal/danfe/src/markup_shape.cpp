#include "markup_shape.hpp"

#include <algorithm>

namespace danfe {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What a tag's name or an attribute's name can hold in this scan: anything that ends neither.
bool ends_name(char c) {
  return is_space(c) || c == '=' || c == '>' || c == '/' || c == '<';
}

class Scanner {
 public:
  Scanner(std::string_view text, const MarkupLimits& limits) : m_text(text), m_limits(limits) {}

  std::optional<std::string> run() {
    while ((m_at = m_text.find('<', m_at)) != std::string_view::npos) {
      ++m_at;
      if (starts_with("!--")) {
        if (!skip_past("-->", 3)) return std::nullopt;
      } else if (starts_with("![CDATA[")) {
        if (!skip_past("]]>", 8)) return std::nullopt;
      } else if (starts_with("?")) {
        if (!skip_past("?>", 1)) return std::nullopt;
      } else if (m_at < m_text.size() && m_text[m_at] != '/' && m_text[m_at] != '!') {
        if (auto refused = start_tag()) return refused;
      }
    }
    return std::nullopt;
  }

 private:
  bool starts_with(std::string_view prefix) const {
    return m_text.substr(m_at).substr(0, prefix.size()) == prefix;
  }

  // Moves past the end marker of a comment, a CDATA section or a processing instruction; false
  // when there is none (the rest is then the parser's to refuse).
  bool skip_past(std::string_view end, std::size_t opener) {
    const std::size_t found = m_text.find(end, m_at + opener);
    if (found == std::string_view::npos) return false;
    m_at = found + end.size();
    return true;
  }

  void skip_spaces() {
    while (m_at < m_text.size() && is_space(m_text[m_at])) ++m_at;
  }

  std::string_view name() {
    const std::size_t from = m_at;
    while (m_at < m_text.size() && !ends_name(m_text[m_at])) ++m_at;
    return m_text.substr(from, m_at - from);
  }

  // Counts the attributes of the start tag at `m_at` until its end or the first thing that is
  // not an attribute; the outer scan goes on from there.
  std::optional<std::string> start_tag() {
    const std::size_t tag_at = m_at - 1;
    name();
    std::size_t attributes = 0;
    for (;;) {
      skip_spaces();
      const std::string_view attribute = name();
      if (attribute.empty()) return std::nullopt;
      skip_spaces();
      if (m_at >= m_text.size() || m_text[m_at] != '=') return std::nullopt;
      ++m_at;
      skip_spaces();
      if (m_at >= m_text.size() || (m_text[m_at] != '"' && m_text[m_at] != '\''))
        return std::nullopt;
      // A value never holds "<": the parser stops the tag there and reads on from it, so the
      // scan does too.
      const char quote[] = {m_text[m_at], '<', '\0'};
      const std::size_t closing = m_text.find_first_of(quote, m_at + 1);
      if (closing == std::string_view::npos) return std::nullopt;
      m_at = closing;
      if (m_text[closing] == '<') return std::nullopt;
      ++m_at;
      if (++attributes > m_limits.attributes_per_element)
        return refusal("elemento com mais de " + std::to_string(m_limits.attributes_per_element) +
                           " atributos",
                       tag_at);
      if (attribute == "xmlns" || attribute.substr(0, 6) == "xmlns:") {
        if (++m_namespaces > m_limits.namespace_declarations)
          return refusal("mais de " + std::to_string(m_limits.namespace_declarations) +
                             " declarações de namespace no documento",
                         tag_at);
      }
    }
  }

  std::string refusal(const std::string& what, std::size_t at) const {
    const auto line = 1 + std::count(m_text.begin(), m_text.begin() + static_cast<long>(at), '\n');
    return what + " (linha " + std::to_string(line) + ")";
  }

  std::string_view m_text;
  const MarkupLimits& m_limits;
  std::size_t m_at = 0;
  std::size_t m_namespaces = 0;
};

}  // namespace

std::optional<std::string> refused_markup_shape(std::string_view text, const MarkupLimits& limits) {
  return Scanner(text, limits).run();
}

}  // namespace danfe
