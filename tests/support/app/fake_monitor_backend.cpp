/*
 * Plays the monitor service for tests, keeping its state as JSON documents that requests read and
 * change. A request that no scripted route covers reaches `defaultReply`, which answers some
 * endpoints from its own members, offers the rest to the product, event, price and fiscal helpers
 * in turn, and ends at the base class's 404. The base class holds `m_mutex` around that call and
 * around `applyScenario`, so the private handlers use the members without locking. The public
 * setters and getters take the lock themselves and must not be called from those handlers.
 */
#include "tests/support/app/fake_monitor_backend.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// `count` branches after those a scenario lists: every health in turn, some without a Brivex key
// or monitoring, names and companies of several lengths, counts and last contacts spread out.
Json generatedBranches(int count, std::size_t listed) {
  static const char* const places[] = {
      "Centro", "Norte", "Litoral", "Vila Nova", "Sul",     "Jardim das Flores e Parque Industrial",
      "Leste",  "Oeste", "Serra",   "Praia",     "Rodovia", "Estacao"};
  static const char* const companies[] = {"Delmora Comercio de Alimentos Ltda",
                                          "Delmora Litoral Supermercados Ltda",
                                          "Delmora Atacado e Varejo de Alimentos Bebidas e Frios"};
  static const char* const healths[] = {"healthy", "attention", "stopped"};
  Json branches = Json::array();
  for (int i = 0; i < count; ++i) {
    // Numbering goes on after the listed branches: with 3 listed, the first generated id is "4".
    const std::string n = std::to_string(listed + std::size_t(i) + 1);
    const std::string place = places[std::size_t(i) % std::size(places)];
    // Steps of 37 minutes wrap after three days, 4320 minutes: i = 116 gives 4292 and i = 117
    // gives 9.
    const int minutesAgo = (i * 37) % (3 * 24 * 60);
    // Counted back from a fixed moment, not from the clock, so each run yields the same branches.
    const QDateTime lastSync = QDateTime::fromString(u"2025-03-05T14:07:00-03:00"_s, Qt::ISODate)
                                   .addSecs(-60 * minutesAgo);
    // Eight fixed digits, the branch number padded to four and a varying pair make 14 digits: with
    // 3 listed, i = 1 gives 12345678000507. The branch number keeps the values distinct.
    const std::string cnpj = u"12345678%1%2"_s.arg(int(listed) + i + 1, 4, 10, QLatin1Char('0'))
                                 .arg((i * 7) % 100, 2, 10, QLatin1Char('0'))
                                 .toStdString();
    // The fields cycle with different periods so that their combinations vary: i = 3 is the first
    // with an empty alias, i = 4 the first not enabled, and i = 24 the first with both.
    branches.push_back(
        {{"id", n},
         {"name", "Filial " + n},
         {"legalName", companies[std::size_t(i) % std::size(companies)]},
         {"tradeName", "Delmora " + place + " " + n},
         {"cnpj", cnpj},
         {"city", place},
         {"uf", "SP"},
         {"tokenAlias", i % 7 == 3 ? "" : "chave-" + n},
         {"enabled", i % 5 != 4},
         {"health", healths[std::size_t(i) % std::size(healths)]},
         {"lastSync", lastSync.toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate).toStdString()},
         {"pendingDocuments", (i * 7) % 40},
         {"pendingDivergences", (i * 3) % 9},
         {"defaultEntryOrigin", "ED"}});
  }
  return branches;
}

}  // namespace

FakeMonitorBackend::FakeMonitorBackend() = default;

FakeMonitorBackend::~FakeMonitorBackend() {
  // Must run here, while the members still exist: once this body ends they are destroyed, and a
  // request on a server thread could still be reading them.
  stopServing();
}

void FakeMonitorBackend::setTrelmoLogin(QString user, QString password) {
  // Both values change under one lock, so no request is checked against a new user with an old
  // password.
  std::lock_guard lock(m_mutex);
  m_user = std::move(user);
  m_password = std::move(password);
}

void FakeMonitorBackend::setBranches(Json branches) {
  std::lock_guard lock(m_mutex);
  m_branches = std::move(branches);
}

