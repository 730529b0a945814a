#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fiscal_core/result.hpp"

// Preparation of the one element that an enveloped signature digests, on the text the engine
// itself wrote: no XML parser, no tree. Tags are matched as written ("<" then the name, a plain
// search that also meets longer names beginning with it); prefixes are part of the name.

namespace fiscal {

// The value of the Id attribute (spelt exactly so) of the first start tag of `tag`, verbatim.
Result<std::string> element_id(std::string_view xml, std::string_view tag);

// The first element of that name, from its start tag to the first matching end tag after it.
std::optional<std::string> extract_element(std::string_view xml, std::string_view tag);

// The element without its first Signature element; unchanged when it has none.
std::string remove_signature(std::string_view element);

// Copies the last default namespace declaration written before the element in `xml` onto the
// element's start tag, unless it declares a default namespace itself. Canonical XML renders the
// inherited namespace on the top element of a signed subset, so the digest must see it there.
std::string inherit_namespace(std::string_view element, std::string_view xml, std::string_view tag);

// Canonical XML 1.0 (without comments) of an element written by the engine: no XML declaration;
// start tags with namespace declarations first, then attributes, each group in byte order of its
// names, values in double quotes and escaped as the standard says; empty elements as a start and
// an end tag; white space inside tags dropped; character and entity references in text resolved
// and only "&", "<", ">" and CR written as references (so '"' and '\'' appear literally); line
// ends as LF; comments dropped, CDATA sections written as text.
// Limits, which the engine's own documents never reach: namespace declarations that are already
// in scope are kept, prefixed attributes are ordered by their written name rather than by their
// namespace URI, only the five predefined entities are known, and processing instructions and
// document types are copied as written.
std::string canonicalize_xml(std::string_view xml);

}  // namespace fiscal
