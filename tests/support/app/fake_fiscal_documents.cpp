/*
 * Serves fiscal document requests from JSON held in memory, so an edit made by one request shows
 * in the answers that follow. A scenario or the setters fill the branches and documents first;
 * until then lookups find nothing and the overview lists are empty. Each request enters through
 * reply, which picks a handler by method and path. The handlers for a manifestation and a fiscal
 * entry change the stored document in place through findDocument, while the overview works out its
 * page and counts afresh on each call.
 */
#include "tests/support/app/fake_fiscal_documents.h"

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

using Json = nlohmann::ordered_json;

namespace {

// The closing slash belongs to the prefix, so the remainder that reply cuts out starts with a
// word, such as "overview" or "branches/1/consult".
constexpr char kPrefix[] = "/api/monitor/fiscal-documents/";

// Index 0 with model 55 gives a 25-digit head, then 000100000, which makes 34 digits, and ten
// sevens fill the key up to 44. The CNPJ is the same in every key, so the number is what keeps
// generated keys apart.
std::string accessKeyOf(int index, const std::string& model) {
  // 35 (SP), 2503 (year and month), a CNPJ, the model, series 001, then the number padded.
  std::string number = std::to_string(100000 + index);
  // The lengths are unsigned, so std::min caps what is subtracted; without it a number longer than
  // 9 digits would wrap round to an enormous padding count.
  std::string key = "352503" + std::string("12345678000195") + model + "001" +
                    std::string(9 - std::min<size_t>(9, number.size()), '0') + number;
  key += std::string(44 - std::min<size_t>(44, key.size()), '7');
  return key.substr(0, 44);
}

// A document of each kind in turn: model, XML or summary, manifestation and entry states.
Json generatedDocument(int index, const Json& branch) {
  // The lists and remainders used here repeat at different intervals, so traits combine
  // differently from one index to the next. Index 3 gives a model 65 document with status
  // "unknown", issued on 2025-03-04 at 13:07 and written as entry 7003.
  static const char* const models[] = {"55", "55", "57", "65", "55"};
  static const char* const statuses[] = {"pending", "acknowledged",  "confirmed",
                                         "unknown", "not_performed", "manifest_failed"};
  static const char* const issuers[] = {"Distribuidora Paulista de Alimentos Ltda",
                                        "Transportes Rapido Sul S.A.", "Laticinios Serra Azul",
                                        "Comercial Atacadista Horizonte Eireli"};
  const std::string model = models[index % 5];
  // This flag drives the entry status, entry id and update time together: either the document is
  // written and has both values, or it is not and both are null.
  const bool written = index % 7 == 3;
  Json document = {{"branchId", branch.value("branchId", std::string())},
                   {"branchName", branch.value("branchName", std::string())},
                   {"accessKey", accessKeyOf(index, model)},
                   {"documentType", index % 23 == 11 ? "evento" : "nfe"},
                   {"documentModel", model},
                   {"manifestationStatus", statuses[index % 6]},
                   {"issuerName", issuers[index % 4]},
                   {"issuerCnpj", std::string(1, '0') + std::to_string(1234567800010 + index)},
                   {"recipientCnpj", branch.value("cnpj", std::string())},
                   {"series", "1"},
                   {"number", std::to_string(100000 + index)},
                   {"issuedAt", "2025-03-0" + std::to_string(1 + index % 5) + "T1" +
                                    std::to_string(index % 10) + ":07:00-03:00"},
                   {"totalValue", 125.5 + index * 37.25},
                   {"nsu", std::to_string(4500 + index)},
                   {"mainCfop", index % 9 == 4 ? "6910" : "5102"},
                   {"hasXml", index % 4 != 2},
                   {"fiscalEntryStatus", written ? "written" : "not_written"},
                   {"trelmoEntryId", written ? Json(7000 + index) : Json()},
                   {"fiscalEntryUpdatedAt", written ? Json("2025-03-05T10:15:00-03:00") : Json()}};
  return document;
}

// Falls back when the item is absent, is not a number, or is zero or negative, so "page=0" reads
// as page 1 and paging never starts before the first document.
qint64 queryNumber(const QUrlQuery& query, const char* key, qint64 fallback) {
  bool ok = false;
  const qint64 value = query.queryItemValue(QString::fromLatin1(key)).toLongLong(&ok);
  return ok && value > 0 ? value : fallback;
}

}  // namespace

