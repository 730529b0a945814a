/*
 * Holds the fixed table of calls to the monitor: each constant joins a method, a path, a time-out
 * key and a lane, and a few add a deadline rule or a way to encode path segments. Paths start with
 * a slash and leave out the base URL, and words in braces are placeholders to fill before sending.
 * Time-outs are keys, not lengths; HttpClient looks the length up when it sends. Each constant is
 * one object across the program, so the pointers in kAll agree in every source that includes it. A
 * new endpoint must be added to kAll by hand.
 */
#pragma once

#include <QString>
#include <QStringView>

#include "app/api/endpoint.h"

// The monitor backend's base URL as built in, resolved on first use and kept.
const QString& monitorApiBaseUrl();

namespace monitor_api {

// clang-format off
inline constexpr Endpoint kSettingsCurrent{"GET", u"/api/monitor/settings/current", Dur::TimeoutSettingsCurrent, Lane::Screen};
// Same method and path as kSettingsCurrent; only the time-out key differs, so a change of path has
// to be made in both.
inline constexpr Endpoint kSettingsCurrentPricing{"GET", u"/api/monitor/settings/current", Dur::TimeoutSettingsCurrentPricing, Lane::Screen};
// Saving drops the "/current" that the reads end with.
inline constexpr Endpoint kSettingsSave{"PUT", u"/api/monitor/settings", Dur::TimeoutSettingsSave, Lane::Screen};
inline constexpr Endpoint kBootstrapValidate{"POST", u"/api/monitor/bootstrap/validate", Dur::TimeoutBootstrapValidate, Lane::Screen};
inline constexpr Endpoint kBranchesRefresh{"POST", u"/api/monitor/branches/refresh", Dur::TimeoutBranchesRefresh, Lane::Screen};
// Screen requests share one network manager. By default Qt opens six HTTP/1.1 connections to a
// host, so a seventh request at the same time waits, and its deadline already runs while it does.
inline constexpr Endpoint kPendingCfopRules{"GET", u"/api/monitor/fiscal-rules/pending-cfop", Dur::TimeoutPendingCfop, Lane::Screen};
// The Poll lane has a manager of its own, so this request still finds a connection while screen
// loads fill theirs.
inline constexpr Endpoint kBrivexActivity{"GET", u"/api/monitor/activity/brivex", Dur::TimeoutActivity, Lane::Poll};
// Deadline::Total is spelled out because the arguments are positional and the encoding comes after
// it. A progressKey of "brivex" would give the very path of kBrivexActivity.
inline constexpr Endpoint kActivityProgress{"GET", u"/api/monitor/activity/{progressKey}", Dur::TimeoutActivity, Lane::Poll, Deadline::Total, SegmentEncoding::AsGiven};
// Polled, unlike the branch diagnostics next to it, so it must not move to the Screen lane with
// them.
inline constexpr Endpoint kBrivexLock{"GET", u"/api/monitor/diagnostics/brivex-lock", Dur::TimeoutBrivexLock, Lane::Poll};
inline constexpr Endpoint kBranchDiagnostics{"GET", u"/api/monitor/diagnostics/branches", Dur::TimeoutBranchDiagnostics, Lane::Screen};
// For a Long request HttpClient::send makes a fresh manager and releases it after the answer, so a
// routine that runs for minutes takes no connection from the screens.
inline constexpr Endpoint kSend0200Now{"POST", u"/api/monitor/sped/0200/send-now", Dur::TimeoutLongRoutine, Lane::Long};
inline constexpr Endpoint kSendPricingNow{"POST", u"/api/monitor/pricing/products/send-now", Dur::TimeoutLongRoutine, Lane::Long};
inline constexpr Endpoint kReturnsCheckNow{"POST", u"/api/monitor/brivex/returns/check-now", Dur::TimeoutLongRoutine, Lane::Long};
inline constexpr Endpoint kFiscalDocumentsFullLoad{"POST", u"/api/monitor/fiscal-documents/send-full-load", Dur::TimeoutLongRoutine, Lane::Long};
inline constexpr Endpoint kFiscalDocumentsResendPeriod{"POST", u"/api/monitor/fiscal-documents/resend-period", Dur::TimeoutLongRoutine, Lane::Long};
// The preview and the apply step have separate time-out keys, so one can be lengthened without the
// other.
inline constexpr Endpoint kLc224Preview{"POST", u"/api/monitor/lc224/preview", Dur::TimeoutLc224Preview, Lane::Long};
inline constexpr Endpoint kLc224Apply{"POST", u"/api/monitor/lc224/apply", Dur::TimeoutLc224Apply, Lane::Long};
inline constexpr Endpoint kCertificates{"GET", u"/api/monitor/fiscal-documents/certificates", Dur::TimeoutCertificates, Lane::Screen};
// Under UntilHeaders the timer stops once the answer's head arrives, so the time-out covers the
// upload but not the reading of the body. The head of a followed redirect, such as a 307 with a
// Location, leaves it running.
inline constexpr Endpoint kCertificateUpload{"POST", u"/api/monitor/fiscal-documents/certificates/{branchId}", Dur::TimeoutCertificateUpload, Lane::Screen, Deadline::UntilHeaders, SegmentEncoding::UriComponent};
// Same path as the upload, told apart by the method alone; both must encode branchId the same way
// to reach the same certificate.
inline constexpr Endpoint kCertificateDelete{"DELETE", u"/api/monitor/fiscal-documents/certificates/{branchId}", Dur::TimeoutCertificateDelete, Lane::Screen, Deadline::Total, SegmentEncoding::UriComponent};
inline constexpr Endpoint kCommunications{"GET", u"/api/monitor/communications", Dur::TimeoutCommunications, Lane::Screen};
// Differs from kCommunications by the method only. If the peer answers this DELETE with a 302 and
// a Location, the client follows with a GET, which reads instead of deleting.
inline constexpr Endpoint kCommunicationsClear{"DELETE", u"/api/monitor/communications", Dur::TimeoutCommunications, Lane::Screen};
inline constexpr Endpoint kAuditLogs{"GET", u"/api/monitor/products/audit-logs", Dur::TimeoutAuditLogs, Lane::Screen};
inline constexpr Endpoint kProducts{"GET", u"/api/monitor/products", Dur::TimeoutProducts, Lane::Screen};
inline constexpr Endpoint kProductFilters{"GET", u"/api/monitor/products/filters", Dur::TimeoutProductFilters, Lane::Screen};
// Repeats the path of kProductFilters under another time-out key; keep the two paths equal.
inline constexpr Endpoint kProductFiltersPricing{"GET", u"/api/monitor/products/filters", Dur::TimeoutProductFiltersPricing, Lane::Screen};
inline constexpr Endpoint kProductPreferences{"GET", u"/api/monitor/products/preferences", Dur::TimeoutProductPreferences, Lane::Screen};
// Read and save share both the path and the time-out key, so a new length applies to both.
inline constexpr Endpoint kProductPreferencesSave{"PUT", u"/api/monitor/products/preferences", Dur::TimeoutProductPreferences, Lane::Screen};
inline constexpr Endpoint kTaxDashboard{"GET", u"/api/monitor/products/tax-dashboard", Dur::TimeoutTaxDashboard, Lane::Screen};
inline constexpr Endpoint kReturnTopics{"GET", u"/api/monitor/products/return-topics", Dur::TimeoutReturnTopics, Lane::Screen};
inline constexpr Endpoint kLc224Report{"GET", u"/api/monitor/products/lc224-report", Dur::TimeoutLc224Report, Lane::Screen};
inline constexpr Endpoint kPriceReturns{"GET", u"/api/monitor/pricing/price-returns", Dur::TimeoutPriceReturns, Lane::Screen};
// The id travels in the path here; kApprovePriceReturns has no placeholder, so what it approves
// has to be named outside the path.
inline constexpr Endpoint kApprovePriceReturn{"POST", u"/api/monitor/pricing/price-returns/{id}/approve", Dur::TimeoutApprovePrice, Lane::Screen};
inline constexpr Endpoint kApprovePriceReturns{"POST", u"/api/monitor/pricing/price-returns/approve", Dur::TimeoutApprovePrices, Lane::Screen};
// Waits in the shared Screen lane, whereas kReturnsCheckNow gets a manager of its own.
inline constexpr Endpoint kPriceReturnsCheckNow{"POST", u"/api/monitor/pricing/price-returns/check-now", Dur::TimeoutPriceCheck, Lane::Screen};
inline constexpr Endpoint kFiscalDocumentsOverview{"GET", u"/api/monitor/fiscal-documents/overview", Dur::TimeoutFiscalDocumentsOverview, Lane::Screen};
// Long, while the manifest and details calls of the same branch stay in the Screen lane.
inline constexpr Endpoint kFiscalDocumentsConsult{"POST", u"/api/monitor/fiscal-documents/branches/{branchId}/consult", Dur::TimeoutFiscalDocumentConsult, Lane::Long};
// Two placeholders, and both must be filled: the access key is addressed under its branch.
inline constexpr Endpoint kFiscalDocumentManifest{"POST", u"/api/monitor/fiscal-documents/branches/{branchId}/documents/{accessKey}/manifest", Dur::TimeoutFiscalDocumentManifest, Lane::Screen};
inline constexpr Endpoint kFiscalDocumentDetails{"GET", u"/api/monitor/fiscal-documents/branches/{branchId}/documents/{accessKey}/details", Dur::TimeoutFiscalDocumentDetails, Lane::Screen};
// Names no branch in its path, unlike the calls above that act on one document.
inline constexpr Endpoint kFiscalDocumentsFiscalEntry{"POST", u"/api/monitor/fiscal-documents/documents/actions/fiscal-entry", Dur::TimeoutFiscalEntryAction, Lane::Long};
// Six endpoints, from here to kFiscalEntryRuleDelete, share TimeoutFiscalEntryLoad, so raising it
// for a slow load also lengthens the wait when a rule is saved or deleted.
inline constexpr Endpoint kFiscalEntryDocuments{"GET", u"/api/monitor/fiscal-entry/documents", Dur::TimeoutFiscalEntryLoad, Lane::Screen};
inline constexpr Endpoint kFiscalEntrySummary{"GET", u"/api/monitor/fiscal-entry/summary", Dur::TimeoutFiscalEntryLoad, Lane::Screen};
inline constexpr Endpoint kFiscalEntryRules{"GET", u"/api/monitor/fiscal-entry/operation-rules", Dur::TimeoutFiscalEntryLoad, Lane::Screen};
inline constexpr Endpoint kFiscalEntryOperations{"GET", u"/api/monitor/fiscal-entry/operations", Dur::TimeoutFiscalEntryLoad, Lane::Screen};
inline constexpr Endpoint kFiscalEntryRuleSave{"PUT", u"/api/monitor/fiscal-entry/operation-rules", Dur::TimeoutFiscalEntryLoad, Lane::Screen};
// Deleting names the rule in the path, while saving uses the bare collection path.
inline constexpr Endpoint kFiscalEntryRuleDelete{"DELETE", u"/api/monitor/fiscal-entry/operation-rules/{id}", Dur::TimeoutFiscalEntryLoad, Lane::Screen};
inline constexpr Endpoint kFiscalEntryDocumentRemove{"DELETE", u"/api/monitor/fiscal-entry/documents/{id}", Dur::TimeoutFiscalEntryRemove, Lane::Screen};
// The only one of the four document actions from here to kFiscalEntryRetry that is Long; the
// others share the screens' connections.
inline constexpr Endpoint kFiscalEntryLaunch{"POST", u"/api/monitor/fiscal-entry/documents/{id}/launch", Dur::TimeoutFiscalEntryLaunch, Lane::Long};
inline constexpr Endpoint kFiscalEntryActivateProducts{"POST", u"/api/monitor/fiscal-entry/documents/{id}/activate-products", Dur::TimeoutFiscalEntryActivate, Lane::Screen};
inline constexpr Endpoint kFiscalEntryRelease{"POST", u"/api/monitor/fiscal-entry/documents/{id}/release", Dur::TimeoutFiscalEntryRelease, Lane::Screen};
// Borrows the time-out key of kFiscalEntryRelease, so the two change together.
inline constexpr Endpoint kFiscalEntryRetry{"POST", u"/api/monitor/fiscal-entry/documents/{id}/retry", Dur::TimeoutFiscalEntryRelease, Lane::Screen};
// This call and the next combine a manager of their own with UntilHeaders: the time-out ends with
// the answer's head, and a slow body is then bounded by size only.
inline constexpr Endpoint kFiscalEntryXmlManual{"POST", u"/api/monitor/fiscal-entry/xml/manual", Dur::TimeoutFiscalEntryXml, Lane::Long, Deadline::UntilHeaders};
inline constexpr Endpoint kFiscalEntryXmlLaunch{"POST", u"/api/monitor/fiscal-entry/xml/launch", Dur::TimeoutFiscalEntryXml, Lane::Long, Deadline::UntilHeaders};
inline constexpr Endpoint kFiscalEntrySyncClassified{"POST", u"/api/monitor/fiscal-entry/sync-classified", Dur::TimeoutFiscalEntrySync, Lane::Long};
// Read and save share this path but not the time-out key.
inline constexpr Endpoint kFiscalEntrySupplierFractions{"GET", u"/api/monitor/fiscal-entry/documents/{id}/supplier-fractions", Dur::TimeoutFiscalEntryDialogLoad, Lane::Screen};
inline constexpr Endpoint kFiscalEntrySupplierFractionSave{"POST", u"/api/monitor/fiscal-entry/documents/{id}/supplier-fractions", Dur::TimeoutFiscalEntryDialogPost, Lane::Screen};
// The links are read from "pending-product-links" but saved to "product-links", so the two paths
// are not meant to match as those of the supplier fractions do.
inline constexpr Endpoint kFiscalEntryPendingProductLinks{"GET", u"/api/monitor/fiscal-entry/documents/{id}/pending-product-links", Dur::TimeoutFiscalEntryDialogLoad, Lane::Screen};
// A separate path from kProducts, and it carries no document id.
inline constexpr Endpoint kFiscalEntryProducts{"GET", u"/api/monitor/fiscal-entry/products", Dur::TimeoutFiscalEntryDialogLoad, Lane::Screen};
inline constexpr Endpoint kFiscalEntryProductLinkSave{"POST", u"/api/monitor/fiscal-entry/documents/{id}/product-links", Dur::TimeoutFiscalEntryDialogPost, Lane::Screen};
inline constexpr Endpoint kTaxDeduplication{"POST", u"/api/monitor/products/tax-deduplication", Dur::TimeoutDeduplication, Lane::Long};
// clang-format on

// Every endpoint above, for the table's own checks.
inline constexpr const Endpoint* kAll[] = {
    &kSettingsCurrent,
    &kSettingsCurrentPricing,
    &kSettingsSave,
    &kBootstrapValidate,
    &kBranchesRefresh,
    &kPendingCfopRules,
    &kBrivexActivity,
    &kActivityProgress,
    &kBrivexLock,
    &kBranchDiagnostics,
    &kSend0200Now,
    &kSendPricingNow,
    &kReturnsCheckNow,
    &kFiscalDocumentsFullLoad,
    &kFiscalDocumentsResendPeriod,
    &kLc224Preview,
    &kLc224Apply,
    &kCertificates,
    &kCertificateUpload,
    &kCertificateDelete,
    &kCommunications,
    &kCommunicationsClear,
    &kAuditLogs,
    &kProducts,
    &kProductFilters,
    &kProductFiltersPricing,
    &kProductPreferences,
    &kProductPreferencesSave,
    &kTaxDashboard,
    &kReturnTopics,
    &kLc224Report,
    &kPriceReturns,
    &kApprovePriceReturn,
    &kApprovePriceReturns,
    &kPriceReturnsCheckNow,
    &kFiscalDocumentsOverview,
    &kFiscalDocumentsConsult,
    &kFiscalDocumentManifest,
    &kFiscalDocumentDetails,
    &kFiscalDocumentsFiscalEntry,
    &kFiscalEntryDocuments,
    &kFiscalEntrySummary,
    &kFiscalEntryRules,
    &kFiscalEntryOperations,
    &kFiscalEntryRuleSave,
    &kFiscalEntryRuleDelete,
    &kFiscalEntryDocumentRemove,
    &kFiscalEntryLaunch,
    &kFiscalEntryActivateProducts,
    &kFiscalEntryRelease,
    &kFiscalEntryRetry,
    &kFiscalEntryXmlManual,
    &kFiscalEntryXmlLaunch,
    &kFiscalEntrySyncClassified,
    &kFiscalEntrySupplierFractions,
    &kFiscalEntrySupplierFractionSave,
    &kFiscalEntryPendingProductLinks,
    &kFiscalEntryProducts,
    &kFiscalEntryProductLinkSave,
    &kTaxDeduplication,
};

// Where a document's XML or DANFE is downloaded; opened in the browser, never fetched by the app.
inline constexpr QStringView kFiscalDocumentDownloadPath =
    u"/api/monitor/fiscal-documents/branches/{branchId}/documents/{accessKey}/{kind}";

}  // namespace monitor_api
