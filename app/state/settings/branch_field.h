#pragma once

#include <QString>
#include <array>
#include <cstddef>

#include "app/records/branch_config.h"

// The branch fields the branch form edits through one text model per branch, in form order.
enum class BranchField : std::size_t {
  Name,
  Cnpj,
  City,
  Uf,
  Token,
  TestToken,
  SquareMeters,
  MunicipalCode,
  TaxRegime,
  SpedProfile,
  ActivityType,
  StateRegistration,
  Street,
  Number,
  District,
  Count
};

inline constexpr std::size_t kBranchFieldCount = std::size_t(BranchField::Count);

// The branch member each field is bound to, in the order above.
inline constexpr std::array<QString BranchConfig::*, kBranchFieldCount> kBranchFieldMembers{
    &BranchConfig::name,         &BranchConfig::cnpj,          &BranchConfig::city,
    &BranchConfig::uf,           &BranchConfig::tokenAlias,    &BranchConfig::testToken,
    &BranchConfig::squareMeters, &BranchConfig::municipalCode, &BranchConfig::taxRegime,
    &BranchConfig::spedProfile,  &BranchConfig::activityType,  &BranchConfig::stateRegistration,
    &BranchConfig::street,       &BranchConfig::number,        &BranchConfig::district,
};

inline QString& branchValue(BranchConfig& branch, BranchField field) {
  return branch.*kBranchFieldMembers[std::size_t(field)];
}
inline const QString& branchValue(const BranchConfig& branch, BranchField field) {
  return branch.*kBranchFieldMembers[std::size_t(field)];
}