// Merges into the current state: a key the scenario leaves out keeps its earlier value, and
// without a "fiscalDocuments" object nothing changes.
void FakeFiscalDocuments::applyScenario(const Json& scenario) {
  const auto found = scenario.find("fiscalDocuments");
  if (found == scenario.end() || !found->is_object()) return;
  // Any other key becomes a field that is copied into each overview; "generateDocuments" is an
  // instruction and must not leak into the reply.
  for (const auto& [key, value] : found->items()) {
    if (key == "branches")
      m_branches = value;
    else if (key == "documents")
      m_documents = value;
    else if (key != "generateDocuments")
      m_fields[key] = value;
  }
  // Generation waits until the loop is over because it needs the branches, wherever they stand
  // among the keys. Its documents are added after the listed ones. With 3 branches, documents 0 to
  // 4 go to branches 0, 1, 2, 0 and 1; with no branches the loop does not run, which also avoids a
  // modulo by zero.
  const int count = found->value("generateDocuments", 0);
  for (int i = 0; i < count && !m_branches.empty(); ++i)
    m_documents.push_back(generatedDocument(i, m_branches[size_t(i) % m_branches.size()]));
}

Json FakeFiscalDocuments::overview(const QByteArray& target) const {
  const qsizetype mark = target.indexOf('?');
  const QUrlQuery query(mark < 0 ? QString() : QString::fromUtf8(target.mid(mark + 1)));
  const qint64 page = queryNumber(query, "page", 1);
  const qint64 pageSize = queryNumber(query, "pageSize", 50);
  // The id is fully decoded because it is compared with the plain stored text. An empty or absent
  // id selects the documents of every branch.
  const std::string branch =
      query.queryItemValue(QStringLiteral("branchId"), QUrl::FullyDecoded).toStdString();
  Json matching = Json::array();
  for (const Json& document : m_documents)
    if (branch.empty() || document.value("branchId", std::string()) == branch)
      matching.push_back(document);
  Json shown = Json::array();
  // Page 2 with a size of 50 shows matches 50 to 99. A page past the end gives an empty list, not
  // an error.
  const qint64 first = (page - 1) * pageSize;
  for (qint64 i = first; i < qint64(matching.size()) && i < first + pageSize; ++i)
    shown.push_back(matching[size_t(i)]);
  // Pending documents are counted over all branches, whatever the filter, and a document without a
  // status counts as pending.
  qint64 pending = 0;
  for (const Json& document : m_documents)
    if (document.value("manifestationStatus", std::string("pending")) == "pending") ++pending;
  // The scenario's fields go in first, so the keys set below win over them. The three totals are
  // the exception: each takes the scenario's value if there is one and the computed count
  // otherwise, which lets a scenario report more documents than it holds.
  Json reply = m_fields;
  reply["documentsTotal"] = m_fields.value("documentsTotal", Json(m_documents.size()));
  reply["documentsPendingManifestation"] =
      m_fields.value("documentsPendingManifestation", Json(pending));
  reply["documentsManifested"] =
      m_fields.value("documentsManifested", Json(qint64(m_documents.size()) - pending));
  reply["documentsPage"] = page;
  reply["documentsPageSize"] = pageSize;
  reply["documentsTotalFiltered"] = matching.size();
  // With 120 matches and a size of 50, page 2 ends at 100 and has a next page; page 3 ends at 150
  // and has none.
  reply["documentsHasNextPage"] = first + pageSize < qint64(matching.size());
  reply["branches"] = m_branches;
  reply["documents"] = shown;
  return reply;
}

// Both ids must match, and the first match wins. The pointer leads into the stored array so that
// callers can edit the document; adding documents or replacing the array invalidates it.
Json* FakeFiscalDocuments::findDocument(const QByteArray& branchId, const QByteArray& accessKey) {
  for (Json& document : m_documents)
    if (document.value("branchId", std::string()) == branchId.toStdString() &&
        document.value("accessKey", std::string()) == accessKey.toStdString())
      return &document;
  return nullptr;
}

const Json* FakeFiscalDocuments::findBranch(const QByteArray& branchId) const {
  for (const Json& branch : m_branches)
    if (branch.value("branchId", std::string()) == branchId.toStdString()) return &branch;
  return nullptr;
}

FakeFiscalDocuments::Reply FakeFiscalDocuments::consult(const QByteArray& branchId) const {
  const Json* branch = findBranch(branchId);
  // An unknown branch takes the same path as one that is not ready. Missing flags count as false,
  // so a branch must state all three conditions to pass.
  const bool ready = branch && branch->value("enabled", false) &&
                     branch->value("hasCertificate", false) &&
                     branch->value("certificateStatus", std::string()) == "ready";
  if (!ready)
    return FakeHttpService::json(200, Json{{"ok", false},
                                           {"cStat", "999"},
                                           {"xMotivo", "Filial sem certificado A1 pronto."},
                                           {"error", "certificate_not_ready"}});
  return FakeHttpService::json(200, Json{{"ok", true},
                                         {"cStat", "138"},
                                         {"xMotivo", "Documento localizado"},
                                         {"ultNsu", branch->value("ultNsu", Json())},
                                         {"maxNsu", branch->value("maxNsu", Json())}});
}

