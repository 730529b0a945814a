#pragma once

#include <cstddef>

// The eight setting switches, in the settings screen's order.
enum class SettingFlag {
  FiscalDocumentsEnabled,  // wire key "pricing.enabled"
  SkipFiscalDocumentsWithoutAccessKey,
  ApplyReleasedProductPrices,
  RequireProductPriceApproval,
  StoreInTrelmoManifestTables,
  ApplyTaxCorrectionsToItems,
  FiscalEntryEnabled,
  FiscalEntryAutomaticMode,
};

inline constexpr std::size_t kSettingFlagCount = 8;
