/*
 * Plays the fiscal entry queue over JSON lists in memory: invoices, rules, operations, products
 * and each invoice's product links. A request enters through reply, which matches the path and
 * passes the invoice id or the rest of the path to a handler. Handlers edit the lists directly, so
 * a later GET shows what an earlier POST, PUT or DELETE did. Linked and pending items are made per
 * invoice id on first use, and saving a link moves an item from the pending list to the linked
 * one. Loading a scenario discards those edits along with the rest of the state.
 */
#include "tests/support/app/fake_fiscal_entry.h"

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <array>

using Json = nlohmann::ordered_json;
using Service = FakeHttpService;

namespace {

// There is no closing slash here, so the remainder cut out in reply keeps its leading one, as in
// "/documents".
constexpr char kEntryPrefix[] = "/api/monitor/fiscal-entry";

// The status and reason go together as a pair, so a generated invoice never shows a reason that
// belongs to another status.
struct Kind {
  const char* status;
  const char* reason;
};

// One of each status and reason a queue tile reads differently.
constexpr std::array<Kind, 10> kKinds{{
    {"waiting_operation_link", "CFOP 5102 sem operacao vinculada para a filial."},
    {"waiting_operation_link", "Falta regra ICMS de compra para o CFOP 1102."},
    {"waiting_product_link",
     "Item 1: produto 7891000100103 nao localizado no Trelmo. Item 2: cadastre o vinculo do "
     "fornecedor."},
    {"waiting_product_link", "Item 3: produto inativo/excluido no Trelmo."},
    {"rejected",
     "Item 1: custo calculado ficou maior que o preco de venda R$ 12,90 na filial. Item 2: nao "
     "possui preco de venda cadastrado."},
    {"ready", "Nota validada, pronta para lancamento."},
    {"ready_to_launch", "Aguardando a rotina automatica de lancamento."},
    {"received", ""},
    {"waiting_tax_rule", "Revise a regra tributaria do produto 4402."},
    {"already_registered", "Nota ja existe no Trelmo."},
}};

// The items of an invoice whose supplier link the ERP holds, and those it cannot relate.
const Json& defaultFractionItems() {
  // The two items differ in form on purpose of coverage: the first has a numeric fraction and type
  // "M", the second the string "6" and type "d", so a client reading the list meets both.
  static const Json items = Json::parse(R"([
    {"itemNumber": 1, "supplierCode": "CX-100", "description": "Agua mineral sem gas 500ml caixa 12",
     "productCode": 4402, "productDescription": "AGUA MINERAL 500ML", "fraction": 12,
     "fractionType": "M", "quantity": 10, "total": 120.5, "productId": 88},
    {"itemNumber": 2, "supplierCode": "FD-220", "description": "Refrigerante cola lata fardo 6",
     "productCode": 4410, "productDescription": "REFRIGERANTE COLA LATA 350ML", "fraction": "6",
     "fractionType": "d", "quantity": 4, "total": 96.0, "productId": 91}])");
  return items;
}

// The first item's barcode is also that of default products 501 and 601, so a search by it finds a
// product to link. The second has no barcode and has to be found by description or code.
const Json& defaultPendingLinks() {
  static const Json items = Json::parse(R"([
    {"itemNumber": 3, "supplierCode": "PC-310", "description": "Suco de uva integral 1L",
     "barcode": "7891000100103", "issue": "Produto 7891000100103 nao localizado no Trelmo.",
     "quantity": 24, "unitValue": 7.9},
    {"itemNumber": 4, "supplierCode": "PC-311", "description": "Cha gelado limao 1,5L",
     "barcode": "", "issue": "Vinculo fornecedor-produto inativo no Trelmo.", "quantity": 12,
     "unitValue": 5.5}])");
  return items;
}

