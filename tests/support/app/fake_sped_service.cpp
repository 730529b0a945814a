/*
 * Answers a small set of HTTP routes from memory, starting with two modules that the constructor
 * fills through the public setters. A request reaches defaultReply, which passes module routes on
 * to moduleReply; that one answers simple reads itself and leaves record pages to recordPage and
 * edits to fieldChange. Edits go into m_overrides and not into the stored records, and recordPage
 * lays them over a copy while it builds a page. Both sides must therefore build the same override
 * key from a record's identity. The setters and overrideOf take m_mutex.
 */
#include "tests/support/app/fake_sped_service.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// A null, a number or any other non-string gives an empty string, so callers can pass a missing
// key's default without a check.
QString str(const Json& value) {
  return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The first sample record gives "C100|3525030001|": its itemCode is null, and the closing bar
// stays. fieldChange builds the same form from the request.
QString identityOf(const Json& record) {
  return str(record.value("code", Json())) + u'|' + str(record.value("documentKey", Json())) +
         u'|' + str(record.value("itemCode", Json()));
}

// Newlines part the pieces because the identity has bars of its own, as in "icms-ipi", "C",
// "C100|3525030001|", "VL_DOC".
QString overrideKey(const QString& module, const QString& block, const QString& identity,
                    const QString& field) {
  return module + u'\n' + block + u'\n' + identity + u'\n' + field;
}

// Four valid blocks match the four that the constructor gives each module. The times are fixed, so
// answers do not change from run to run.
Json consolidation(const QString& fiscalDate) {
  return {{"cnpjRoot", "12345678"},
          {"totalBlocks", 4},
          {"validBlocks", 4},
          {"critiqueBlocks", 0},
          {"totalCritiques", 0},
          {"status", "valid"},
          {"fiscalDate", fiscalDate.toStdString()},
          {"consolidatedAt", "2025-03-05T13:40:00-03:00"}};
}

Json critique(const char* id, const char* severity, const char* message) {
  return {
      {"id", id}, {"severity", severity}, {"message", message}, {"howToFix", "Revise o registro."}};
}

}  // namespace

FakeSpedService::FakeSpedService() {
  m_roots = Json::array({{{"cnpjRoot", "12345678"},
                          {"label", "Tolvara Comercio - 12.345.678"},
                          {"branchCount", 3},
                          {"cnpjs", {"12345678000190", "12345678000270"}},
                          {"regimes", {"lucro real"}}}});
  // The blocks cover the ways to give a count: C has 23 records for setBlocks to count, E and H
  // state a number without records to page, and 0 gives neither, so it is listed without a
  // recordCount. The critique on C is a warning, which dailyConsolidation does not count.
  const Json icms =
      Json::array({{{"code", "0"},
                    {"name", "Abertura e cadastros"},
                    {"description", "Identificacao da entidade."},
                    {"frequency", "Mensal"},
                    {"critiques", Json::array()}},
                   {{"code", "C"},
                    {"name", "Documentos fiscais I"},
                    {"description", "Mercadorias (ICMS/IPI)."},
                    {"frequency", "Mensal"},
                    {"records", sampleRecords(23)},
                    {"critiques", {critique("C-C170-01", "warning", "Item sem NCM informado.")}}},
                   {{"code", "E"},
                    {"name", "Apuracao do ICMS e do IPI"},
                    {"description", "Apuracao mensal."},
                    {"frequency", "Mensal"},
                    {"recordCount", 4},
                    {"critiques", Json::array()}},
                   {{"code", "H"},
                    {"name", "Inventario fisico"},
                    {"description", "Estoque."},
                    {"frequency", "Anual"},
                    {"recordCount", 0},
                    {"critiques", Json::array()}}});
  // A and C bring records, with codes A100 and C100; 0 and M state just a number, so their record
  // pages are empty.
  const Json contribuicoes = Json::array({{{"code", "0"},
                                           {"name", "Abertura e cadastros"},
                                           {"description", "Identificacao."},
                                           {"frequency", "Mensal"},
                                           {"recordCount", 6},
                                           {"critiques", Json::array()}},
                                          {{"code", "A"},
                                           {"name", "Servicos"},
                                           {"description", "Documentos de servicos."},
                                           {"frequency", "Mensal"},
                                           {"records", sampleRecords(5, u"A100"_s)},
                                           {"critiques", Json::array()}},
                                          {{"code", "C"},
                                           {"name", "Documentos fiscais I"},
                                           {"description", "Mercadorias (PIS/COFINS)."},
                                           {"frequency", "Mensal"},
                                           {"records", sampleRecords(12)},
                                           {"critiques", Json::array()}},
                                          {{"code", "M"},
                                           {"name", "Apuracao da contribuicao"},
                                           {"description", "PIS e COFINS."},
                                           {"frequency", "Mensal"},
                                           {"recordCount", 8},
                                           {"critiques", Json::array()}}});
  // The first setter call for a module creates its entry, and moduleReply answers 404 for a key
  // that no setter has named.
  setBlocks(u"icms-ipi"_s, icms);
  setBlocks(u"contribuicoes"_s, contribuicoes);
  setLatestConsolidation(u"icms-ipi"_s, consolidation(u"2025-03-31"_s));
  setLatestConsolidation(u"contribuicoes"_s, consolidation(u"2025-03-31"_s));
  setTxt(u"icms-ipi"_s, "|0000|017|0|01032025|31032025|TOLVARA COMERCIO|\r\n|9999|2|\r\n");
  setTxt(u"contribuicoes"_s, "|0000|006|0|01032025|31032025|TOLVARA COMERCIO|\r\n|9999|2|\r\n");
}

