/*
 * Constant table of the backend calls behind the fiscal entry screen: an entry couples a method
 * and path with a time limit and a lane. The model names an entry in callService and passes path
 * arguments, query and body beside it. Being inline constexpr, each constant is one object across
 * all sources that include this header, and the list at the end points at those same objects. A
 * new endpoint must be added there as well.
 */
#pragma once

#include "app/api/monitor_api_config.h"

// The fiscal entry screen's requests of the monitor backend, in the shape of the app's endpoint
// table.
namespace monitor_api {

// clang-format off
inline constexpr Endpoint kFiscalEntryDocuments{"GET", u"/api/monitor/fiscal-entry/documents", Dur::TimeoutFiscalEntryLoad, Lane::Screen};
inline constexpr Endpoint kFiscalEntrySummary{"GET", u"/api/monitor/fiscal-entry/summary", Dur::TimeoutFiscalEntryLoad, Lane::Screen};
inline constexpr Endpoint kFiscalEntryRules{"GET", u"/api/monitor/fiscal-entry/operation-rules", Dur::TimeoutFiscalEntryLoad, Lane::Screen};
inline constexpr Endpoint kFiscalEntryOperations{"GET", u"/api/monitor/fiscal-entry/operations", Dur::TimeoutFiscalEntryLoad, Lane::Screen};
// Shares its path with kFiscalEntryRules and differs by method. Rule saves and deletes also use
// the loads' time limit, so changing that limit moves them too.
inline constexpr Endpoint kFiscalEntryRuleSave{"PUT", u"/api/monitor/fiscal-entry/operation-rules", Dur::TimeoutFiscalEntryLoad, Lane::Screen};
// The name in braces must match the path argument; deleteOperationRule passes "id".
inline constexpr Endpoint kFiscalEntryRuleDelete{"DELETE", u"/api/monitor/fiscal-entry/operation-rules/{id}", Dur::TimeoutFiscalEntryLoad, Lane::Screen};
inline constexpr Endpoint kFiscalEntryDocumentRemove{"DELETE", u"/api/monitor/fiscal-entry/documents/{id}", Dur::TimeoutFiscalEntryRemove, Lane::Screen};
// The launch, the two XML posts and the classified sync are in Lane::Long; the other entries are
// in Lane::Screen.
inline constexpr Endpoint kFiscalEntryLaunch{"POST", u"/api/monitor/fiscal-entry/documents/{id}/launch", Dur::TimeoutFiscalEntryLaunch, Lane::Long};
inline constexpr Endpoint kFiscalEntryActivateProducts{"POST", u"/api/monitor/fiscal-entry/documents/{id}/activate-products", Dur::TimeoutFiscalEntryActivate, Lane::Screen};
inline constexpr Endpoint kFiscalEntryRelease{"POST", u"/api/monitor/fiscal-entry/documents/{id}/release", Dur::TimeoutFiscalEntryRelease, Lane::Screen};
// Has no limit of its own: a change to the release's limit changes the retry as well.
inline constexpr Endpoint kFiscalEntryRetry{"POST", u"/api/monitor/fiscal-entry/documents/{id}/retry", Dur::TimeoutFiscalEntryRelease, Lane::Screen};
// The two XML posts name a Deadline; the other entries keep the default of Endpoint.
inline constexpr Endpoint kFiscalEntryXmlManual{"POST", u"/api/monitor/fiscal-entry/xml/manual", Dur::TimeoutFiscalEntryXml, Lane::Long, Deadline::UntilHeaders};
inline constexpr Endpoint kFiscalEntryXmlLaunch{"POST", u"/api/monitor/fiscal-entry/xml/launch", Dur::TimeoutFiscalEntryXml, Lane::Long, Deadline::UntilHeaders};
inline constexpr Endpoint kFiscalEntrySyncClassified{"POST", u"/api/monitor/fiscal-entry/sync-classified", Dur::TimeoutFiscalEntrySync, Lane::Long};
// clang-format on

// Every endpoint above, for the table's own checks.
inline constexpr const Endpoint* kAllFiscalEntry[] = {
    &kFiscalEntryDocuments,      &kFiscalEntrySummary,        &kFiscalEntryRules,
    &kFiscalEntryOperations,     &kFiscalEntryRuleSave,       &kFiscalEntryRuleDelete,
    &kFiscalEntryDocumentRemove, &kFiscalEntryLaunch,         &kFiscalEntryActivateProducts,
    &kFiscalEntryRelease,        &kFiscalEntryRetry,          &kFiscalEntryXmlManual,
    &kFiscalEntryXmlLaunch,      &kFiscalEntrySyncClassified,
};

}  // namespace monitor_api
