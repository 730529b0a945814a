#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/helpers/result.h"
#include "app/records/health_state.h"

// One branch of the company as the monitor backend and the settings know it. A value: changed
// only by making a modified copy (`copyWith`), which always keeps the id.
struct BranchConfig {
  QString id;
  QString name;
  QString legalName;
  QString tradeName;
  QString cnpj;
  QString city;
  QString uf;
  QString tokenAlias;  // the branch's Brivex key; blank means none
  QString testCnpj;
  QString testToken;
  QString squareMeters;  // as typed, decimal comma or point
  QString municipalCode;
  QString taxRegime;
  QString spedProfile;
  QString activityType;
  QString stateRegistration;
  QString street;
  QString number;
  QString district;
  QString defaultEntryOrigin = QStringLiteral("ED");
  bool enabled = false;
  QDateTime lastSync;
  HealthState health = HealthState::Healthy;
  qint64 pendingDocuments = 0;
  qint64 pendingDivergences = 0;

  // Reads a branch under its English or Portuguese keys; `position` is the entry's place in
  // its list (skipped entries counted) and names a branch without id; `now` stands in for a
  // missing or unreadable "lastSync". Fails only on a wrongly typed text, flag or count.
  static Result<BranchConfig> fromJson(const nlohmann::ordered_json& object, int position,
                                       const QDateTime& now);

  // The branch's own keys in their fixed order; lastSync, health and the counts are not written.
  nlohmann::ordered_json toJson() const;

  template <class Change>
  BranchConfig copyWith(Change&& change) const {
    BranchConfig copy = *this;
    change(copy);
    copy.id = id;
    return copy;
  }

  bool operator==(const BranchConfig&) const = default;
};

// Whether the branch has a Brivex key: a blank one counts as none.
bool hasBrivexKey(const BranchConfig& branch);

// A branch that takes part in Brivex sends: monitored and with a key.
bool hasActiveBrivexToken(const BranchConfig& branch);

// The code of a default entry origin: the text trimmed and upper-cased when it is EI, ED, ES, BO
// or TR; "ED" otherwise, none included.
QString normalizeEntryOriginText(const std::optional<QString>& text);

// "Distribuidor", "Industria", "Simples Nacional", "Bonificacao" or "Transferencia".
QString entryOriginLabel(const std::optional<QString>& text);

// The first branch whose id is exactly `id`, or none.
const BranchConfig* branchById(const QList<BranchConfig>& branches, const QString& id);

// The selection when it is "all" or a listed branch's id; "all" otherwise.
QString validBranchSelection(const QList<BranchConfig>& branches, const QString& selection);

// Trade name, else name, else legal name, each trimmed.
QString branchDisplayName(const BranchConfig& branch);
