#pragma once

// The views of the home window, in their order (the top bar's texts use the position).
enum class MonitorView {
  Dashboard,
  Products,
  Pricing,
  FiscalEntry,
  FiscalDocuments,
  SpedIcmsIpi,
  SpedContribuicoes,
  Branches,
  Events,
  Settings,
};
