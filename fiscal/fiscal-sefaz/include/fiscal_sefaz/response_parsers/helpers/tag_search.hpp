#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fiscal::sefaz {

// Tag search over reply text, without a parser. A local name is the part of a tag name after
// its first colon. Positions are byte offsets into the searched text.

// Just after the '>' of the first start tag with that local name (attributes allowed; end tags,
// processing instructions and self-closing tags never match).
std::optional<std::size_t> find_start_tag(std::string_view text, std::string_view local_name);

// The '<' of the unprefixed end tag when the text has one anywhere, else of the first end tag
// whose local name matches.
std::optional<std::size_t> find_end_tag(std::string_view text, std::string_view local_name);

// The content of the first element with that local name; borrows from the text.
std::optional<std::string_view> find_element_content(std::string_view text,
                                                     std::string_view local_name);

// The text with the prefix (colon included) removed from every start and end tag; attributes
// and namespace declarations stay as they are.
std::string strip_tag_prefix(std::string_view text, std::string_view prefix);

}  // namespace fiscal::sefaz