void FakeMonitorBackend::setSettings(Json settings) {
  std::lock_guard lock(m_mutex);
  m_settings = std::move(settings);
}

void FakeMonitorBackend::setDeduplicationGroups(Json groups) {
  std::lock_guard lock(m_mutex);
  m_deduplicationGroups = std::move(groups);
}

void FakeMonitorBackend::setActivity(Json activity) {
  std::lock_guard lock(m_mutex);
  m_activity = std::move(activity);
}

Json FakeMonitorBackend::settings() const {
  // The copy is made before the lock is released, so the caller can inspect it while requests go
  // on. It shows what the last PUT stored, not only what a test set.
  std::lock_guard lock(m_mutex);
  return m_settings;
}

void FakeMonitorBackend::setProducts(Json products) {
  // The helper is reached from a server thread through `defaultReply`, so this service's lock
  // guards it as well.
  std::lock_guard lock(m_mutex);
  m_products.setProducts(std::move(products));
}

void FakeMonitorBackend::setProductPreferences(Json preferences) {
  std::lock_guard lock(m_mutex);
  m_products.setPreferences(std::move(preferences));
}

Json FakeMonitorBackend::productPreferences() const {
  std::lock_guard lock(m_mutex);
  return m_products.preferences();
}

void FakeMonitorBackend::setAuditLogs(Json auditLogs) {
  std::lock_guard lock(m_mutex);
  m_events.setAuditLogs(std::move(auditLogs));
}

Json FakeMonitorBackend::communications() const {
  std::lock_guard lock(m_mutex);
  return m_events.communications();
}

void FakeMonitorBackend::setPriceReturns(Json prices) {
  std::lock_guard lock(m_mutex);
  m_priceReturns.setPrices(std::move(prices));
}

Json FakeMonitorBackend::priceReturns() const {
  std::lock_guard lock(m_mutex);
  return m_priceReturns.prices();
}

void FakeMonitorBackend::setFiscalBranches(Json branches) {
  std::lock_guard lock(m_mutex);
  m_fiscalDocuments.setBranches(std::move(branches));
}

void FakeMonitorBackend::setFiscalDocuments(Json documents) {
  std::lock_guard lock(m_mutex);
  m_fiscalDocuments.setDocuments(std::move(documents));
}

Json FakeMonitorBackend::fiscalDocuments() const {
  std::lock_guard lock(m_mutex);
  return m_fiscalDocuments.documents();
}

void FakeMonitorBackend::setFiscalEntryDocuments(Json documents) {
  std::lock_guard lock(m_mutex);
  m_fiscalEntry.setDocuments(std::move(documents));
}

void FakeMonitorBackend::setFiscalEntryRules(Json rules) {
  std::lock_guard lock(m_mutex);
  m_fiscalEntry.setRules(std::move(rules));
}

void FakeMonitorBackend::setFiscalEntryOperations(Json operations) {
  std::lock_guard lock(m_mutex);
  m_fiscalEntry.setOperations(std::move(operations));
}

Json FakeMonitorBackend::fiscalEntryDocuments() const {
  std::lock_guard lock(m_mutex);
  return m_fiscalEntry.documents();
}

Json FakeMonitorBackend::fiscalEntryRules() const {
  std::lock_guard lock(m_mutex);
  return m_fiscalEntry.rules();
}

// Callers hold `m_mutex`. The login is compared with the stored one, a missing field counting as
// empty. A refusal is told by the flags and an empty branch list, not by the HTTP status: the
// callers send 200 either way.
Json FakeMonitorBackend::bootstrapReply(const Json& login) const {
  // `is_object` comes first because `value` throws on anything else, including the discarded
  // result of a body that is not JSON.
  const bool valid = login.is_object() &&
                     login.value("user", std::string()) == m_user.toStdString() &&
                     login.value("password", std::string()) == m_password.toStdString();
  if (!valid)
    return {{"trelmoConnected", false},
            {"supportDatabaseReady", false},
            {"message", "Usuario ou senha do Trelmo invalidos."},
            {"branches", Json::array()}};
  return {{"trelmoConnected", true},
          {"supportDatabaseReady", true},
          {"message", "Trelmo conectado."},
          {"branches", m_branches}};
}

