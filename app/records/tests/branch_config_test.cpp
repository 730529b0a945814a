/*
 * Checks the reading of a branch from JSON, its writing back, and the helpers that copy, find,
 * select and name branches. Most readings go through one local helper that supplies a fixed
 * current time, so a defaulted sync time can be compared exactly. The reader mixes strict and
 * lenient fields, and the tests show where the line runs: some values of another kind fall back or
 * become text, others fail the whole branch.
 */
#include <gtest/gtest.h>

#include "app/helpers/json_read.h"
#include "app/records/branch_config.h"
#include "tests/support/app/fixed_now.h"

using namespace Qt::StringLiterals;
using json_read::Json;

namespace {

// The position matters when the object has no id of its own, and kNow stands in for a sync time
// that is missing or unreadable.
Result<BranchConfig> read(const char* json, int position = 0) {
  auto object = json_read::decode(QByteArray(json));
  EXPECT_TRUE(object.ok()) << json;
  return BranchConfig::fromJson(*object, position, kNow);
}

// A branch of `id` under its three names.
BranchConfig named(QString id, QString name, QString tradeName = {}, QString legalName = {}) {
  BranchConfig b;
  b.id = std::move(id);
  b.name = std::move(name);
  b.tradeName = std::move(tradeName);
  b.legalName = std::move(legalName);
  return b;
}

}  // namespace

// One name fills all three name fields, and the id is made from the position, 3 giving "branch_3".
// A missing health reads as healthy and a missing sync time as kNow.
TEST(BranchConfig, OnlyABranchNameAtPositionThree) {
  const auto branch = read(R"({"branchName": "Loja 3"})", 3);
  ASSERT_TRUE(branch.ok());
  EXPECT_EQ(branch->id, u"branch_3"_s);
  EXPECT_EQ(branch->name, u"Loja 3"_s);
  EXPECT_EQ(branch->legalName, u"Loja 3"_s);
  EXPECT_EQ(branch->tradeName, u"Loja 3"_s);
  EXPECT_FALSE(branch->enabled);
  EXPECT_EQ(branch->defaultEntryOrigin, u"ED"_s);
  EXPECT_EQ(branch->health, HealthState::Healthy);
  EXPECT_EQ(branch->lastSync, kNow);
  EXPECT_EQ(branch->pendingDocuments, 0);
  EXPECT_EQ(branch->cnpj, QString());
}

TEST(BranchConfig, NamesAndIds) {
  // An empty name counts as missing here and gives way to the trade name.
  EXPECT_EQ(read(R"({"name": "", "tradeName": "Fantasia"})")->name, u"Fantasia"_s);
  EXPECT_EQ(read(R"({"name": ""})")->name, QString());
  EXPECT_EQ(read(R"({"name": "N", "tradeName": "T", "legalName": "L"})")->legalName, u"L"_s);
  // Numbers become text as written, so 42 is "42" and 120.5 keeps its fraction. A null "id" yields
  // to "branchId", but a usable one wins over it.
  EXPECT_EQ(read(R"({"id": 42})")->id, u"42"_s);
  EXPECT_EQ(read(R"({"id": null, "branchId": "b7"})")->id, u"b7"_s);
  EXPECT_EQ(read(R"({"id": "a", "branchId": "b"})")->id, u"a"_s);
  EXPECT_EQ(read(R"({"squareMeters": 120.5})")->squareMeters, u"120.5"_s);
  EXPECT_EQ(read(R"({"squareMeters": 120})")->squareMeters, u"120"_s);
}

TEST(BranchConfig, SecondKeyOnlyWhenTheFirstIsAbsentOrNull) {
  // Unlike the empty name above, an empty string under the first key is an answer and keeps the
  // second key from being read.
  EXPECT_EQ(read(R"({"municipalCode": "", "codMunicipio": "3550308"})")->municipalCode, QString());
  EXPECT_EQ(read(R"({"municipalCode": null, "codMunicipio": "3550308"})")->municipalCode,
            u"3550308"_s);
  // With no first keys present, the Portuguese ones supply the values. The activity type 0 must
  // come out as "0" and not be taken for a missing value.
  const auto portuguese = read(R"({"regimeTributario": "1", "perfil": "A", "tipoAtividade": 0,
      "inscricaoEstadual": "ISENTO", "logradouro": "Rua A", "numero": 12, "bairro": "Centro"})");
  ASSERT_TRUE(portuguese.ok());
  EXPECT_EQ(portuguese->taxRegime, u"1"_s);
  EXPECT_EQ(portuguese->spedProfile, u"A"_s);
  EXPECT_EQ(portuguese->activityType, u"0"_s);
  EXPECT_EQ(portuguese->stateRegistration, u"ISENTO"_s);
  EXPECT_EQ(portuguese->street, u"Rua A"_s);
  EXPECT_EQ(portuguese->number, u"12"_s);
  EXPECT_EQ(portuguese->district, u"Centro"_s);
}

