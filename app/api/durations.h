#pragma once

#include <array>
#include <chrono>
#include <cstddef>

// Every duration of the app: timer periods, animations and request time-outs, one entry each.
enum class Dur : std::size_t {
  // periods and one-shot timers
  ActivitySyncPeriod,
  ProgressPollPeriod,
  ElapsedTick,
  CountdownTick,
  ActivityClear,
  ProgressFinishedGuard,
  UpdateCheckDelay,
  CountdownMinute,
  ToastLife,
  ProductSearchDebounce,
  ProductHistoryRefresh,
  EnginePulsePeriod,
  InlineMessageBar,
  InstallerHandshake,
  InstallerWaitForApp,
  DownloadInactivity,
  // animations
  ToastIn,
  ToastOut,
  ButtonFade,
  DropdownOpen,
  DropdownClose,
  DropdownBorder,
  DropdownItem,
  SwitchToggle,
  CounterPill,
  NavButton,
  ThemeChange,
  // monitor backend time-outs
  TimeoutSettingsCurrent,
  TimeoutSettingsCurrentPricing,
  TimeoutSettingsSave,
  TimeoutBootstrapValidate,
  TimeoutBranchesRefresh,
  TimeoutPendingCfop,
  TimeoutActivity,
  TimeoutBrivexLock,
  TimeoutBranchDiagnostics,
  TimeoutLongRoutine,
  TimeoutLc224Preview,
  TimeoutLc224Apply,
  TimeoutCertificates,
  TimeoutCertificateUpload,
  TimeoutCertificateDelete,
  TimeoutCommunications,
  TimeoutAuditLogs,
  TimeoutProducts,
  TimeoutProductFilters,
  TimeoutProductFiltersPricing,
  TimeoutProductPreferences,
  TimeoutTaxDashboard,
  TimeoutReturnTopics,
  TimeoutLc224Report,
  TimeoutPriceReturns,
  TimeoutApprovePrice,
  TimeoutApprovePrices,
  TimeoutPriceCheck,
  // fiscal documents
  TimeoutFiscalDocumentsOverview,
  TimeoutFiscalDocumentDetails,
  TimeoutFiscalDocumentConsult,
  TimeoutFiscalDocumentManifest,
  TimeoutFiscalEntryAction,
  // fiscal entry
  TimeoutFiscalEntryLoad,
  TimeoutFiscalEntryRemove,
  TimeoutFiscalEntryLaunch,
  TimeoutFiscalEntryActivate,
  TimeoutFiscalEntryRelease,
  TimeoutFiscalEntryXml,
  TimeoutFiscalEntrySync,
  TimeoutFiscalEntryDialogLoad,
  TimeoutFiscalEntryDialogPost,
  TimeoutDeduplication,
  // SPED service
  TimeoutSpedRead,
  TimeoutSpedDaily,
  TimeoutSpedExport,
  TimeoutSpedHealth,
  TimeoutSpedEdit,
  // self-update
  TimeoutUpdateManifest,
  Count
};

// The durations table. `base()` holds the product's values; `forTests()` runs timers and
// animations fifty times faster (never below 10 ms, the countdown minute 1.2 s) and keeps every
// time-out, so a loaded machine never times out by accident; a test may override one entry.
class Durations {
 public:
  using ms = std::chrono::milliseconds;

  static Durations base();
  static Durations forTests();

  ms operator[](Dur entry) const { return m_values[std::size_t(entry)]; }
  void set(Dur entry, ms value) { m_values[std::size_t(entry)] = value; }

  enum class Kind { Timer, Animation, Timeout };
  static Kind kindOf(Dur entry);

 private:
  std::array<ms, std::size_t(Dur::Count)> m_values{};
};
