#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace danfe {

// Shapes no NF-e has, refused before the XML parser sees them: its checks of each new attribute
// against the earlier ones of the element, and of each namespace declaration against those in
// scope, grow with the square of their number.
struct MarkupLimits {
  std::size_t attributes_per_element = 64;
  std::size_t namespace_declarations = 64;  // in the whole document
};

// One linear pass over the raw text. Returns why the document is refused, or none. It reads
// start tags as the parser would reach them, lenient about anything malformed (the parser
// reports that): it may count more than the parser would, never fewer.
std::optional<std::string> refused_markup_shape(std::string_view text,
                                                const MarkupLimits& limits = {});

}  // namespace danfe