FakeFiscalDocuments::Reply FakeFiscalDocuments::manifest(const QByteArray& branchId,
                                                         const QByteArray& accessKey,
                                                         const Json& body) {
  Json* document = findDocument(branchId, accessKey);
  if (!document) return FakeHttpService::text(404, "Documento nao encontrado.");
  // The justification is checked before the code is looked up, and both refusals return before the
  // stored status is touched.
  const std::string code = body.value("eventCode", std::string());
  const bool justified = !body.value("justification", std::string()).empty();
  if ((code == "210220" || code == "210240") && !justified)
    return FakeHttpService::json(200, Json{{"ok", false},
                                           {"cStat", "999"},
                                           {"error", "justification_required"},
                                           {"nProt", Json()},
                                           {"xMotivo", "Justificativa obrigatoria."}});
  static const std::map<std::string, std::string> states = {{"210210", "acknowledged"},
                                                            {"210200", "confirmed"},
                                                            {"210220", "unknown"},
                                                            {"210240", "not_performed"}};
  const auto state = states.find(code);
  if (state == states.end())
    return FakeHttpService::json(200, Json{{"ok", false},
                                           {"cStat", "999"},
                                           {"error", "invalid_event"},
                                           {"nProt", Json()},
                                           {"xMotivo", "Evento invalido."}});
  (*document)["manifestationStatus"] = state->second;
  return FakeHttpService::json(200, Json{{"cStat", "135"},
                                         {"error", Json()},
                                         {"nProt", "135250000012345"},
                                         {"ok", true},
                                         {"xMotivo", "Evento registrado e vinculado a NF-e"}});
}

// Documents that are not held are skipped and left out of the count: three entries with one
// unknown report 2. An action other than the launch still counts its documents but changes none.
FakeFiscalDocuments::Reply FakeFiscalDocuments::fiscalEntry(const Json& body) {
  if (!body.is_object() || !body.value("documents", Json()).is_array())
    return FakeHttpService::text(400, "Informe os documentos.");
  const bool launch = body.value("action", std::string()) == "launch_in_trelmo";
  int handled = 0;
  // Indexing a const object needs the key to exist; the array check above ensures that.
  for (const Json& entry : body["documents"]) {
    Json* document = findDocument(QByteArray::fromStdString(entry.value("branchId", "")),
                                  QByteArray::fromStdString(entry.value("accessKey", "")));
    if (!document) continue;
    ++handled;
    if (launch) (*document)["fiscalEntryStatus"] = "written";
  }
  return FakeHttpService::json(
      200, Json{{"status", "success"},
                {"message", std::to_string(handled) + " documento(s) processado(s)."}});
}

std::optional<FakeFiscalDocuments::Reply> FakeFiscalDocuments::reply(
    const FakeHttpService::Request& request) {
  const QByteArray path = request.path();
  if (!path.startsWith(kPrefix)) return std::nullopt;
  const QByteArray rest = path.mid(sizeof(kPrefix) - 1);
  if (request.method == "GET" && rest == "overview")
    return FakeHttpService::json(200, overview(request.target));
  if (request.method == "POST" && rest == "documents/actions/fiscal-entry")
    return fiscalEntry(request.json());
  // The path is split before its parts are decoded, so an encoded slash inside an id does not
  // create an extra part.
  const QList<QByteArray> parts = rest.split('/');
  if (parts.size() < 3 || parts[0] != "branches") return std::nullopt;
  const QByteArray branchId = QUrl::fromPercentEncoding(parts[1]).toUtf8();
  if (request.method == "POST" && parts.size() == 3 && parts[2] == "consult")
    return consult(branchId);
  // What remains has the form branches/id/documents/key/action, which is five parts.
  if (parts.size() != 5 || parts[2] != "documents") return std::nullopt;
  const QByteArray accessKey = QUrl::fromPercentEncoding(parts[3]).toUtf8();
  if (request.method == "POST" && parts[4] == "manifest")
    return manifest(branchId, accessKey, request.json());
  if (request.method == "GET" && parts[4] == "details") {
    const Json* document = findDocument(branchId, accessKey);
    if (!document) return FakeHttpService::text(404, "Documento nao encontrado.");
    // The extra fields go into a copy, so they do not show up later in the stored document or the
    // overview.
    Json details = *document;
    details["recipientName"] = details.value("branchName", Json());
    details["protocol"] = "135250000012345";
    details["items"] = Json::array();
    return FakeHttpService::json(200, details);
  }
  return std::nullopt;
}
