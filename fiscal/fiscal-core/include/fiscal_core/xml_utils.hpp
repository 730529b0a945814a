#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fiscal {

// Replaces the five XML special characters by their entities, one pass, no decoding first:
// "&amp;" becomes "&amp;amp;".
std::string escape_xml(std::string_view text);

// The text between the first "<tag>" and the first "</tag>" after it, unchanged. Tags with
// attributes or a namespace prefix are not found; absence is nothing, emptiness is "".
std::optional<std::string> extract_tag(std::string_view xml, std::string_view tag);

}  // namespace fiscal
