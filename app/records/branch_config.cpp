/*
 * Reads a branch from JSON, writes its settings back, and answers questions about keys, entry
 * origins, selection and display names. Reading is tolerant for most texts, which fall back to
 * another key or a default, but strict for a few texts, the flag and the counts, where the first
 * wrong type ends the read with its failure. Writing uses the English keys only, so a branch read
 * under Portuguese keys comes out under the English ones. The entry origin is normalized on
 * reading, and its label normalizes again, so it also accepts raw text.
 */
#include "app/records/branch_config.h"

#include <string_view>

#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using json_read::asText;
using json_read::Json;
using json_read::member;

namespace {

// The JSON library keeps its strings as UTF-8, which is what toStdString gives.
std::string stdString(const QString& text) {
  return text.toStdString();
}

// The first key as text, the second only when the first is absent or null.
QString textOfEither(const Json& object, std::string_view first, std::string_view second) {
  // An empty text under the first key counts as present: "street" empty and "logradouro" filled
  // gives an empty street.
  if (auto text = asText(member(object, first))) return *text;
  return asText(member(object, second)).value_or(QString());
}

}  // namespace

Result<BranchConfig> BranchConfig::fromJson(const Json& object, int position,
                                            const QDateTime& now) {
  BranchConfig branch;
  const QString baseName = asText(member(object, "name"))
                               .value_or(asText(member(object, "branchName")).value_or(QString()));
  // Kept optional so that an absent trade name can be told from an empty one. With only "name" set
  // to "Centro", all three names become "Centro"; with an empty "name" and the trade name "Loja",
  // name and trade name are "Loja" and the legal name stays empty.
  const std::optional<QString> tradeName = asText(member(object, "tradeName"));
  branch.tradeName = tradeName.value_or(baseName);
  branch.legalName = asText(member(object, "legalName")).value_or(baseName);
  branch.name = !baseName.isEmpty() ? baseName : tradeName.value_or(baseName);

  // The first id present wins, even an empty one. Without either key, position 3 gives "branch_3",
  // an id that changes when the entry moves in its list.
  if (auto id = asText(member(object, "id")))
    branch.id = *id;
  else if (auto branchId = asText(member(object, "branchId")))
    branch.id = *branchId;
  else
    branch.id = u"branch_"_s + QString::number(position);

  // Pairs a key with the member it fills, so these texts share one loop and one failure check.
  struct StrictText {
    std::string_view key;
    QString BranchConfig::*field;
  };
  for (const StrictText& text :
       {StrictText{"cnpj", &BranchConfig::cnpj}, StrictText{"city", &BranchConfig::city},
        StrictText{"uf", &BranchConfig::uf}, StrictText{"tokenAlias", &BranchConfig::tokenAlias},
        StrictText{"testCnpj", &BranchConfig::testCnpj},
        StrictText{"testToken", &BranchConfig::testToken}}) {
    auto value = json_read::textOrAbsent(object, text.key);
    if (!value) return value.failure();
    branch.*text.field = *value;
  }

  branch.squareMeters = asText(member(object, "squareMeters")).value_or(QString());
  branch.municipalCode = textOfEither(object, "municipalCode", "codMunicipio");
  branch.taxRegime = textOfEither(object, "taxRegime", "regimeTributario");
  branch.spedProfile = textOfEither(object, "spedProfile", "perfil");
  branch.activityType = textOfEither(object, "activityType", "tipoAtividade");
  branch.stateRegistration = textOfEither(object, "stateRegistration", "inscricaoEstadual");
  branch.street = textOfEither(object, "street", "logradouro");
  branch.number = textOfEither(object, "number", "numero");
  branch.district = textOfEither(object, "district", "bairro");
  branch.defaultEntryOrigin =
      normalizeEntryOriginText(asText(member(object, "defaultEntryOrigin")));

  auto enabled = json_read::boolOrAbsent(object, "enabled");
  if (!enabled) return enabled.failure();
  branch.enabled = *enabled;

  const auto lastSync = asText(member(object, "lastSync"));
  // `now` comes from the caller instead of the clock, so the same input gives the same branch.
  const auto parsed = lastSync ? parseIsoUtcOrLocal(*lastSync) : std::nullopt;
  branch.lastSync = parsed.value_or(now);

  const Json& health = member(object, "health");
  // Absent and unknown differ: no health at all means Healthy, while an unrecognized text means
  // Stopped. Passing null on to healthStateFromApi would give Stopped as well, hence the check
  // here.
  branch.health = health.is_null() ? HealthState::Healthy : healthStateFromApi(asText(health));

  auto pendingDocuments = json_read::intOrAbsent(object, "pendingDocuments");
  if (!pendingDocuments) return pendingDocuments.failure();
  branch.pendingDocuments = *pendingDocuments;
  auto pendingDivergences = json_read::intOrAbsent(object, "pendingDivergences");
  if (!pendingDivergences) return pendingDivergences.failure();
  branch.pendingDivergences = *pendingDivergences;
  return branch;
}

