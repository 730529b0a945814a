/*
 * Combines a branch list from the backend with what the app already holds, without changing either
 * input. Both functions walk the backend's list, so its order and its set of branches decide the
 * result: a branch known only locally is not carried over. One merge lets form texts and local
 * data override the backend, the other copies monitor values onto freshly loaded settings.
 */
#include "app/state/branches/branch_merge.h"

#include <optional>

#include "app/records/branch_config.h"
#include "app/state/settings/settings_form.h"

QList<BranchConfig> mergeBranchTokens(const QList<BranchConfig>& backendBranches,
                                      const QList<BranchConfig>& locals, const SettingsForm& form,
                                      bool preserveLocalBranchData) {
  // No value means the form has no text for this branch. An emptied field still returns an empty
  // string, so clearing a key in the form really clears it and does not bring back the local one.
  const auto typedText = [&form](BranchField field, const QString& id) -> std::optional<QString> {
    if (const TextModel* text = form.branchTexts(field).value(id)) return text->text().trimmed();
    return std::nullopt;
  };
  static constexpr BranchField kPreservedAsTyped[] = {
      BranchField::SquareMeters, BranchField::MunicipalCode, BranchField::TaxRegime,
      BranchField::SpedProfile,  BranchField::ActivityType,  BranchField::StateRegistration,
      BranchField::Street,       BranchField::Number,        BranchField::District};

  QList<BranchConfig> merged;
  merged.reserve(backendBranches.size());
  for (const BranchConfig& backend : backendBranches) {
    const BranchConfig* local = branchById(locals, backend.id);
    const auto keyFor = [&](BranchField field) {
      if (auto typed = typedText(field, backend.id)) return *typed;
      return local ? branchValue(*local, field) : branchValue(backend, field);
    };
    const QString token = keyFor(BranchField::Token);
    const QString testToken = keyFor(BranchField::TestToken);

    // Starting from the backend's copy means that fields not overwritten below, such as the
    // pending counts, stay as the backend sent them.
    BranchConfig branch = backend;
    if (preserveLocalBranchData && local) {
      branch.name = local->name;
      branch.legalName = local->legalName;
      branch.tradeName = local->tradeName;
      branch.cnpj = local->cnpj;
      branch.city = local->city;
      branch.uf = local->uf;
      branch.municipalCode = local->municipalCode;
      branch.taxRegime = local->taxRegime;
      branch.spedProfile = local->spedProfile;
      branch.activityType = local->activityType;
      branch.stateRegistration = local->stateRegistration;
      branch.street = local->street;
      branch.number = local->number;
      branch.district = local->district;
      branch.defaultEntryOrigin = local->defaultEntryOrigin;
    }
    // Runs after the local copy so that typed text wins over it, and also for a branch with no
    // local counterpart, where typed text replaces the backend's value. Without typed text keyFor
    // returns the local or backend value.
    if (preserveLocalBranchData)
      for (const BranchField field : kPreservedAsTyped) branchValue(branch, field) = keyFor(field);
    branch.tokenAlias = token;
    branch.testToken = testToken;
    branch.defaultEntryOrigin = local ? local->defaultEntryOrigin : backend.defaultEntryOrigin;
    // A switch the form does not know falls back to the backend's.
    branch.enabled = form.branchEnabled().value(backend.id, backend.enabled);
    branch.health =
        backend.enabled && token.trimmed().isEmpty() ? HealthState::Attention : backend.health;
    branch.testCnpj.clear();
    merged.append(std::move(branch));
  }
  return merged;
}

QList<BranchConfig> withMonitorFacts(const QList<BranchConfig>& loaded,
                                     const QList<BranchConfig>& current) {
  QList<BranchConfig> branches;
  branches.reserve(loaded.size());
  // With loaded branches 1 and 2 and current branches 2 and 3, the result is 1 unchanged and 2
  // with its monitor values kept; 3 is dropped.
  for (const BranchConfig& fromBackend : loaded) {
    const BranchConfig* known = branchById(current, fromBackend.id);
    if (!known) {
      branches.append(fromBackend);
      continue;
    }
    branches.append(fromBackend.copyWith([known](BranchConfig& branch) {
      branch.city = known->city;
      branch.lastSync = known->lastSync;
      branch.health = known->health;
      branch.pendingDocuments = known->pendingDocuments;
      branch.pendingDivergences = known->pendingDivergences;
    }));
  }
  return branches;
}
