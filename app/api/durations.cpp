/*
 * A constant table holds the product's value for each duration; base() copies it into a Durations,
 * and forTests() starts from such a copy and shortens part of it. Which entries are shortened
 * depends on kindOf(), which tells the kind from an entry's position in the Dur enum, so the
 * enum's order is part of the logic. Both functions return a fresh value, so overriding an entry
 * in one leaves the others as they were.
 */
#include "app/api/durations.h"

#include <algorithm>

namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

struct Entry {
  Dur entry;
  milliseconds value;
};

// Rows are stored by their Dur value, not their position, so their order here is free.
constexpr Entry kBase[] = {
    {Dur::ActivitySyncPeriod, 5s},
    {Dur::ProgressPollPeriod, 2s},
    {Dur::ElapsedTick, 1s},
    {Dur::CountdownTick, 1s},
    {Dur::ActivityClear, 8s},
    {Dur::ProgressFinishedGuard, 3s},
    {Dur::UpdateCheckDelay, 2s},
    {Dur::CountdownMinute, 60s},
    {Dur::ToastLife, 3s},
    {Dur::ProductSearchDebounce, 350ms},
    {Dur::ProductHistoryRefresh, 4s},
    {Dur::EnginePulsePeriod, 2400ms},
    {Dur::InlineMessageBar, 4s},
    {Dur::InstallerHandshake, 10s},
    {Dur::InstallerWaitForApp, 120s},
    {Dur::DownloadInactivity, 60s},
    {Dur::ToastIn, 200ms},
    {Dur::ToastOut, 140ms},
    {Dur::ButtonFade, 80ms},
    {Dur::DropdownOpen, 130ms},
    {Dur::DropdownClose, 90ms},
    {Dur::DropdownBorder, 120ms},
    {Dur::DropdownItem, 120ms},
    {Dur::SwitchToggle, 160ms},
    {Dur::CounterPill, 140ms},
    {Dur::NavButton, 200ms},
    {Dur::ThemeChange, 200ms},
    {Dur::TimeoutSettingsCurrent, 5s},
    {Dur::TimeoutSettingsCurrentPricing, 10s},
    {Dur::TimeoutSettingsSave, 15s},
    {Dur::TimeoutBootstrapValidate, 10s},
    {Dur::TimeoutBranchesRefresh, 15s},
    {Dur::TimeoutPendingCfop, 15s},
    {Dur::TimeoutActivity, 3s},
    {Dur::TimeoutBrivexLock, 10s},
    {Dur::TimeoutBranchDiagnostics, 20s},
    {Dur::TimeoutLongRoutine, 21600s},
    {Dur::TimeoutLc224Preview, 240s},
    {Dur::TimeoutLc224Apply, 360s},
    {Dur::TimeoutCertificates, 8s},
    {Dur::TimeoutCertificateUpload, 20s},
    {Dur::TimeoutCertificateDelete, 10s},
    {Dur::TimeoutCommunications, 20s},
    {Dur::TimeoutAuditLogs, 20s},
    {Dur::TimeoutProducts, 60s},
    {Dur::TimeoutProductFilters, 20s},
    {Dur::TimeoutProductFiltersPricing, 15s},
    {Dur::TimeoutProductPreferences, 10s},
    {Dur::TimeoutTaxDashboard, 60s},
    {Dur::TimeoutReturnTopics, 20s},
    {Dur::TimeoutLc224Report, 60s},
    {Dur::TimeoutPriceReturns, 15s},
    {Dur::TimeoutApprovePrice, 30s},
    {Dur::TimeoutApprovePrices, 180s},
    {Dur::TimeoutPriceCheck, 180s},
    {Dur::TimeoutFiscalDocumentsOverview, 25s},
    {Dur::TimeoutFiscalDocumentDetails, 25s},
    {Dur::TimeoutFiscalDocumentConsult, 120s},
    {Dur::TimeoutFiscalDocumentManifest, 120s},
    {Dur::TimeoutFiscalEntryAction, 300s},
    {Dur::TimeoutFiscalEntryLoad, 20s},
    {Dur::TimeoutFiscalEntryRemove, 30s},
    {Dur::TimeoutFiscalEntryLaunch, 180s},
    {Dur::TimeoutFiscalEntryActivate, 120s},
    {Dur::TimeoutFiscalEntryRelease, 30s},
    {Dur::TimeoutFiscalEntryXml, 300s},
    {Dur::TimeoutFiscalEntrySync, 21600s},
    {Dur::TimeoutFiscalEntryDialogLoad, 30s},
    {Dur::TimeoutFiscalEntryDialogPost, 120s},
    {Dur::TimeoutDeduplication, 300s},
    {Dur::TimeoutSpedRead, 12s},
    {Dur::TimeoutSpedDaily, 30s},
    {Dur::TimeoutSpedExport, 30s},
    {Dur::TimeoutSpedHealth, 5s},
    {Dur::TimeoutSpedEdit, 20s},
    {Dur::TimeoutUpdateManifest, 12s},
};
// Compares the number of rows with Dur::Count: an enumerator added without a row stops the build
// instead of reading as zero from the value-initialised array.
static_assert(std::size(kBase) == std::size_t(Dur::Count), "every entry has a base value");

}  // namespace

// Tests the last group first: ToastIn opens the animations and TimeoutSettingsCurrent the
// time-outs. A new entry must go inside its own group in Dur; one placed before either of these
// two names counts as part of the group before it.
Durations::Kind Durations::kindOf(Dur entry) {
  if (entry >= Dur::TimeoutSettingsCurrent) return Kind::Timeout;
  if (entry >= Dur::ToastIn) return Kind::Animation;
  return Kind::Timer;
}

Durations Durations::base() {
  Durations durations;
  for (const Entry& entry : kBase) durations.set(entry.entry, entry.value);
  return durations;
}

Durations Durations::forTests() {
  Durations durations = base();
  for (const Entry& entry : kBase) {
    // Waits on real processes and transfers keep their values, as time-outs do.
    const bool real = entry.entry == Dur::InstallerHandshake ||
                      entry.entry == Dur::InstallerWaitForApp ||
                      entry.entry == Dur::DownloadInactivity;
    if (kindOf(entry.entry) == Kind::Timeout || real) continue;
    // Divides first, then applies the floor: 5 s becomes 100 ms and 2400 ms becomes 48 ms, while a
    // 200 ms animation would fall to 4 ms and is raised to 10 ms.
    durations.set(entry.entry, std::max(milliseconds(10), entry.value / 50));
  }
  // 60 s / 50 is already 1200 ms; set by name, the value holds even if the base entry changes.
  durations.set(Dur::CountdownMinute, 1200ms);
  return durations;
}