// An ordered object keeps the order of insertion, so the order of these statements is the order of
// the output. Reading the result back gives the caller's `now` as lastSync and a Healthy state.
Json BranchConfig::toJson() const {
  Json object = Json::object();
  object["id"] = stdString(id);
  object["name"] = stdString(name);
  object["legalName"] = stdString(legalName);
  object["tradeName"] = stdString(tradeName);
  object["cnpj"] = stdString(cnpj);
  object["city"] = stdString(city);
  object["uf"] = stdString(uf);
  object["tokenAlias"] = stdString(tokenAlias);
  object["testCnpj"] = stdString(testCnpj);
  object["testToken"] = stdString(testToken);
  object["squareMeters"] = stdString(squareMeters);
  object["municipalCode"] = stdString(municipalCode);
  object["taxRegime"] = stdString(taxRegime);
  object["spedProfile"] = stdString(spedProfile);
  object["activityType"] = stdString(activityType);
  object["stateRegistration"] = stdString(stateRegistration);
  object["street"] = stdString(street);
  object["number"] = stdString(number);
  object["district"] = stdString(district);
  object["defaultEntryOrigin"] = stdString(defaultEntryOrigin);
  object["enabled"] = enabled;
  return object;
}

bool hasBrivexKey(const BranchConfig& branch) {
  return !branch.tokenAlias.trimmed().isEmpty();
}

bool hasActiveBrivexToken(const BranchConfig& branch) {
  return branch.enabled && hasBrivexKey(branch);
}

// " ei " gives "EI", while "XX", a blank text and none give "ED".
QString normalizeEntryOriginText(const std::optional<QString>& text) {
  const QString code = text.value_or(QString()).trimmed().toUpper();
  for (const auto* known : {u"EI", u"ED", u"ES", u"BO", u"TR"})
    if (code == QStringView(known)) return code;
  return u"ED"_s;
}

// Normalizing first leaves only "ED" for the last return, so unknown codes read as "Distribuidor"
// too.
QString entryOriginLabel(const std::optional<QString>& text) {
  const QString code = normalizeEntryOriginText(text);
  if (code == u"EI") return u"Industria"_s;
  if (code == u"ES") return u"Simples Nacional"_s;
  if (code == u"BO") return u"Bonificacao"_s;
  if (code == u"TR") return u"Transferencia"_s;
  return u"Distribuidor"_s;
}

// The pointer leads into the caller's list: it holds only while that list exists and isn't
// modified, so don't pass a temporary and keep the result.
const BranchConfig* branchById(const QList<BranchConfig>& branches, const QString& id) {
  for (const BranchConfig& branch : branches)
    if (branch.id == id) return &branch;
  return nullptr;
}

// A selection whose branch has left the list falls back to "all". The comparison is exact, so
// "ALL" passes only if a branch has that id.
QString validBranchSelection(const QList<BranchConfig>& branches, const QString& selection) {
  if (selection == u"all" || branchById(branches, selection)) return selection;
  return u"all"_s;
}

// Empty when all three names are blank, so a caller that needs some text must provide its own.
QString branchDisplayName(const BranchConfig& branch) {
  const QString trade = branch.tradeName.trimmed();
  if (!trade.isEmpty()) return trade;
  const QString name = branch.name.trimmed();
  if (!name.isEmpty()) return name;
  return branch.legalName.trimmed();
}