FakeSpedService::~FakeSpedService() {
  // This class's members are destroyed before the base destructor runs, so serving has to end
  // here, while defaultReply can still use them.
  stopServing();
}

// Numbering starts at 1, and a count of zero or less gives an empty array.
Json FakeSpedService::sampleRecords(int count, const QString& code) {
  Json records = Json::array();
  for (int n = 1; n <= count; ++n) {
    const std::string number = std::to_string(n);
    // The number is padded to four digits: 7 gives the key "3525030007" and VL_DOC "700,00". The
    // min keeps the unsigned zero count from wrapping once a number has more than four digits. REG
    // alone carries "editable"; the other two fields leave it out.
    records.push_back(
        {{"code", code.toStdString()},
         {"name", "Documento fiscal"},
         {"purpose", "Registro do documento."},
         {"isRequired", true},
         {"documentKey",
          "352503" + std::string(4 - std::min<size_t>(4, number.size()), '0') + number},
         {"itemCode", nullptr},
         {"fields",
          {{{"name", "REG"},
            {"label", "Registro"},
            {"originalValue", code.toStdString()},
            {"value", code.toStdString()},
            {"editable", false}},
           {{"name", "NUM_DOC"},
            {"label", "Numero do documento"},
            {"originalValue", number},
            {"value", number}},
           {{"name", "VL_DOC"},
            {"label", "Valor do documento"},
            {"originalValue", number + "00,00"},
            {"value", number + "00,00"}}}}});
  }
  return records;
}

void FakeSpedService::setHealth(int status, QByteArray body) {
  std::lock_guard lock(m_mutex);
  m_healthStatus = status;
  m_healthBody = std::move(body);
}

void FakeSpedService::setCompanyRoots(Json roots) {
  std::lock_guard lock(m_mutex);
  m_roots = std::move(roots);
}

// Replaces the blocks and their records together but leaves the overrides, the consolidation and
// the TXT alone. An earlier edit thus shows again on a new record with the same identity.
void FakeSpedService::setBlocks(const QString& module, Json blocks) {
  std::lock_guard lock(m_mutex);
  Module& stored = m_modules[module];
  // Without this, a block missing from the new list would still serve its old pages.
  stored.records.clear();
  for (Json& block : blocks) {
    const QString code = str(block.value("code", Json()));
    // Copying and counting must come before the erase, which takes the records out of what the
    // blocks route lists.
    if (block.contains("records")) {
      stored.records[code] = block["records"];
      if (!block.contains("recordCount")) block["recordCount"] = block["records"].size();
      block.erase("records");
    }
    // These two replace whatever the caller's block held under the same names.
    block["module"] = module.toStdString();
    block["isRequired"] = true;
  }
  stored.blocks = std::move(blocks);
}

