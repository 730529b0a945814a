#pragma once

#include <QtGlobal>

// What the settings document writes for a number field left empty, and what the field shows
// as its hint then.
namespace number_setting {
inline constexpr qint64 kPollingMinutes = 5;
inline constexpr qint64 kPricingIntervalMinutes = 20;
inline constexpr qint64 kPriceCheckIntervalMinutes = 5;
inline constexpr qint64 kFiscalEntryPageSize = 100;
inline constexpr qint64 kFiscalEntryIntervalMinutes = 30;
}  // namespace number_setting
