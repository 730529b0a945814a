#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "app/api/monitor_api_config.h"
#include "app/features/common/screen_model.h"
#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/features/fiscal_entry/model/fiscal_entry_status.h"
#include "app/helpers/text_model.h"
#include "app/helpers/tone.h"
#include "app/platform/file_picker.h"
#include "app/state/screen_callbacks.h"

struct ActionReply;
struct AppContext;
class BranchDirectory;

// One part of the summary donut: its label, count and tone.
struct FiscalEntryDonutCount {
  QString label;
  qint64 count = 0;
  Tone tone;
  bool operator==(const FiscalEntryDonutCount&) const = default;
};

// Opens one of the invoice dialogs and ends with the text it closed with, or none.
using FiscalEntryDialogOpener =
    std::function<QCoro::Task<std::optional<QString>>(FiscalEntryDocument document)>;

// What a tile's retry and release buttons post for an invoice.
inline constexpr QStringView kRetryDocumentAction = u"retry";
inline constexpr QStringView kReleaseDocumentAction = u"release";

// The invoice tiles' dialogs, which the view opens (one not given closes at once without a
// text).
struct FiscalEntryDialogs {
  FiscalEntryDialogOpener adjustFraction;
  FiscalEntryDialogOpener linkProduct;
};

// The fiscal entry screen for one visit: the queue of invoices, the operation rules, the ERP
// operations and the summary, the status filter, the rule form and the busy flags. Actions may
// overlap; the flags only reach the view, which disables its controls.
class FiscalEntryModel final : public ScreenModel {
  Q_OBJECT
 public:
  FiscalEntryModel(AppContext& context, const BranchDirectory& branches,
                   RefreshMonitorData refreshMonitorData, FinishBrivexActivity finishBrivexActivity,
                   FiscalEntryDialogs dialogs = {}, QObject* parent = nullptr);

  // Fixes the rule form's branch from the first branch listed now, then starts the first load.
  void start();

  const BranchDirectory& branches() const { return m_branches; }
  const QList<FiscalEntryDocument>& documents() const { return m_documents; }
  const QList<FiscalEntryOperationRule>& rules() const { return m_rules; }
  const QList<FiscalEntryOperationOption>& operations() const { return m_operations; }
  const FiscalEntrySummary& summary() const { return m_summary; }
  // Moved each time the queue shown changes (documents replaced, another filter), so a view
  // rebuilds its list only then.
  quint64 queueVersion() const { return m_queueVersion; }
  const QString& statusFilter() const { return m_statusFilter; }
  const QString& ruleBranchId() const { return m_ruleBranchId; }
  // The branch the rules card shows and a save sends: the rule branch when listed, else the
  // first branch, else none.
  QString shownRuleBranchId() const;
  const QString& selectedOperationKey() const { return m_selectedOperationKey; }
  const QString& taxRuleMode() const { return m_taxRuleMode; }
  // A data load or a per-document launch runs (either keeps it until it ends).
  bool loading() const { return m_loadingCount > 0; }
  bool syncing() const { return m_syncing; }
  bool uploadingXml() const { return m_uploadingXml; }
  bool launchingXml() const { return m_launchingXml; }
  bool savingRule() const { return m_savingRule; }
  bool rulesLoading() const { return m_rulesLoading; }
  bool rulesExpanded() const { return m_rulesExpanded; }
  std::optional<qint64> activatingDocumentId() const { return m_activatingDocumentId; }

  TextModel& mainCfop() { return m_mainCfop; }
  TextModel& entryCfop() { return m_entryCfop; }
  TextModel& operationId() { return m_operationId; }
  TextModel& operationCode() { return m_operationCode; }
  TextModel& operationDescription() { return m_operationDescription; }
  TextModel& supplierDocuments() { return m_supplierDocuments; }

  // The queue's invoices under the filter, in load order; how many the queue holds unfiltered;
  // the loaded invoices per effective status, in the queue or not.
  QList<FiscalEntryDocument> queueDocuments() const;
  int queueDocumentCount() const;
  QHash<QString, int> statusCounts() const;
  QList<FiscalEntryDonutCount> donutCounts() const;

