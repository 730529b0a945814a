#pragma once

#include <libxml/tree.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "danfe/terminated_text.hpp"
#include "fiscal_core/result.hpp"

namespace danfe {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocFree>;

// Strict, namespace-aware parse: a document type declaration stops the parser before anything
// in it is read, nothing is fetched from the network and no entity is expanded. A fault is
// "XML inválido: {}" with the parser's description. Shapes no NF-e has (an element with very
// many attributes, a document with very many namespace declarations) are refused before parsing,
// so the parser's work stays linear in the text, and so is a NUL, which XML does not have.
//
// The text is read as UTF-8, each invalid sequence as U+FFFD, without a repaired copy of it.
//
// `on_element_end`, when given, sees each element as it ends, with the tree built so far: it may
// read the element and free its content (`free_content`), so that a long run of repeated parts
// is never held whole. It is not called once the document is known to be malformed.
using ElementEnd = std::function<void(xmlNode* element)>;
fiscal::Result<XmlDocument, std::string> parse_xml_strictly(TerminatedText text,
                                                            const ElementEnd& on_element_end = {});

// Frees everything under the element; the element itself and its attributes stay.
void free_content(xmlNode* element);

bool has_local_name(const xmlNode* node, std::string_view name);

// The first child element with this local name (any namespace), or null.
const xmlNode* find_child(const xmlNode* element, std::string_view local_name);

// The trimmed text of the first child element with this local name; none without one.
std::optional<std::string> child_text(const xmlNode* element, std::string_view local_name);

// The first element with this local name anywhere in the document, in document order.
const xmlNode* find_first_element(const xmlDoc* doc, std::string_view local_name);

// An attribute without namespace, or none.
std::optional<std::string> attribute(const xmlNode* element, const char* name);

}  // namespace danfe