// A product code recurs across branches under different product ids: 7101 is product 501 in branch
// 1 and 601 in branch 2. Some prices are strings with a decimal comma, such as "8,99", and the
// rest are numbers.
const Json& defaultProducts() {
  static const Json products = Json::parse(R"([
    {"branchId": "1", "productId": 501, "productCode": 7101, "description": "SUCO DE UVA INTEGRAL 1L",
     "barcode": "7891000100103", "costPrice": 7.9, "salePrice": 12.9},
    {"branchId": "1", "productId": 502, "productCode": 7102, "description": "SUCO DE UVA 300ML",
     "barcode": "", "costPrice": 2.35, "salePrice": 4.5},
    {"branchId": "1", "productId": 503, "productCode": 7150, "description": "CHA GELADO LIMAO 1,5L",
     "barcode": "7896000000150", "costPrice": "5,5", "salePrice": "8,99"},
    {"branchId": "1", "productId": 504, "productCode": 7151, "description": "CHA GELADO PESSEGO 1,5L",
     "barcode": "7896000000151", "costPrice": 5.6, "salePrice": 9.1},
    {"branchId": "2", "productId": 601, "productCode": 7101, "description": "SUCO DE UVA INTEGRAL 1L",
     "barcode": "7891000100103", "costPrice": 8.1, "salePrice": 13.5},
    {"branchId": "2", "productId": 602, "productCode": 7150, "description": "CHA GELADO LIMAO 1,5L",
     "barcode": "", "costPrice": 5.7, "salePrice": 9.3}])");
  return products;
}

// Gives a field as text whatever its JSON type: the number 4402 becomes "4402", and a missing or
// null field becomes empty. This lets codes be compared and searched whether they are stored as
// numbers or strings.
std::string textOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return {};
  return found->is_string() ? found->get<std::string>() : found->dump();
}

// An entry without an integer id gives -1; an id held as a string counts as missing.
qint64 idOf(const Json& entry) {
  return entry.is_object() && entry.value("id", Json()).is_number_integer()
             ? entry["id"].get<qint64>()
             : -1;
}

}  // namespace

// Each field follows its own remainder of i, so the traits mix. With i = 12 the invoice has number
// 10012, belongs to branch 2, takes the third kind, "waiting_product_link", and totals 1150.0.
Json FakeFiscalEntry::generatedDocuments(int count, qint64 firstId) {
  Json documents = Json::array();
  for (int i = 0; i < count; ++i) {
    const Kind& kind = kKinds[std::size_t(i) % kKinds.size()];
    const std::string n = std::to_string(10000 + i);
    documents.push_back(
        {{"id", firstId + i},
         {"branchId", i % 3 == 0 ? "2" : "1"},
         {"branchName", i % 3 == 0 ? "Filial Norte" : "Filial Centro"},
         {"companyCnpj", "12345678000195"},
         {"supplierCnpj", "98765432000110"},
         {"supplierName", "Distribuidora Atlantica de Bebidas Ltda"},
         {"accessKey", "3525031234567800019555001000" + n + "1000" + n.substr(0, 2)},
         {"brivexStatus", i % 4 == 0 ? "" : "classificada"},
         {"workflowStatus", kind.status},
         {"reason", kind.reason},
         {"mainCfop", i % 7 == 6 ? "" : "5102"},
         {"series", "1"},
         {"number", n},
         {"issueDate", "2025-03-0" + std::to_string(1 + i % 5) + "T10:30:00-03:00"},
         {"totalValue", 1000.0 + i * 12.5},
         {"attempts", i % 4},
         {"manualReleased", i % 5 == 0}});
  }
  return documents;
}

// Replaces the whole state: a list the scenario leaves out becomes empty, and products left out
// bring back the default set. Only a scenario without a "fiscalEntry" object leaves things as they
// were.
void FakeFiscalEntry::applyScenario(const Json& scenario) {
  const auto entry = scenario.find("fiscalEntry");
  if (entry == scenario.end() || !entry->is_object()) return;
  m_documents = entry->value("documents", Json::array());
  // Generated invoices follow the listed ones and take ids from 1000 up. Listed ids should stay
  // out of that range, because a lookup by id stops at the first match.
  if (const int generated = entry->value("generatedDocuments", 0); generated > 0)
    for (Json& document : generatedDocuments(generated, 1000)) m_documents.push_back(document);
  m_rules = entry->value("rules", Json::array());
  m_operations = entry->value("operations", Json::array());
  m_summary = entry->value("summary", Json{{"launchedToday", 0}});
  m_fractionItems = entry->value("supplierFractions", Json::object());
  m_pendingLinks = entry->value("pendingProductLinks", Json::object());
  m_products = entry->value("products", Json());
}

