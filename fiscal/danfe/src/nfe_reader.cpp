/*
 * Turns the XML text of an NF-e into the DanfeModel that the page is drawn from. The work has two
 * stages: while the parser builds the tree, ItemCollector reads each det and frees its content,
 * and once the tree is complete the other groups are read from it with small helpers per group.
 * Both stages must choose the same infNFe, or items and header would come from different notes.
 * Missing optional data becomes an empty value, a zero or a default, while a missing required
 * group ends the reading with an error text.
 */
#include "danfe/nfe_reader.hpp"

#include <limits>

#include "danfe/numbers.hpp"
#include "danfe/text.hpp"
#include "danfe/xml_dom.hpp"
#include "fiscal_core/text.hpp"

namespace danfe {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSeparator = " — ";  // U+2014 between spaces

// An absent element and an empty one both give an empty string. Callers that must tell them apart
// use child_text directly.
std::string text_of(const xmlNode* element, std::string_view name) {
  return child_text(element, name).value_or(std::string());
}

// An absent element gives 0, and so does text that parse_decimal does not accept, so a zero in the
// model does not prove the document had one.
double number_of(const xmlNode* element, std::string_view name) {
  const auto text = child_text(element, name);
  return text ? parse_decimal(std::string_view(*text)) : 0.0;
}

// Gives no value when the element is absent, is not plain digits or does not fit T.
template <class T>
std::optional<T> whole_number_of(const xmlNode* element, std::string_view name) {
  const auto text = child_text(element, name);
  if (!text) return std::nullopt;
  // The limit is that of T, so the cast below cannot cut off high bits: "300" read as std::uint8_t
  // gives no value instead of 44.
  const auto value = parse_unsigned(*text, std::numeric_limits<T>::max());
  if (!value) return std::nullopt;
  return static_cast<T>(*value);
}

// CNPJ, else CPF, else empty.
OptionalText cnpj_or_cpf(const xmlNode* element) {
  // Presence decides, not content: an empty CNPJ element still wins over a CPF beside it.
  if (find_child(element, "CNPJ")) return child_text(element, "CNPJ");
  return child_text(element, "CPF");
}

// Builds the one-line address. With xLgr "Rua A", nro "10", xCpl "Sala 2" and xBairro "Centro" it
// gives "Rua A, 10 — Sala 2 — Centro"; an empty complement or district is left out along with its
// separator.
std::string format_street_line(const xmlNode* address) {
  std::string line = text_of(address, "xLgr") + ", " + text_of(address, "nro");
  const std::string complement = text_of(address, "xCpl");
  const std::string district = text_of(address, "xBairro");
  if (!complement.empty()) line += std::string(kSeparator) + complement;
  if (!district.empty()) line += std::string(kSeparator) + district;
  return line;
}

// Accepts a bare NFe as root, or an NFe directly below a wrapping root.
// ItemCollector::items_parent repeats this choice during parsing, so a change here needs the same
// change there. The document must have a root element.
const xmlNode* find_nfe(const xmlDoc* doc) {
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (std::string_view(reinterpret_cast<const char*>(root->name)) == "NFe") return root;
  return find_child(root, "NFe");
}

// Tries the Id of infNFe first and the chNFe of the protocol second. A candidate counts only if
// exactly 44 digits remain after everything else is dropped; otherwise the next one is tried.
std::optional<std::string> read_access_key(const xmlDoc* doc, const xmlNode* inf_nfe) {
  if (auto id = attribute(inf_nfe, "Id")) {
    std::string_view value = *id;
    if (value.substr(0, 3) == "NFe") value.remove_prefix(3);
    std::string digits = fiscal::keep_ascii_digits(value);
    if (digits.size() == 44) return digits;
  }
  // The protocol is searched for in the whole document, because it stands outside infNFe.
  if (const xmlNode* inf_prot = find_first_element(doc, "infProt")) {
    std::string digits = fiscal::keep_ascii_digits(text_of(inf_prot, "chNFe"));
    if (digits.size() == 44) return digits;
  }
  return std::nullopt;
}

struct SaidaDateTime {
  OptionalText date;
  OptionalText time;
};

// Splits the exit moment into date and time. "2024-03-05T14:30:00-03:00" gives "2024-03-05" and
// "14:30:00". Without dhSaiEnt the separate fields dSaiEnt and hSaiEnt are used as they are.
SaidaDateTime read_saida_datetime(const xmlNode* ide) {
  if (const auto combined = child_text(ide, "dhSaiEnt")) {
    const std::size_t t = combined->find('T');
    // A dhSaiEnt without "T" leaves both parts empty; the separate fields are not consulted then.
    if (t == std::string::npos) return {};
    std::string time = combined->substr(t + 1);
    // Cuts the zone offset or the "Z". When there is none, find_first_of gives npos and substr
    // keeps the whole time.
    time = time.substr(0, time.find_first_of("+-Z"));
    // Drops what follows the seconds, such as the fraction in "14:30:00.123". The cut is made on
    // decoded characters, so it cannot split a multi-byte one.
    if (char_count(time) > 8) time = encode_utf8(decode_utf8(time).substr(0, 8));
    return {combined->substr(0, t), time};
  }
  return {child_text(ide, "dSaiEnt"), child_text(ide, "hSaiEnt")};
}

// Only a missing enderEmit is an error. Other missing fields become empty strings, or stay unset
// where the model's field is optional.
fiscal::Result<DanfeIssuer, std::string> read_emitente(const xmlNode* emit) {
  DanfeIssuer issuer;
  issuer.CNPJCPF = cnpj_or_cpf(emit).value_or(std::string());
  issuer.xNome = text_of(emit, "xNome");
  issuer.xFant = child_text(emit, "xFant");
  issuer.IE = child_text(emit, "IE");
  issuer.IEST = child_text(emit, "IEST");
  const xmlNode* address = find_child(emit, "enderEmit");
  if (!address) return fiscal::err("enderEmit ausente");
  issuer.xEnder = format_street_line(address);
  issuer.xMun = text_of(address, "xMun");
  issuer.UF = text_of(address, "UF");
  issuer.CEP = text_of(address, "CEP");
  issuer.fone = child_text(address, "fone");
  return issuer;
}

// Follows read_emitente, with enderDest as the required part. The district is stored on its own as
// well as inside xEnder, because the recipient block has a box for it.
fiscal::Result<DanfeRecipient, std::string> read_destinatario(const xmlNode* dest) {
  DanfeRecipient recipient;
  recipient.CNPJCPF = cnpj_or_cpf(dest).value_or(std::string());
  recipient.xNome = text_of(dest, "xNome");
  recipient.IE = child_text(dest, "IE");
  const xmlNode* address = find_child(dest, "enderDest");
  if (!address) return fiscal::err("enderDest ausente");
  recipient.xEnder = format_street_line(address);
  recipient.xBairro = child_text(address, "xBairro");
  recipient.xMun = text_of(address, "xMun");
  recipient.UF = text_of(address, "UF");
  recipient.CEP = text_of(address, "CEP");
  // A phone directly under dest wins over the one in the address.
  recipient.fone =
      find_child(dest, "fone") ? child_text(dest, "fone") : child_text(address, "fone");
  return recipient;
}

// Codes without a label here are passed through unchanged, so the page still shows what the
// document said.
std::string freight_mode_label(const std::string& code) {
  if (code == "0") return "0 – Remetente";
  if (code == "1") return "1 – Destinatário";
  if (code == "2") return "2 – Terceiros";
  if (code == "3") return "3 – Próprio remetente";
  if (code == "4") return "4 – Próprio destinatário";
  if (code == "9") return "9 – Sem ocorrência de transporte";
  return code;
}

DanfeTransport read_transporte(const xmlNode* transp) {
  DanfeTransport t;
  // A missing modFrete is treated as "9", which gives the label for no transport.
  t.xModFrete = freight_mode_label(child_text(transp, "modFrete").value_or("9"));
  const xmlNode* carrier = find_child(transp, "transporta");
  const xmlNode* vehicle = find_child(transp, "veicTransp");
  if (carrier) {
    t.xNome = child_text(carrier, "xNome");
    t.CNPJCPF = cnpj_or_cpf(carrier);
    t.xEnder = child_text(carrier, "xEnder");
    t.xMun = child_text(carrier, "xMun");
    t.UF = child_text(carrier, "UF");
    t.IE = child_text(carrier, "IE");
    t.RNTC = child_text(carrier, "RNTC");
  }
  if (vehicle) {
    t.placa = child_text(vehicle, "placa");
    t.UFVeic = child_text(vehicle, "UF");
    // The carrier's RNTC has priority; the vehicle's fills in only when the carrier gave none.
    if (!t.RNTC) t.RNTC = child_text(vehicle, "RNTC");
  }
  // The model has room for one volume group, so a single vol is read and its values are not summed
  // with those of others.
  if (const xmlNode* volume = find_child(transp, "vol")) {
    t.qVol = child_text(volume, "qVol");
    t.esp = child_text(volume, "esp");
    t.marca = child_text(volume, "marca");
    t.nVol = child_text(volume, "nVol");
    t.pesoB = child_text(volume, "pesoB");
    t.pesoL = child_text(volume, "pesoL");
  }
  return t;
}

// Skips text and comment nodes, since the whitespace between elements is also a child in the tree.
const xmlNode* first_child_element(const xmlNode* element) {
  for (const xmlNode* child = element->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) return child;
  return nullptr;
}

// The element below ICMS has a name that varies with the tax situation, so it is found by position
// and not by name. Fields not found there end up as 0, and without ICMS or IPITrib the item's
// matching fields keep their initial values.
void read_item_taxes(const xmlNode* imposto, DanfeItem& item) {
  if (const xmlNode* icms = find_child(imposto, "ICMS")) {
    // Stops at the first group that yields a code. CSOSN takes the place of CST in groups that
    // have no CST.
    for (const xmlNode* group = icms->children; group && !item.CST; group = group->next) {
      if (group->type != XML_ELEMENT_NODE) continue;
      item.CST = find_child(group, "CST") ? child_text(group, "CST") : child_text(group, "CSOSN");
    }
    if (const xmlNode* group = first_child_element(icms)) {
      item.vBC = number_of(group, "vBC");
      item.vICMS = number_of(group, "vICMS");
      item.pICMS = number_of(group, "pICMS");
      // A group with pICMSST "18" and no pICMS, or a zero one, shows 18 as its rate.
      if (item.pICMS == 0) item.pICMS = number_of(group, "pICMSST");
    }
  }
  if (const xmlNode* ipi = find_child(imposto, "IPI")) {
    if (const xmlNode* trib = find_child(ipi, "IPITrib")) {
      item.vIPI = number_of(trib, "vIPI");
      item.pIPI = number_of(trib, "pIPI");
    }
  }
}

// Reads one det into an item that no longer needs the tree, as its element is emptied right
// afterwards. A det without prod is an error; a missing imposto is not.
fiscal::Result<DanfeItem, std::string> read_item(const xmlNode* det) {
  const xmlNode* prod = find_child(det, "prod");
  if (!prod) return fiscal::err("det sem prod");
  DanfeItem item;
  // The commercial quantity and price are preferred and the taxable ones stand in for them. Each
  // is chosen by presence alone, so an empty qCom gives 0 and does not fall back to qTrib.
  item.qCom = number_of(prod, find_child(prod, "qCom") ? "qCom" : "qTrib");
  item.vUnCom = number_of(prod, find_child(prod, "vUnCom") ? "vUnCom" : "vUnTrib");
  item.vProd = number_of(prod, "vProd");
  if (const xmlNode* imposto = find_child(det, "imposto")) read_item_taxes(imposto, item);
  item.cProd = text_of(prod, "cProd");
  item.xProd = text_of(prod, "xProd");
  item.NCM = text_of(prod, "NCM");
  item.CFOP = text_of(prod, "CFOP");
  if (find_child(prod, "uCom"))
    item.uCom = text_of(prod, "uCom");
  else if (find_child(prod, "uTrib"))
    item.uCom = text_of(prod, "uTrib");
  return item;
}

// Without total or ICMSTot the totals keep the model's initial values; they are not computed from
// the items.
void read_icms_totals(const xmlNode* inf_nfe, DanfeModel& m) {
  const xmlNode* total = find_child(inf_nfe, "total");
  const xmlNode* tot = total ? find_child(total, "ICMSTot") : nullptr;
  if (!tot) return;
  m.vBC = number_of(tot, "vBC");
  m.vICMS = number_of(tot, "vICMS");
  m.vBCST = number_of(tot, "vBCST");
  m.vST = number_of(tot, "vST");
  m.vProd = number_of(tot, "vProd");
  m.vFrete = number_of(tot, "vFrete");
  m.vSeg = number_of(tot, "vSeg");
  m.vDesc = number_of(tot, "vDesc");
  m.vOutro = number_of(tot, "vOutro");
  m.vIPI = number_of(tot, "vIPI");
  m.vNF = number_of(tot, "vNF");
}

// The municipal registration IM belongs to the issuer, so it comes from emit and the amounts from
// ISSQNtot.
DanfeIssqnTotals read_issqn_totals(const xmlNode* emit, const xmlNode* issqn) {
  return {child_text(emit, "IM"), number_of(issqn, "vServ"), number_of(issqn, "vBC"),
          number_of(issqn, "vISSQN")};
}

// infCpl and infAdFisco are kept only when they hold text.
OptionalText non_empty_text(const xmlNode* inf_adic, std::string_view name) {
  OptionalText text = child_text(inf_adic, name);
  if (text && text->empty()) return std::nullopt;
  return text;
}

// The items of the document's infNFe, read each as its element ends and then freed from the
// tree: a document of many thousand items never holds their trees all at once.
class ItemCollector {
 public:
  // Called by the parser for every element that ends. It acts on a det directly under the chosen
  // infNFe, so the items of a second NFe in the same document are ignored.
  void element_ended(xmlNode* element) {
    // The cheap name tests come first, so the search in items_parent runs only for likely items.
    if (!has_local_name(element, "det") || !element->parent ||
        !has_local_name(element->parent, "infNFe") || element->parent != items_parent(element->doc))
      return;
    // After the first failure no further item is read, which keeps the earliest error for take().
    if (!m_failure) {
      auto item = read_item(element);
      if (item)
        m_items.push_back(std::move(item).value());
      else
        m_failure = item.error();
    }
    // Must come after read_item, which needs the children. It also runs for items skipped after a
    // failure, so those do not pile up in memory either.
    free_content(element);
  }