namespace {

constexpr char kCertificatesPath[] = "/api/monitor/fiscal-documents/certificates";
// `sizeof` counts the terminating zero, hence the minus one.
constexpr qsizetype kCertificatesPathSize = sizeof(kCertificatesPath) - 1;

QStringList ncmCodes(const Json& body, const char* key) {
  const QString text = QString::fromStdString(body.value(key, std::string()));
  // Any run of characters other than digits separates codes, so "22011000, 22021000" gives two. A
  // missing text gives an empty list, and repeated codes are kept.
  return text.split(QRegularExpression(u"[^0-9]+"_s), Qt::SkipEmptyParts);
}

// The moment `seconds` before now on the real clock, with the local offset, as a backend writes it.
std::string isoSecondsAgo(qint64 seconds) {
  // The clock is read once so that the moment and its offset belong together. The conversion to a
  // fixed offset makes the ISO text carry that offset, which Qt leaves out for plain local time.
  const QDateTime now = QDateTime::currentDateTime();
  return now.addSecs(-seconds)
      .toOffsetFromUtc(now.offsetFromUtc())
      .toString(Qt::ISODate)
      .toStdString();
}

std::string lc224Fingerprint(const Json& body) {
  // Only these three fields are hashed, so an apply request, which also carries
  // `previewFingerprint`, gets the same value as its preview. They are put in a fixed order here,
  // so their order in the body does not matter; a missing one counts as null.
  const Json seen = {{"branchId", body.value("branchId", Json())},
                     {"inclusionText", body.value("inclusionText", Json())},
                     {"exceptionText", body.value("exceptionText", Json())}};
  return QCryptographicHash::hash(QByteArray::fromStdString(seen.dump()),
                                  QCryptographicHash::Sha256)
      .toHex()
      .left(16)
      .toStdString();
}

}  // namespace

FakeHttpService::Reply FakeMonitorBackend::certificateReply(const Request& request) {
  // Skips the certificates path and the slash after it: ".../certificates/12" gives "12".
  // `defaultReply` sends only paths with that slash here.
  const QString branchId = QUrl::fromPercentEncoding(request.path().mid(kCertificatesPathSize + 1));
  const auto sameBranch = [&branchId](const Json& entry) {
    return entry.value("branchId", std::string()) == branchId.toStdString();
  };
  // Deleting a branch that has no certificate also answers 200, with the list unchanged.
  if (request.method == "DELETE") {
    m_certificates.erase(std::remove_if(m_certificates.begin(), m_certificates.end(), sameBranch),
                         m_certificates.end());
    return text(200, "");
  }
  // Kept in a variable because the iterator found below points into it.
  const auto parts = request.formParts();
  const auto certificate =
      parts ? std::find_if(parts->cbegin(), parts->cend(),
                           [](const FormPart& part) { return part.name == "certificate"; })
            : QList<FormPart>::const_iterator();
  // `!parts` must be tested first: without parts the iterator is only a placeholder and there is
  // no end to compare it with.
  if (!parts || certificate == parts->cend() || certificate->body.isEmpty())
    return text(400, "Envie o arquivo do certificado.");
  // The file's content is not examined: any part named "certificate" that is not empty is reported
  // as ready.
  Json status = {{"branchId", branchId.toStdString()},
                 {"hasCertificate", true},
                 {"status", "ready"},
                 {"message", "Certificado valido."}};
  // The branch's earlier entry goes first, so a second upload replaces it instead of listing the
  // branch twice. The new entry lands at the end.
  m_certificates.erase(std::remove_if(m_certificates.begin(), m_certificates.end(), sameBranch),
                       m_certificates.end());
  m_certificates.push_back(status);
  return json(200, status);
}