  void setStatusFilter(QString filter);
  void selectRuleBranch(QString branchId);
  void selectOperation(std::optional<FiscalEntryOperationOption> option);
  void setTaxRuleMode(std::optional<QString> mode);
  void setRulesExpanded(bool expanded);

  // The four loads at once, each applied on arrival; the first failure in time is shown once, or
  // with `showError` false handed back.
  QCoro::Task<Result<void>> loadData(bool showError = true);
  QCoro::Task<Result<void>> loadDocuments();
  QCoro::Task<Result<void>> loadSummary();
  QCoro::Task<Result<void>> loadRules();
  QCoro::Task<Result<void>> loadOperations();

  void prepareOperationLinkFromDocument(const FiscalEntryDocument& document);
  QCoro::Task<> saveRule();
  QCoro::Task<> deleteOperationRule(FiscalEntryOperationRule rule);

  QCoro::Task<> removeDocumentFromQueue(FiscalEntryDocument document);
  QCoro::Task<> launchDocumentInTrelmo(FiscalEntryDocument document);
  QCoro::Task<> activateInactiveProducts(FiscalEntryDocument document);
  // `kReleaseDocumentAction` or `kRetryDocumentAction`.
  QCoro::Task<> postDocumentAction(qint64 documentId, QString action);
  QCoro::Task<> adjustSupplierFraction(FiscalEntryDocument document);
  QCoro::Task<> linkSupplierProduct(FiscalEntryDocument document);
  QCoro::Task<> uploadManualXml();
  QCoro::Task<> launchManualXml();
  QCoro::Task<> syncClassified();
  // Puts a tile line's value, trimmed, on the clipboard and says so; an empty one only warns.
  QCoro::Task<> copyValue(QString value, QString label);
  // Reloads without error toasts, then refreshes the app; a failure warns once (`showWarning`).
  QCoro::Task<> refreshAfterFiscalEntryAction(bool showWarning = true);

  // The most bytes an XML the operator picks may hold.
  static constexpr qint64 kMaxXmlBytes = qint64(20) << 20;

 private:
  QCoro::Task<> openInvoiceDialog(FiscalEntryDialogOpener opener, FiscalEntryDocument document);
  // Picks an XML under the bound; none when cancelled, over the bound or empty (the last two
  // warn).
  QCoro::Task<std::optional<PickedFile>> pickXml();
  QCoro::Task<Result<HttpResponse>> sendXml(const Endpoint& endpoint, PickedFile file);
  // The manual XML's two flows, which differ only in the endpoint, the busy flag, the default
  // message and what follows an accepted reply.
  enum class ManualXml { Upload, Launch };
  QCoro::Task<> sendManualXml(ManualXml kind);
  // The toast (and for a launch the activity and the reload), then the app's refresh.
  QCoro::Task<Result<void>> afterManualXml(ManualXml kind, ActionReply reply);
  bool anyBranchQualifies() const;
  // Refreshes the app once more after a failure already shown; its own failure is not.
  QCoro::Task<> refreshQuietly();
  void endLoading();
  void clearRuleForm();

  AppContext& m_context;
  const BranchDirectory& m_branches;
  RefreshMonitorData m_refreshMonitorData;
  FinishBrivexActivity m_finishBrivexActivity;
  FiscalEntryDialogs m_dialogs;

  TextModel m_mainCfop;
  TextModel m_entryCfop;
  TextModel m_operationId;
  TextModel m_operationCode;
  TextModel m_operationDescription;
  TextModel m_supplierDocuments;
  QList<FiscalEntryDocument> m_documents;
  quint64 m_queueVersion = 0;
  QList<FiscalEntryOperationRule> m_rules;
  QList<FiscalEntryOperationOption> m_operations;
  FiscalEntrySummary m_summary;
  QString m_statusFilter = kAllQueueStatuses.toString();
  QString m_ruleBranchId;
  QString m_selectedOperationKey;
  QString m_taxRuleMode = kXmlTaxRuleMode.toString();
  int m_loadingCount = 0;
  bool m_syncing = false;
  bool m_uploadingXml = false;
  bool m_launchingXml = false;
  bool m_savingRule = false;
  bool m_rulesLoading = false;
  bool m_rulesExpanded = false;
  std::optional<qint64> m_activatingDocumentId;
};