// The defaults are copied in on first use, so later edits stick to that invoice and leave the
// shared defaults alone. An empty list from the scenario is kept as it is. The reference points
// into `lists` and may dangle once another id is added there.
Json& FakeFiscalEntry::listOf(Json& lists, qint64 id, const Json& defaults) {
  const std::string key = std::to_string(id);
  if (!lists.contains(key)) lists[key] = defaults;
  return lists[key];
}

Service::Reply FakeFiscalEntry::productsReply(const Service::Request& request) const {
  const qsizetype mark = request.target.indexOf('?');
  const QUrlQuery query(mark < 0 ? QString() : QString::fromUtf8(request.target.mid(mark + 1)));
  const QString branch = query.queryItemValue(QStringLiteral("branchId"), QUrl::FullyDecoded);
  const QString wanted = query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded);
  // The default of 20 applies only when the item is absent. Text that is not a number converts to
  // 0, and the loop then stops before the first product.
  const int limit = query.hasQueryItem(QStringLiteral("limit"))
                        ? query.queryItemValue(QStringLiteral("limit")).toInt()
                        : 20;
  // An empty array from the scenario counts as a catalogue with no products; only a value that is
  // not an array selects the defaults.
  const Json& products = m_products.is_array() ? m_products : defaultProducts();
  Json found = Json::array();
  for (const Json& product : products) {
    if (int(found.size()) >= limit) break;
    // The branch must match exactly, so a request without "branchId" finds none of the default
    // products.
    if (QString::fromStdString(textOf(product, "branchId")) != branch) continue;
    // An empty search accepts every product of the branch. In branch 1, "715" finds products 503
    // and 504 through their codes 7150 and 7151.
    bool matches = wanted.isEmpty();
    for (const char* key : {"description", "productCode", "barcode"})
      matches |= QString::fromStdString(textOf(product, key)).contains(wanted, Qt::CaseInsensitive);
    if (matches) found.push_back(product);
  }
  return Service::json(200, found);
}

Service::Reply FakeFiscalEntry::fractionSaveReply(const Service::Request& request, qint64 id) {
  const Json body = request.json();
  Json& items = listOf(m_fractionItems, id, defaultFractionItems());
  // The type is tested before the value is read as a double, so a fraction sent as the string "12"
  // is refused with 400 and does not raise a JSON type error.
  if (!body.is_object() || !body.value("fraction", Json()).is_number() ||
      body["fraction"].get<double>() <= 0)
    return Service::text(400, "Informe uma fracao valida.");
  const std::string code = textOf(body, "supplierCode");
  for (Json& item : items) {
    if (textOf(item, "supplierCode") != code) continue;
    // Only the fraction and its type change, on the first item with this supplier code. A type
    // left out of the request is stored as empty text.
    item["fraction"] = body["fraction"];
    item["fractionType"] = textOf(body, "fractionType");
    return Service::json(200, Json{{"message", "Fracao do item " + code + " atualizada."}});
  }
  return Service::text(400, "Item do fornecedor nao encontrado na nota.");
}