TEST(BranchConfig, EntryOriginsAndHealth) {
  // The origin is trimmed and upper-cased before it is matched, so "  es " becomes "ES"; an
  // unknown or null one falls back to "ED".
  EXPECT_EQ(read(R"({"defaultEntryOrigin": "  es "})")->defaultEntryOrigin, u"ES"_s);
  EXPECT_EQ(read(R"({"defaultEntryOrigin": "XX"})")->defaultEntryOrigin, u"ED"_s);
  EXPECT_EQ(read(R"({"defaultEntryOrigin": null})")->defaultEntryOrigin, u"ED"_s);
  EXPECT_EQ(entryOriginLabel(u"es"_s), u"Simples Nacional"_s);
  EXPECT_EQ(entryOriginLabel(u"EI"_s), u"Industria"_s);
  EXPECT_EQ(entryOriginLabel(u" bo"_s), u"Bonificacao"_s);
  EXPECT_EQ(entryOriginLabel(u"TR"_s), u"Transferencia"_s);
  EXPECT_EQ(entryOriginLabel(std::nullopt), u"Distribuidor"_s);
  EXPECT_EQ(normalizeEntryOriginText(std::nullopt), u"ED"_s);
  EXPECT_EQ(normalizeEntryOriginText(u""_s), u"ED"_s);

  EXPECT_EQ(read(R"({"health": "ATTENTION"})")->health, HealthState::Attention);
  // Health is matched in any letter case but not trimmed, so the leading space makes this one
  // stopped.
  EXPECT_EQ(read(R"({"health": " healthy"})")->health, HealthState::Stopped);
  EXPECT_EQ(read(R"({"health": "stopped"})")->health, HealthState::Stopped);
  EXPECT_EQ(read(R"({"health": "whatever"})")->health, HealthState::Stopped);
  // A branch without a health is healthy, although the bare conversion of none, checked below,
  // gives stopped. Swapping one default for the other would change what a silent backend means.
  EXPECT_EQ(read(R"({"health": null})")->health, HealthState::Healthy);
  EXPECT_EQ(read(R"({})")->health, HealthState::Healthy);
  EXPECT_EQ(healthStateFromApi(std::nullopt), HealthState::Stopped);
}

TEST(BranchConfig, LastSyncKeepsItsZone) {
  const auto utc = read(R"({"lastSync": "2025-03-05T10:00:00Z"})");
  EXPECT_EQ(utc->lastSync, QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC));
  // QDateTime equality compares instants, so the zone needs a check of its own. A branch keeps
  // UTC, and a text without a zone is taken as local time.
  EXPECT_EQ(utc->lastSync.timeSpec(), Qt::UTC);
  const auto local = read(R"({"lastSync": "2025-03-05T10:00:00"})");
  EXPECT_EQ(local->lastSync.timeSpec(), Qt::LocalTime);
  // Text that is no date and a value that is no text both fall back to kNow instead of failing the
  // branch.
  EXPECT_EQ(read(R"({"lastSync": "ontem"})")->lastSync, kNow);
  EXPECT_EQ(read(R"({"lastSync": 5})")->lastSync, kNow);
}

// These fields refuse a value of another kind: a numeric cnpj fails although a numeric id is
// accepted, and 1.0 is not an integer count.
TEST(BranchConfig, WronglyTypedFieldsFailTheReading) {
  for (const char* json :
       {R"({"cnpj": 12345678000195})", R"({"city": true})", R"({"tokenAlias": []})",
        R"({"enabled": "true"})", R"({"pendingDocuments": "3"})", R"({"pendingDivergences": 1.0})"})
    EXPECT_FALSE(read(json).ok()) << json;
  const auto counted = read(R"({"enabled": true, "pendingDocuments": 4, "pendingDivergences": 2})");
  ASSERT_TRUE(counted.ok());
  EXPECT_TRUE(counted->enabled);
  EXPECT_EQ(counted->pendingDocuments, 4);
  EXPECT_EQ(counted->pendingDivergences, 2);
}

