#include "danfe/xml_dom.hpp"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "fiscal_core/text.hpp"
#include "markup_shape.hpp"
#include "repaired_utf8_reader.hpp"

namespace danfe {
namespace {

constexpr const char* kDoctypeRefused = "declaração DOCTYPE não é aceita";

struct ParserContextFree {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// What the parser's callbacks share, through the context's private pointer.
struct ParseState {
  const char* refusal = nullptr;
  const ElementEnd* on_element_end = nullptr;
};

ParseState& state_of(void* user) {
  return *static_cast<ParseState*>(static_cast<xmlParserCtxt*>(user)->_private);
}

// Called as soon as "<!DOCTYPE name ..." has been read, before its internal subset: stopping
// here means no entity declaration is ever seen.
void refuse_doctype(void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
  state_of(user).refusal = kDoctypeRefused;
  xmlStopParser(static_cast<xmlParserCtxt*>(user));
}

// The tree builder's own end of element, then the caller's look at the element just closed.
void end_element(void* user, const xmlChar* local_name, const xmlChar* prefix, const xmlChar* uri) {
  auto* ctxt = static_cast<xmlParserCtxt*>(user);
  xmlNode* element = ctxt->node;
  xmlSAX2EndElementNs(user, local_name, prefix, uri);
  const ParseState& state = state_of(user);
  if (element && element->type == XML_ELEMENT_NODE && ctxt->wellFormed)
    (*state.on_element_end)(element);
}

// Keeps parse errors off stderr; the context still records the last one.
void ignore_error(void*, xmlError*) {}

std::string parser_fault(const xmlParserCtxt* ctxt, const ParseState& state) {
  if (state.refusal) return state.refusal;
  const xmlError& error = ctxt->lastError;
  if (error.code == XML_ERR_OK || !error.message) return "documento malformado";
  std::string text(fiscal::trim_white_space(error.message));
  text += " (linha " + std::to_string(error.line) + ", coluna " + std::to_string(error.int2) + ")";
  return text;
}

int read_repaired(void* reader, char* out, int room) {
  return static_cast<int>(
      static_cast<RepairedUtf8Reader*>(reader)->read(out, static_cast<std::size_t>(room)));
}

int close_nothing(void*) {
  return 0;
}

// XML has no NUL character; the parser would end the text at one and read only what came before.
std::optional<std::string> refused_nul(std::string_view text) {
  const std::size_t at = text.find('\0');
  if (at == std::string_view::npos) return std::nullopt;
  const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
  return "caractere NUL não é permitido (linha " + std::to_string(line) + ")";
}

bool is_text(const xmlNode* node) {
  return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

}  // namespace

bool has_local_name(const xmlNode* node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE &&
         std::string_view(reinterpret_cast<const char*>(node->name)) == name;
}

void free_content(xmlNode* element) {
  xmlFreeNodeList(element->children);
  element->children = nullptr;
  element->last = nullptr;
}

fiscal::Result<XmlDocument, std::string> parse_xml_strictly(TerminatedText text,
                                                            const ElementEnd& on_element_end) {
  if (text.view().size() > static_cast<std::size_t>(INT_MAX))
    return fiscal::err("XML inválido: documento grande demais");
  if (std::optional<std::string> refused = refused_nul(text.view()))
    return fiscal::err("XML inválido: " + *refused);
  if (std::optional<std::string> refused = refused_markup_shape(text.view()))
    return fiscal::err("XML inválido: " + *refused);
  static const bool initialised = (xmlInitParser(), true);
  (void)initialised;
  std::unique_ptr<xmlParserCtxt, ParserContextFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) return fiscal::err("XML inválido: sem memória para o leitor");
  ParseState state;
  ctxt->_private = &state;
  ctxt->sax->internalSubset = refuse_doctype;
  ctxt->sax->serror = ignore_error;
  if (on_element_end) {
    state.on_element_end = &on_element_end;
    ctxt->sax->endElementNs = end_element;
  }
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                      XML_PARSE_NOCDATA | XML_PARSE_COMPACT;
  // Valid UTF-8 is read where it lies, up to its NUL. A memory input would hold a copy of the
  // text, and as UTF-8 a converted copy besides, grown by doubling; a static one meets a
  // look-ahead limit that refuses documents over 10 MB. The encoding named here only spares the
  // guess from the first bytes: this input has nothing to convert, so a declared one is read as
  // UTF-8 all the same, and an unknown one is refused.
  //
  // Any other text is read as it is repaired, a piece at a time, so that its repaired form (up
  // to three times its size) is never held whole; the parser keeps only a window of it. Named as
  // UTF-8 here, such an input too keeps a declared encoding from being used, and refuses an
  // unknown one, as the text read in place does.
  XmlDocument doc;
  if (fiscal::is_valid_utf8(text.view())) {
    doc.reset(xmlCtxtReadDoc(ctxt.get(), reinterpret_cast<const xmlChar*>(text.c_str()), nullptr,
                             "UTF-8", options));
  } else {
    RepairedUtf8Reader repaired(text.view());
    doc.reset(xmlCtxtReadIO(ctxt.get(), read_repaired, close_nothing, &repaired, nullptr, "UTF-8",
                            options));
  }
  if (!doc || !ctxt->wellFormed || !ctxt->nsWellFormed || state.refusal)
    return fiscal::err("XML inválido: " + parser_fault(ctxt.get(), state));
  if (!xmlDocGetRootElement(doc.get()))
    return fiscal::err("XML inválido: documento sem elemento raiz");
  return doc;
}

const xmlNode* find_child(const xmlNode* element, std::string_view local_name) {
  for (const xmlNode* child = element->children; child; child = child->next)
    if (has_local_name(child, local_name)) return child;
  return nullptr;
}

std::optional<std::string> child_text(const xmlNode* element, std::string_view local_name) {
  const xmlNode* child = find_child(element, local_name);
  if (!child) return std::nullopt;
  const xmlNode* first = child->children;
  if (first && is_text(first))
    return std::string(fiscal::trim_white_space(
        first->content ? reinterpret_cast<const char*>(first->content) : ""));
  std::string joined;
  for (const xmlNode* node = first; node; node = node->next)
    if (is_text(node) && node->content) joined += reinterpret_cast<const char*>(node->content);
  return std::string(fiscal::trim_white_space(joined));
}

const xmlNode* find_first_element(const xmlDoc* doc, std::string_view local_name) {
  // Pre-order walk by sibling and parent links: deep documents need no stack.
  const xmlNode* node = doc->children;
  while (node) {
    if (has_local_name(node, local_name)) return node;
    if (node->type == XML_ELEMENT_NODE && node->children) {
      node = node->children;
      continue;
    }
    while (node && !node->next) {
      node = node->parent;
      if (node && reinterpret_cast<const xmlNode*>(doc) == node) return nullptr;
    }
    if (node) node = node->next;
  }
  return nullptr;
}

std::optional<std::string> attribute(const xmlNode* element, const char* name) {
  for (const xmlAttr* attr = element->properties; attr; attr = attr->next) {
    if (attr->ns || std::strcmp(reinterpret_cast<const char*>(attr->name), name) != 0) continue;
    std::string value;
    for (const xmlNode* part = attr->children; part; part = part->next)
      if (part->content) value += reinterpret_cast<const char*>(part->content);
    return value;
  }
  return std::nullopt;
}

}  // namespace danfe
