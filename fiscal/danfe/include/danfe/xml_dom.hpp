#pragma once

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fiscal_core/result.hpp"

namespace danfe {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocFree>;

// Strict, namespace-aware parse: a document type declaration stops the parser before anything
// in it is read, nothing is fetched from the network and no entity is expanded. A fault is
// "XML inválido: {}" with the parser's description.
fiscal::Result<XmlDocument, std::string> parse_xml_strictly(std::string_view text);

// The first child element with this local name (any namespace), or null.
const xmlNode* find_child(const xmlNode* element, std::string_view local_name);

// The trimmed text of the first child element with this local name; none without one.
std::optional<std::string> child_text(const xmlNode* element, std::string_view local_name);

// The first element with this local name anywhere in the document, in document order.
const xmlNode* find_first_element(const xmlDoc* doc, std::string_view local_name);

// An attribute without namespace, or none.
std::optional<std::string> attribute(const xmlNode* element, const char* name);

}  // namespace danfe