// The comparison is made on the encoded bytes, so a change in key order fails as well. Health,
// pending documents and sync time are given in the input yet do not appear in the output, and the
// single name "N" is written under all three name keys.
TEST(BranchConfig, ToJsonWritesItsKeysInOrder) {
  const auto branch = read(R"({"id": "b1", "name": "N", "cnpj": "1", "enabled": true,
      "health": "attention", "pendingDocuments": 3, "lastSync": "2025-03-05T10:00:00Z"})");
  ASSERT_TRUE(branch.ok());
  EXPECT_EQ(json_read::encode(branch->toJson()),
            QByteArray(R"({"id":"b1","name":"N","legalName":"N","tradeName":"N","cnpj":"1",)"
                       R"("city":"","uf":"","tokenAlias":"","testCnpj":"","testToken":"",)"
                       R"("squareMeters":"","municipalCode":"","taxRegime":"","spedProfile":"",)"
                       R"("activityType":"","stateRegistration":"","street":"","number":"",)"
                       R"("district":"","defaultEntryOrigin":"ED","enabled":true})"));
}

// The edit may assign an id, but the copy still carries the original one, while the other changes
// are kept. The source branch stays as it was.
TEST(BranchConfig, CopyWithKeepsTheId) {
  const auto branch = read(R"({"id": "b1", "name": "N"})");
  const BranchConfig copy = branch->copyWith([](BranchConfig& b) {
    b.id = u"other"_s;
    b.enabled = true;
    b.defaultEntryOrigin = u"TR"_s;
  });
  EXPECT_EQ(copy.id, u"b1"_s);
  EXPECT_TRUE(copy.enabled);
  EXPECT_EQ(copy.defaultEntryOrigin, u"TR"_s);
  EXPECT_EQ(copy.name, u"N"_s);
  EXPECT_FALSE(branch->enabled);
}

// An active token needs both an enabled branch and a token that is not blank. The key check
// ignores the enabled flag, so a disabled branch can have a key without an active token.
TEST(BranchConfig, ActiveBrivexToken) {
  const auto branch = [](bool enabled, const char* token) {
    BranchConfig config;
    config.enabled = enabled;
    config.tokenAlias = QString::fromUtf8(token);
    return config;
  };
  EXPECT_TRUE(hasActiveBrivexToken(branch(true, " chave ")));
  EXPECT_FALSE(hasActiveBrivexToken(branch(true, "  ")));
  EXPECT_FALSE(hasActiveBrivexToken(branch(false, "chave")));
  EXPECT_TRUE(hasBrivexKey(branch(false, "chave")));
  EXPECT_FALSE(hasBrivexKey(branch(true, " \t ")));
}

// Two branches share the id "2" so that the lookup can show that the first match wins. Ids are
// compared without trimming.
TEST(BranchConfig, FoundByIdSelectedAndNamed) {
  const QList<BranchConfig> branches{named(u"1"_s, u"Centro"_s), named(u"2"_s, u"Norte"_s),
                                     named(u"2"_s, u"Outra"_s)};
  ASSERT_TRUE(branchById(branches, u"2"_s));
  EXPECT_EQ(branchById(branches, u"2"_s)->name, u"Norte"_s);
  EXPECT_EQ(branchById(branches, u" 2"_s), nullptr);
  // "all" is a valid selection without being a branch, and it is also the fallback for an id that
  // is not in the list, including when the list is empty.
  EXPECT_EQ(validBranchSelection(branches, u"all"_s), u"all"_s);
  EXPECT_EQ(validBranchSelection(branches, u"1"_s), u"1"_s);
  EXPECT_EQ(validBranchSelection(branches, u"9"_s), u"all"_s);
  EXPECT_EQ(validBranchSelection({}, u"1"_s), u"all"_s);

  // The trade name comes first, then the name, then the legal name. A blank one is skipped, and
  // the chosen one is returned trimmed.
  EXPECT_EQ(branchDisplayName(named(u"1"_s, u" Nome "_s, u" Fantasia "_s, u"Razao"_s)),
            u"Fantasia"_s);
  EXPECT_EQ(branchDisplayName(named(u"1"_s, u" Nome "_s, u"   "_s, u"Razao"_s)), u"Nome"_s);
  EXPECT_EQ(branchDisplayName(named(u"1"_s, QString(), u"   "_s, u"  Razao Ltda "_s)),
            u"Razao Ltda"_s);
  EXPECT_EQ(branchDisplayName(named(u"1"_s, QString())), QString());
}
