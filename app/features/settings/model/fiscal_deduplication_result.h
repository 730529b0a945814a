#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/helpers/result.h"

// One set of equivalent tax registrations the backend found: the registration that survives, how
// many duplicates it absorbs and how many products move to it.
struct FiscalDeduplicationGroup {
  QString taxType;
  qint64 codFilial = 0;
  qint64 survivorId = 0;
  qint64 duplicateRules = 0;
  qint64 productsToMove = 0;

  static FiscalDeduplicationGroup fromJson(const nlohmann::ordered_json& object);
};

// What a preview found or an apply did. Counts are read leniently; an "applied" that is not a
// boolean fails the reading.
struct FiscalDeduplicationResult {
  bool applied = false;
  qint64 groupsFound = 0;
  qint64 productsMoved = 0;
  qint64 rulesExcluded = 0;
  QList<FiscalDeduplicationGroup> groups;

  static Result<FiscalDeduplicationResult> fromJson(const nlohmann::ordered_json& object);
};

// The tax type as the summary's table names it: "ICMS", "ICMS detalhe", "PIS/COFINS", or as sent.
QString deduplicationTaxTypeLabel(const QString& taxType);

// The registration branch a run is scoped to, as the body's "codFilialCadastro": null for "all",
// the id as an integer when it is a whole number, none (the run must not be sent) otherwise.
std::optional<nlohmann::ordered_json> deduplicationBranchCode(const QString& registrationBranch);

// The run's body, keys in the backend's order; "maxGroups" is always 500.
nlohmann::ordered_json deduplicationBody(bool apply, const nlohmann::ordered_json& branchCode,
                                         bool includeIcms, bool includePisCofins);

// The typed confirmation of an apply: "SANEAR" in any case, blanks around it allowed.
bool confirmsDeduplication(const QString& typed);