// Each check returns before anything is moved, so a refused request leaves both lists with the
// same items. With the defaults, linking PC-310 to product 501 leaves PC-311 as the only pending
// item and makes a third linked one; sending the same request again gets 400.
Service::Reply FakeFiscalEntry::linkSaveReply(const Service::Request& request, qint64 id) {
  const Json body = request.json();
  Json& pending = listOf(m_pendingLinks, id, defaultPendingLinks());
  if (!body.is_object() || !body.value("fraction", Json()).is_number() ||
      body["fraction"].get<double>() <= 0 || !body.value("productId", Json()).is_number_integer())
    return Service::text(400, "Informe produto e fracao validos.");
  const std::string code = textOf(body, "supplierCode");
  const auto item = std::find_if(pending.begin(), pending.end(), [&code](const Json& entry) {
    return textOf(entry, "supplierCode") == code;
  });
  if (item == pending.end()) return Service::text(400, "Item da nota sem pendencia de vinculo.");
  const Json& products = m_products.is_array() ? m_products : defaultProducts();
  // The product is looked up by id alone, without regard to its branch.
  const auto product = std::find_if(products.begin(), products.end(), [&body](const Json& entry) {
    return entry.value("productId", Json()) == body["productId"];
  });
  if (product == products.end()) return Service::text(400, "Produto nao encontrado no Trelmo.");
  // This may add a key to the linked lists, but `pending` and `item` point into the other member
  // and stay valid. The new entry joins the request's code and fraction with the item's
  // description and the product's code and name.
  listOf(m_fractionItems, id, defaultFractionItems())
      .push_back({{"supplierCode", code},
                  {"description", textOf(*item, "description")},
                  {"productCode", product->value("productCode", Json())},
                  {"productDescription", textOf(*product, "description")},
                  {"fraction", body["fraction"]},
                  {"fractionType", textOf(body, "fractionType")}});
  // The erase comes last because the new entry reads its description through `item`, which the
  // erase invalidates.
  pending.erase(item);
  return Service::json(200, Json{{"message", "Produto vinculado ao item " + code + "."}});
}

// Both XML routes share these checks and differ only in the answer. The content is not parsed and
// no invoice joins the queue.
Service::Reply FakeFiscalEntry::xmlReply(const Service::Request& request, bool launch) {
  const auto parts = request.formParts();
  if (!parts || parts->size() != 1 || parts->front().name != "file" ||
      parts->front().body.isEmpty())
    return Service::text(400, "Envie um unico arquivo XML no campo file.");
  // A part sent without a file name is still accepted; the message then has an empty name.
  const std::string name = parts->front().fileName.value_or(QByteArray()).toStdString();
  if (launch)
    return Service::json(
        200, Json{{"message", "XML " + name + " lancado no Trelmo."}, {"status", "launched"}});
  return Service::json(200, Json{{"message", "XML " + name + " enviado para a Brivex."}});
}

// `rest` is what follows "/operation-rules": empty for the whole list, or "/7" for the rule with
// id 7.
Service::Reply FakeFiscalEntry::ruleReply(const Service::Request& request, const QByteArray& rest) {
  if (request.method == "GET" && rest.isEmpty()) return Service::json(200, m_rules);
  if (request.method == "PUT" && rest.isEmpty()) {
    Json rule = request.json();
    if (!rule.is_object()) return Service::text(400, "corpo invalido");
    // Two rules are the same when branch and CFOP are equal as JSON values, so the branch "1" and
    // the number 1 differ, while a field missing on both sides counts as equal.
    const auto same = std::find_if(m_rules.begin(), m_rules.end(), [&rule](const Json& stored) {
      return stored.value("branchId", Json()) == rule.value("branchId", Json()) &&
             stored.value("mainCfop", Json()) == rule.value("mainCfop", Json());
    });
    // The next id is one above the highest held: with rules 3 and 7 it is 8. A rule without an id
    // gives -1 + 1 = 0 and so does not lower the start of 1.
    qint64 next = 1;
    for (const Json& stored : m_rules) next = std::max(next, idOf(stored) + 1);
    // An id sent by the client is overwritten. A replaced rule keeps its id but none of its old
    // fields, since the new body takes its place whole.
    rule["id"] = same != m_rules.end() ? idOf(*same) : next;
    if (same != m_rules.end())
      *same = rule;
    else
      m_rules.push_back(rule);
    return Service::json(200, rule);
  }
  bool isNumber = false;
  const qint64 id = rest.mid(1).toLongLong(&isNumber);
  if (request.method != "DELETE" || !isNumber) return Service::text(404, "");
  const auto found = std::find_if(m_rules.begin(), m_rules.end(),
                                  [id](const Json& stored) { return idOf(stored) == id; });
  if (found == m_rules.end()) return Service::text(404, "Regra nao encontrada.");
  m_rules.erase(found);
  return Service::text(204, "");
}