void FakeSpedService::setLatestConsolidation(const QString& module,
                                             std::optional<Json> consolidation) {
  std::lock_guard lock(m_mutex);
  m_modules[module].latest = std::move(consolidation);
}

void FakeSpedService::setTxt(const QString& module, QByteArray bytes) {
  std::lock_guard lock(m_mutex);
  m_modules[module].txt = std::move(bytes);
}

// The identity must match exactly, closing bar included: "C100|3525030001|" finds an edit,
// "C100|3525030001" does not.
std::optional<QString> FakeSpedService::overrideOf(const QString& module, const QString& block,
                                                   const QString& recordIdentity,
                                                   const QString& field) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_overrides.find(overrideKey(module, block, recordIdentity, field));
  if (found == m_overrides.end()) return std::nullopt;
  return found->second;
}

FakeHttpService::Reply FakeSpedService::defaultReply(const Request& request) {
  const QByteArray path = request.path();
  // An empty body goes out with an empty content type, so it is not announced as JSON.
  if (request.method == "GET" && path == "/health")
    return text(m_healthStatus, m_healthBody, m_healthBody.isEmpty() ? "" : "application/json");
  if (request.method == "GET" && path == "/api/sped/company-roots") return json(200, m_roots);
  // The leading slash makes the first segment empty: "/api/sped/modules/icms-ipi/blocks" splits
  // into six, with the module key at index 4. A path that ends at the key has five and goes to the
  // base class.
  const QList<QByteArray> segments = path.split('/');
  // "", "api", "sped", "modules", key, ...
  if (segments.size() >= 6 && segments[1] == "api" && segments[2] == "sped" &&
      segments[3] == "modules")
    return moduleReply(request, segments);
  return FakeHttpService::defaultReply(request);
}

FakeHttpService::Reply FakeSpedService::moduleReply(const Request& request,
                                                    const QList<QByteArray>& segments) {
  // The key is decoded to compare with the plain names the setters use.
  const QString key = QUrl::fromPercentEncoding(segments[4]);
  // A lookup with find keeps a request for an unknown module from creating it.
  const auto found = m_modules.find(key);
  if (found == m_modules.end()) return text(404, "modulo desconhecido");
  Module& module = found->second;
  // For ".../icms-ipi/fields/rollback" this is "fields/rollback".
  const QByteArray rest = segments.mid(5).join('/');
  if (request.method == "GET" && rest == "blocks") return json(200, module.blocks);
  // Having no consolidation is a normal answer here, status 200 with an empty body, unlike the 404
  // for an unknown module.
  if (request.method == "GET" && rest == "consolidations/latest")
    return module.latest ? json(200, *module.latest) : text(200, "", "application/json");
  // The result is stored before it is sent, so later reads of "consolidations/latest" give the
  // same one. Changing the blocks does not refresh it; another POST does.
  if (request.method == "POST" && rest == "consolidations/daily") {
    module.latest = dailyConsolidation(module);
    return json(200, *module.latest);
  }
  if (request.method == "GET" && rest == "export/txt") return text(200, module.txt);
  if (request.method == "PUT" && rest == "fields") return fieldChange(request, key, false);
  if (request.method == "POST" && rest == "fields/rollback") return fieldChange(request, key, true);
  // Eight segments end in "blocks", the block's code and "records"; the code may be
  // percent-encoded too.
  if (request.method == "GET" && segments.size() == 8 && segments[5] == "blocks" &&
      segments[7] == "records")
    return recordPage(request, module, QUrl::fromPercentEncoding(segments[6]), key);
  return FakeHttpService::defaultReply(request);
}