FakeHttpService::Reply FakeMonitorBackend::lc224Reply(const Request& request) {
  const Json body = request.json();
  if (!body.is_object()) return text(400, "corpo invalido");
  const QStringList included = ncmCodes(body, "inclusionText");
  const QStringList excepted = ncmCodes(body, "exceptionText");
  // `defaultReply` lets only the preview and apply paths in, so whatever passes this block is an
  // apply.
  if (request.path().endsWith("/preview")) {
    Json products = Json::array();
    // Each included code becomes one made-up product. With "22011000 22021000" included and
    // "22021000" excepted, both P22011000 and P22021000 are listed, the second with `applies`
    // false.
    for (const QString& code : included)
      products.push_back({{"codProduto", std::string(1, 'P') + code.toStdString()},
                          {"description", "Produto " + code.toStdString()},
                          {"ncmOriginal", code.toStdString()},
                          {"ncmCanonical", code.toStdString()},
                          {"applies", !excepted.contains(code)}});
    return json(200, Json{{"products", products}, {"fingerprint", lc224Fingerprint(body)}});
  }
  // An apply is accepted only with the fingerprint of a preview of the same branch and texts. A
  // missing one is null, which never equals a string, so it gets the 409 too.
  if (body.value("previewFingerprint", Json()) != lc224Fingerprint(body))
    return text(409, "A previa nao confere com as listas; confira de novo.");
  return json(200, Json{{"message", std::to_string(included.size()) + " produtos atualizados."}});
}

// Sorts the groups into those the request selects and those it leaves, and totals the selected
// ones. The totals are the same for a trial run and for an apply; only the latter changes the
// state.
FakeHttpService::Reply FakeMonitorBackend::deduplicationReply(const Request& request) {
  const Json body = request.json();
  if (!body.is_object()) return text(400, "corpo invalido");
  const bool icms = body.value("includeIcms", false);
  const bool pisCofins = body.value("includePisCofins", false);
  const Json branch = body.value("codFilialCadastro", Json());
  const bool apply = body.value("apply", false);
  Json found = Json::array();
  Json kept = Json::array();
  qint64 moved = 0, excluded = 0;
  for (const Json& group : m_deduplicationGroups) {
    const std::string type = group.value("taxType", std::string());
    // Whatever is not "PIS_COFINS", a missing type included, follows the ICMS switch.
    const bool typed = type == "PIS_COFINS" ? pisCofins : icms;
    // No branch in the request means all branches. Otherwise the JSON values are compared, so the
    // number 3 does not match the text "3".
    const bool inBranch = branch.is_null() || group.value("codFilial", Json()) == branch;
    if (!typed || !inBranch) {
      kept.push_back(group);
      continue;
    }
    found.push_back(group);
    moved += group.value("productsToMove", qint64(0));
    excluded += group.value("duplicateRules", qint64(0));
  }
  // The selected groups vanish only on apply, so repeating a trial run finds them again, while
  // repeating an apply finds none and reports zeros.
  if (apply) m_deduplicationGroups = kept;
  return json(200, Json{{"applied", apply},
                        {"groupsFound", found.size()},
                        {"productsMoved", moved},
                        {"rulesExcluded", excluded},
                        {"groups", found}});
}

// Runs on a server thread with `m_mutex` held, and only for requests without a scripted reply, so
// a test can override any endpoint here with `route`.
FakeHttpService::Reply FakeMonitorBackend::defaultReply(const Request& request) {
  const QByteArray path = request.path();
  const QByteArray& method = request.method;
  if (method == "GET" && path == "/api/monitor/settings/current") return json(200, m_settings);
  if (method == "PUT" && path == "/api/monitor/settings") {
    const Json body = request.json();
    if (!body.is_object()) return text(400, "corpo invalido");
    // The document is stored before its login is judged: a wrong login still replaces the
    // settings, and the reply says that the connection failed.
    m_settings = body;
    return json(200, bootstrapReply(body.value("trelmo", Json::object())));
  }
  if (method == "POST" && path == "/api/monitor/bootstrap/validate")
    return json(200, bootstrapReply(request.json()));
  // The branch refresh sends the whole settings document, the login under "trelmo".
  if (method == "POST" && path == "/api/monitor/branches/refresh") {
    const Json body = request.json();
    // A body that is not an object, or has no "trelmo", becomes an empty login, compared as an
    // empty user and password.
    return json(200, bootstrapReply(body.is_object() ? body.value("trelmo", Json::object())
                                                     : Json::object()));
  }
  if (method == "GET" && path == "/api/monitor/activity/brivex") return json(200, m_activity);
  if (method == "GET" && path == "/api/monitor/diagnostics/brivex-lock")
    return json(200, Json{{"isActive", false}});
  if (method == "GET" && path == kCertificatesPath) return json(200, m_certificates);
  // The trailing slash keeps the bare list path out, so `certificateReply` can cut the branch id
  // at a fixed position.
  if ((method == "POST" || method == "DELETE") &&
      path.startsWith(QByteArray(kCertificatesPath).append('/')))
    return certificateReply(request);
  if (method == "POST" &&
      (path == "/api/monitor/lc224/preview" || path == "/api/monitor/lc224/apply"))
    return lc224Reply(request);
  if (method == "POST" && path == "/api/monitor/products/tax-deduplication")
    return deduplicationReply(request);
  if (method == "GET" && (path == "/api/monitor/fiscal-rules/pending-cfop" ||
                          path == "/api/monitor/diagnostics/branches"))
    return json(200, Json::array());
  // Each helper gives an empty result for a request that is not its own, and the first one to
  // answer ends the search.
  if (auto products = m_products.reply(request)) return *std::move(products);
  if (auto events = m_events.reply(request)) return *std::move(events);
  if (auto prices = m_priceReturns.reply(request)) return *std::move(prices);
  if (auto fiscal = m_fiscalDocuments.reply(request)) return *std::move(fiscal);
  if (auto entry = m_fiscalEntry.reply(request)) return *std::move(entry);
  return FakeHttpService::defaultReply(request);
}