// The invoice is looked up first, so an unknown id gets 404 whatever the method or action. An
// empty action stands for the invoice itself.
Service::Reply FakeFiscalEntry::documentReply(const Service::Request& request, qint64 id,
                                              const QByteArray& action) {
  const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                  [id](const Json& stored) { return idOf(stored) == id; });
  if (found == m_documents.end()) return Service::text(404, "Nota nao encontrada na fila.");
  Json& document = *found;
  if (request.method == "DELETE" && action.isEmpty()) {
    m_documents.erase(found);
    return Service::text(204, "");
  }
  if (request.method != "POST") return Service::text(404, "");
  if (action == "launch") {
    // A launch works from any status, and the invoice stays in the queue with its new one.
    document["workflowStatus"] = "launched";
    return Service::json(200, Json{{"message", "Nota lancada no Trelmo."}, {"status", "launched"}});
  }
  if (action == "release") {
    document["manualReleased"] = true;
    return Service::text(204, "");
  }
  if (action == "retry") {
    // An invoice without a counter starts from 0 and so ends up at 1.
    document["attempts"] = document.value("attempts", 0) + 1;
    return Service::text(204, "");
  }
  if (action == "activate-products") {
    // Other statuses stay as they are, yet the request still succeeds with the same message.
    if (document.value("workflowStatus", std::string()) == "waiting_product_link")
      document["workflowStatus"] = "ready";
    return Service::json(200, Json{{"message", "Produtos ativados."}});
  }
  return Service::text(404, "");
}

std::optional<Service::Reply> FakeFiscalEntry::reply(const Service::Request& request) {
  const QByteArray path = request.path();
  if (!path.startsWith(kEntryPrefix)) return std::nullopt;
  const QByteArray rest = path.mid(sizeof(kEntryPrefix) - 1);
  const QByteArray& method = request.method;
  if (method == "GET" && rest == "/documents") {
    const qsizetype mark = request.target.indexOf('?');
    const QUrlQuery query(mark < 0 ? QString() : QString::fromUtf8(request.target.mid(mark + 1)));
    // Without a limit at most 100 invoices are listed, in stored order. A limit that is not a
    // number reads as 0 and lists none.
    const int limit = query.hasQueryItem(QStringLiteral("limit"))
                          ? query.queryItemValue(QStringLiteral("limit")).toInt()
                          : 100;
    Json listed = Json::array();
    for (const Json& document : m_documents)
      if (int(listed.size()) < limit) listed.push_back(document);
    return Service::json(200, listed);
  }
  // The summary is returned as loaded; launching an invoice does not raise its count.
  if (method == "GET" && rest == "/summary") return Service::json(200, m_summary);
  if (method == "GET" && rest == "/operations") return Service::json(200, m_operations);
  // 16 is the length of "/operation-rules", just as 11 below is the length of "/documents/".
  if (rest.startsWith("/operation-rules")) return ruleReply(request, rest.mid(16));
  if (method == "POST" && rest == "/xml/manual") return xmlReply(request, false);
  if (method == "POST" && rest == "/xml/launch") return xmlReply(request, true);
  if (method == "GET" && rest == "/products") return productsReply(request);
  if (method == "POST" && rest == "/sync-classified")
    return Service::json(200, Json{{"message", "Consulta finalizada."}});
  if (rest.startsWith("/documents/")) {
    const QList<QByteArray> parts = rest.mid(11).split('/');
    bool isNumber = false;
    const qint64 id = parts[0].toLongLong(&isNumber);
    // The item and link routes come before the general invoice handler, which would answer them
    // with 404. They do not look the invoice up, so they also work for an id that is not in the
    // queue.
    if (isNumber && parts.size() == 2 && parts[1] == "supplier-fractions") {
      if (method == "GET")
        return Service::json(200, listOf(m_fractionItems, id, defaultFractionItems()));
      if (method == "POST") return fractionSaveReply(request, id);
    }
    if (isNumber && parts.size() == 2 && parts[1] == "pending-product-links" && method == "GET")
      return Service::json(200, listOf(m_pendingLinks, id, defaultPendingLinks()));
    if (isNumber && parts.size() == 2 && parts[1] == "product-links" && method == "POST")
      return linkSaveReply(request, id);
    // Another method on the routes above ends up here too and gets 404. An id that is not a
    // number, or a longer path, falls through to no reply.
    if (isNumber && parts.size() <= 2)
      return documentReply(request, id, parts.size() == 2 ? parts[1] : QByteArray());
  }
  return std::nullopt;
}