FakeHttpService::Reply FakeSpedService::recordPage(const Request& request, Module& module,
                                                   const QString& block, const QString& moduleKey) {
  // The extra 1 skips the question mark. Without a query the result is empty, and page and size
  // both fall back to 1.
  const QUrlQuery query(QString::fromUtf8(request.target.mid(request.path().size() + 1)));
  // toInt gives 0 for missing or unreadable text, and max lifts that and negatives to 1, so page -
  // 1 cannot wrap when it becomes a size_t.
  const int page = std::max(1, query.queryItemValue(u"page"_s).toInt());
  const int size = std::max(1, query.queryItemValue(u"pageSize"_s).toInt());
  // The count check keeps an unknown block from being added to the map; it gets an empty page with
  // a total of 0.
  const Json all = module.records.count(block) ? module.records[block] : Json::array();
  Json records = Json::array();
  // Page 3 of size 10 over 23 records runs from index 20 to 22. A page past the end runs no step
  // and comes back empty, still with totalRecords 23.
  for (size_t i = size_t(page - 1) * size; i < all.size() && i < size_t(page) * size; ++i) {
    // Working on a copy leaves the stored value as it was, which is why a rollback needs just to
    // drop the override.
    Json record = all[i];
    for (Json& field : record["fields"]) {
      // The identity comes from the record's own keys, not from its fields, so changing a field
      // here does not disturb the next lookup.
      const auto changed = m_overrides.find(
          overrideKey(moduleKey, block, identityOf(record), str(field.value("name", Json()))));
      if (changed == m_overrides.end()) continue;
      field["value"] = changed->second.toStdString();
      field["isOverridden"] = true;
      field["source"] = "override";
    }
    records.push_back(std::move(record));
  }
  return json(
      200,
      {{"records", records}, {"page", page}, {"pageSize", size}, {"totalRecords", all.size()}});
}

// Edits and rollbacks share the key building, so a rollback finds exactly what an edit with the
// same names stored. The record itself is not looked up: an edit shows once a page holds a record
// that matches.
FakeHttpService::Reply FakeSpedService::fieldChange(const Request& request,
                                                    const QString& moduleKey, bool rollback) {
  const Json body = request.json();
  if (!body.is_object()) return text(400, "corpo invalido");
  // The request calls the code "recordCode" where the record has "code"; order and bars must stay
  // as in identityOf, or recordPage would miss the override.
  const QString identity = str(body.value("recordCode", Json())) + u'|' +
                           str(body.value("documentKey", Json())) + u'|' +
                           str(body.value("itemCode", Json()));
  const QString key = overrideKey(moduleKey, str(body.value("blockCode", Json())), identity,
                                  str(body.value("fieldName", Json())));
  if (!rollback) {
    // A second edit of the same field replaces the first, and a value that is not a string is kept
    // as empty text.
    m_overrides[key] = str(body.value("value", Json()));
    return json(200, {{"ok", true}});
  }
  // erase returns how many entries it removed, so 0 means there was no such edit.
  if (m_overrides.erase(key) == 0) return text(404, "override nao encontrado");
  return json(200, {{"ok", true}});
}

// Counts errors alone, so a block with just warnings is valid. The first icms-ipi blocks give 4
// valid and status "valid"; two errors on one block would give validBlocks 3, critiqueBlocks 1,
// totalCritiques 2 and status "critique".
Json FakeSpedService::dailyConsolidation(const Module& module) const {
  int valid = 0, critiques = 0;
  for (const Json& block : module.blocks) {
    int blocking = 0;
    for (const Json& critique : block.value("critiques", Json::array())) {
      // Lower case first, so "Error" and "ERRO" count as well.
      const QString severity = str(critique.value("severity", Json())).toLower();
      if (severity == u"error" || severity == u"erro") ++blocking;
    }
    critiques += blocking;
    if (blocking == 0) ++valid;
  }
  const int total = int(module.blocks.size());
  return {{"cnpjRoot", "12345678"},      {"totalBlocks", total},
          {"validBlocks", valid},        {"critiqueBlocks", total - valid},
          {"totalCritiques", critiques}, {"status", critiques == 0 ? "valid" : "critique"},
          {"fiscalDate", "2025-03-31"},  {"consolidatedAt", "2025-03-05T14:07:00-03:00"}};
}