  // The items in document order, or the first item's failure.
  fiscal::Result<std::vector<DanfeItem>, std::string> take() {
    // Meant to be called once, after parsing has ended, because the list is moved out.
    if (m_failure) return fiscal::err(*m_failure);
    return std::move(m_items);
  }

 private:
  // The first child so named of a parent whose children are still being added: each call goes
  // on from the last child the one before saw, so all of them together cost one pass.
  class FirstChildSearch {
   public:
    // One object serves one parent and one name: a stored result is returned without looking at
    // the arguments again.
    const xmlNode* find(const xmlNode* parent, std::string_view name) {
      if (m_found) return m_found;
      // Resumes after the last child examined. If three children were seen and two were added
      // since, only those two are visited.
      for (const xmlNode* child = m_seen ? m_seen->next : parent->children; child;
           child = child->next) {
        m_seen = child;
        if (has_local_name(child, name)) return m_found = child;
      }
      return nullptr;
    }

   private:
    // Must point to a node still linked in the tree, since its next pointer is followed on the
    // following call.
    const xmlNode* m_seen = nullptr;
    const xmlNode* m_found = nullptr;
  };

  // The infNFe the model is read from (see `find_nfe`), as far as the tree has been built. Its
  // elements before the current one are whole, so a first one found stays the first.
  const xmlNode* items_parent(const xmlDoc* doc) {
    const xmlNode* root = xmlDocGetRootElement(doc);
    // The same choice as in find_nfe, made while the tree is still growing.
    const xmlNode* nfe = has_local_name(root, "NFe") ? root : m_nfe.find(root, "NFe");
    return nfe ? m_inf_nfe.find(nfe, "infNFe") : nullptr;
  }