// `loadScenario` already holds `m_mutex`, so members are assigned directly; the public setters
// would lock it again. An absent key leaves its state alone, so a second scenario can be loaded on
// top of a first.
void FakeMonitorBackend::applyScenario(const Json& scenario) {
  if (const auto login = scenario.find("trelmoLogin"); login != scenario.end()) {
    // A login with one field missing resets that field to empty; it does not keep the old value.
    m_user = QString::fromStdString(login->value("user", std::string()));
    m_password = QString::fromStdString(login->value("password", std::string()));
  }
  if (const auto branches = scenario.find("branches"); branches != scenario.end())
    m_branches = *branches;
  // Comes after "branches" so that numbering continues from the list just loaded: 2 listed and 3
  // generated give the new ones ids "3" to "5". Without "branches" they are added to those already
  // held.
  if (const int generated = scenario.value("generatedBranches", 0); generated > 0) {
    // Generated branches can be appended only to an array; any other value is replaced by an empty
    // one.
    if (!m_branches.is_array()) m_branches = Json::array();
    for (Json& branch : generatedBranches(generated, m_branches.size()))
      m_branches.push_back(std::move(branch));
  }
  if (const auto settings = scenario.find("settingsCurrent"); settings != scenario.end())
    m_settings = *settings;
  // Must precede `activityStartedSecondsAgo` below, which writes `startedAt` into this document
  // and is ignored unless the activity is an object.
  if (const auto activity = scenario.find("activity"); activity != scenario.end())
    m_activity = *activity;
  if (const auto groups = scenario.find("taxDeduplicationGroups"); groups != scenario.end())
    m_deduplicationGroups = *groups;
  if (const auto products = scenario.find("products"); products != scenario.end())
    m_products.setProducts(*products);
  if (const auto preferences = scenario.find("productPreferences"); preferences != scenario.end())
    m_products.setPreferences(*preferences);
  // These three get the whole document and pick out their own keys, unlike the product and price
  // helpers, which are handed single values.
  m_events.applyScenario(scenario);
  m_fiscalDocuments.applyScenario(scenario);
  m_fiscalEntry.applyScenario(scenario);
  if (const auto prices = scenario.find("priceReturns"); prices != scenario.end())
    m_priceReturns.setPrices(*prices);
  // A value that is not a string is ignored and the products' clock stays as it was.
  if (const auto now = scenario.find("productsNow"); now != scenario.end() && now->is_string())
    m_products.setNow(
        QDateTime::fromString(QString::fromStdString(now->get<std::string>()), Qt::ISODate));
  // A scenario cannot know when it is loaded: its running activity says how long before that
  // it started, so a window opened on it counts the elapsed time up from there.
  if (const auto ago = scenario.find("activityStartedSecondsAgo");
      ago != scenario.end() && ago->is_number_integer() && m_activity.is_object())
    m_activity["startedAt"] = isoSecondsAgo(ago->get<qint64>());
}
