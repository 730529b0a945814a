/*
 * Finds elements in XML text by local name, whatever their prefix, and strips a known prefix from
 * tags. It scans text and builds no tree, so nesting is not tracked. find_element_content joins
 * the two searches: the start search gives the offset after the tag, and the end search runs on
 * what follows.
 */
#include "fiscal_sefaz/response_parsers/helpers/tag_search.hpp"

#include "fiscal_core/text.hpp"

namespace fiscal::sefaz {
namespace {

constexpr auto npos = std::string_view::npos;

// "soap:Body" gives "Body"; a name without a colon comes back whole.
std::string_view local_part(std::string_view name) {
  const auto colon = name.find(':');
  return colon == npos ? name : name.substr(colon + 1);
}

// The first run of non-white-space characters of a tag's text (Unicode White_Space), or the
// whole text when it has none.
std::string_view tag_name(std::string_view tag_text) {
  const std::string_view trimmed = trim_white_space(tag_text);
  if (trimmed.empty()) return tag_text;
  return trimmed.substr(0, find_white_space(trimmed));
}

}  // namespace

// Returns the offset just past the tag's '>', where the content begins.
std::optional<std::size_t> find_start_tag(std::string_view text, std::string_view local_name) {
  std::size_t from = 0;
  while (from < text.size()) {
    const auto open = text.find('<', from);
    if (open == npos) return std::nullopt;
    const auto close = text.find('>', open);
    if (close == npos) return std::nullopt;
    const std::string_view tag_text = text.substr(open + 1, close - open - 1);
    from = close + 1;
    // Closing tags and processing instructions such as the XML declaration are passed over.
    if (tag_text.starts_with('/') || tag_text.starts_with('?')) continue;
    if (local_part(tag_name(tag_text)) == local_name) return from;
  }
  return std::nullopt;
}

// Returns the offset of the "</" itself, so a prefix of that length is the content. The plain form
// is searched through the whole text first and wins even over an earlier prefixed one.
std::optional<std::size_t> find_end_tag(std::string_view text, std::string_view local_name) {
  std::string unprefixed = "</";
  unprefixed += local_name;
  unprefixed += '>';
  if (const auto at = text.find(unprefixed); at != npos) return at;

  std::size_t from = 0;
  while (true) {
    const auto open = text.find("</", from);
    if (open == npos) return std::nullopt;
    const auto close = text.find('>', open);
    if (close == npos) return std::nullopt;
    if (local_part(text.substr(open + 2, close - open - 2)) == local_name) return open;
    from = close + 1;
  }
}

std::optional<std::string_view> find_element_content(std::string_view text,
                                                     std::string_view local_name) {
  const auto start = find_start_tag(text, local_name);
  if (!start) return std::nullopt;
  // The end offset counts from rest, not from text, so the cut below must be made on rest.
  const std::string_view rest = text.substr(*start);
  const auto end = find_end_tag(rest, local_name);
  if (!end) return std::nullopt;
  return rest.substr(0, *end);
}

// With prefix "nfe:", "<nfe:cStat>" becomes "<cStat>" and "</nfe:cStat>" becomes "</cStat>".
// Opening and closing tags need separate passes because the slash stands before the prefix. The
// same letters elsewhere in the text stay.
std::string strip_tag_prefix(std::string_view text, std::string_view prefix) {
  const auto replace_all = [](std::string_view in, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(in.size());
    std::size_t at = 0;
    // Each search resumes after the last match, so replaced text is not scanned again.
    for (auto hit = in.find(from); hit != npos; hit = in.find(from, at)) {
      out.append(in, at, hit - at);
      out += to;
      at = hit + from.size();
    }
    out.append(in, at);
    return out;
  };
  const std::string start_tags = replace_all(text, "<" + std::string(prefix), "<");
  return replace_all(start_tags, "</" + std::string(prefix), "</");
}

}  // namespace fiscal::sefaz