  FirstChildSearch m_nfe;
  FirstChildSearch m_inf_nfe;
  std::vector<DanfeItem> m_items;
  std::optional<std::string> m_failure;
};

}  // namespace

// Runs the parse first and then reads the header groups in a fixed order, returning at the first
// problem. When several things are wrong, the order of the checks decides which one is reported: a
// bad item shows up only after the key, ide, emit and dest have passed.
fiscal::Result<DanfeModel, std::string> parse_nfe_for_danfe(TerminatedText xml) {
  while (xml.view().starts_with(kByteOrderMark)) xml.remove_prefix(kByteOrderMark.size());
  // Declared before the parse because the callback holds a reference to it and fills it as
  // elements end.
  ItemCollector items;
  auto parsed =
      parse_xml_strictly(xml, [&items](xmlNode* element) { items.element_ended(element); });
  if (!parsed) return fiscal::err(parsed.error());
  const XmlDocument doc = std::move(parsed).value();

  const xmlNode* nfe = find_nfe(doc.get());
  if (!nfe) return fiscal::err("elemento NFe não encontrado");
  const xmlNode* inf_nfe = find_child(nfe, "infNFe");
  if (!inf_nfe) return fiscal::err("infNFe ausente");

  DanfeModel m;
  auto key = read_access_key(doc.get(), inf_nfe);
  if (!key) return fiscal::err("chave de acesso (44 dígitos) não encontrada");
  m.chNFe = std::move(*key);

  const xmlNode* ide = find_child(inf_nfe, "ide");
  if (!ide) return fiscal::err("ide ausente");
  // The number is required: if it is absent, holds a non-digit or exceeds 4294967295, the document
  // is refused.
  const auto number = whole_number_of<std::uint32_t>(ide, "nNF");
  if (!number) return fiscal::err("nNF inválido");
  m.nNF = *number;
  // These three fall back to a default both when absent and when unreadable, so a serie of
  // "70000", beyond 16 bits, becomes 0.
  m.serie = whole_number_of<std::uint16_t>(ide, "serie").value_or(0);
  m.tpNF = whole_number_of<std::uint8_t>(ide, "tpNF").value_or(1);
  m.tpAmb = whole_number_of<std::uint8_t>(ide, "tpAmb").value_or(1);
  m.dhEmi = text_of(ide, "dhEmi");
  m.natOp = text_of(ide, "natOp");
  SaidaDateTime saida = read_saida_datetime(ide);

  // The protocol is optional; without it the number and date of authorisation stay unset.
  if (const xmlNode* inf_prot = find_first_element(doc.get(), "infProt")) {
    m.nProt = child_text(inf_prot, "nProt");
    m.dhRecbto = child_text(inf_prot, "dhRecbto");
  }

  const xmlNode* emit = find_child(inf_nfe, "emit");
  if (!emit) return fiscal::err("emit ausente");
  auto issuer = read_emitente(emit);
  if (!issuer) return fiscal::err(issuer.error());
  m.emit = std::move(issuer).value();

  // A note may lack dest altogether, but a dest that is present must have its address.
  if (const xmlNode* dest = find_child(inf_nfe, "dest")) {
    auto recipient = read_destinatario(dest);
    if (!recipient) return fiscal::err(recipient.error());
    m.dest = std::move(recipient).value();
  }

  auto det = items.take();
  if (!det) return fiscal::err(det.error());
  m.det = std::move(det).value();

  read_icms_totals(inf_nfe, m);
  if (const xmlNode* total = find_child(inf_nfe, "total"))
    if (const xmlNode* issqn = find_child(total, "ISSQNtot"))
      m.ISSQNtot = read_issqn_totals(emit, issqn);
  if (const xmlNode* transp = find_child(inf_nfe, "transp")) m.transp = read_transporte(transp);
  if (const xmlNode* inf_adic = find_child(inf_nfe, "infAdic")) {
    m.infCpl = non_empty_text(inf_adic, "infCpl");
    m.infAdFisco = non_empty_text(inf_adic, "infAdFisco");
  }
  // The exit date and time come from ide but are kept in the recipient, whose block prints them.
  // Without a recipient they are dropped.
  if (m.dest) {
    m.dest->dSaiEnt = std::move(saida.date);
    m.dest->hSaiEnt = std::move(saida.time);
  }
  return m;
}

}  // namespace danfe
