#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/helpers/result.h"
#include "app/helpers/text_model.h"
#include "app/state/navigation/body_choice.h"
#include "app/state/settings/branch_field.h"
#include "app/features/settings/model/lc224_list.h"
#include "app/state/navigation/monitor_view.h"
#include "app/state/settings/setting_flag.h"
#include "app/state/state_groups.h"
#include "app/state/session/trelmo_bootstrap_result.h"
#include "app/state/session/gate_texts.h"
#include "app/state/commands/send_summaries.h"
#include "app/models/branch_config.h"
#include "app/models/branch_diagnostic.h"
#include "app/models/brivex_lock_status.h"
#include "app/models/settings_records.h"
#include "app/platform/app_context.h"
#include "app/services/initial_secrets.h"

class SecretProtector;
struct Endpoint;
struct LoadedSettings;

// The home window's state and the single owner of what the app keeps between screens: the
// branches, every setting field and its controller, the ERP validation state, the activity and
// lock, the commands' busy flags and lists, and the timers. Lives from the window's first show
// to its close; screens receive values and callbacks from it, never the state itself.
//
// Every visible change runs inside `update(groups, ...)`, which emits `changed` once with the
// groups it touched.
class IntegrationMonitorState final : public QObject {
  Q_OBJECT
 public:
  using Duration = std::chrono::milliseconds;

  IntegrationMonitorState(AppContext& context, SecretProtector& protector, InitialSecrets secrets,
                          QObject* parent = nullptr);
  ~IntegrationMonitorState() override;

  // Set-up before the first frame, in the fixed order; disposal when the window closes.
  void initialise();
  void dispose();
  bool alive() const { return m_initialised && !m_disposed; }

  // What a waiting flow checks after each wait: the state may be disposed, or even deleted,
  // while a reply is on its way.
  class LifeGuard {
   public:
    explicit LifeGuard(const IntegrationMonitorState* state) : m_state(state) {}
    explicit operator bool() const { return m_state && m_state->alive(); }

   private:
    QPointer<const IntegrationMonitorState> m_state;
  };
  LifeGuard lifeGuard() const { return LifeGuard(this); }

  // View and start-up gate.
  MonitorView currentView() const { return m_currentView; }
  bool settingsDismissed() const { return m_settingsDismissed; }
  bool trelmoValidated() const { return m_trelmoValidated; }
  bool validatingTrelmo() const { return m_validatingTrelmo; }
  const QString& trelmoMessage() const { return m_trelmoMessage; }
  bool hasLocalTrelmoConfig() const;
  bool hasStartupSetupIssues() const;
  QStringList startupSetupMissingItems() const;
  QList<BranchConfig> enabledBranchesWithoutToken() const;
  // The body the shell shows now: the gate or the current view's screen. Changes nothing.
  BodyChoice bodyChoice() const;

  // The shell's view changes, the closing of the settings and the editing unlock.
  void selectView(MonitorView view);
  void openSettings();
  QCoro::Task<> closeSettings();
  void handleVersionTap();

  // Branches and their controllers (created on demand by the branch form).
  const QList<BranchConfig>& branches() const { return m_branches; }
  const QHash<QString, TextModel*>& branchControllers(BranchField field) const {
    return m_branchControllers[std::size_t(field)];
  }
  TextModel& branchController(BranchField field, const QString& branchId);
  const QHash<QString, bool>& branchEnabled() const { return m_branchEnabled; }

  // Setting controllers (valid once initialised).
  TextModel& webhookController() { return *m_webhookController; }
  TextModel& pollingController() { return *m_pollingController; }
  TextModel& send0200Time1Controller() { return *m_send0200Time1Controller; }
  TextModel& send0200Time2Controller() { return *m_send0200Time2Controller; }
  TextModel& pricingIntervalController() { return *m_pricingIntervalController; }
  TextModel& fiscalEntryIntervalController() { return *m_fiscalEntryIntervalController; }
  TextModel& fiscalEntryPageSizeController() { return *m_fiscalEntryPageSizeController; }
  TextModel& icmsCfopRulesController() { return *m_icmsCfopRulesController; }
  TextModel& icmsCstCsosnMappingsController() { return *m_icmsCstCsosnMappingsController; }
  TextModel& lc224InclusionController() { return *m_lc224InclusionController; }
  TextModel& lc224ExceptionController() { return *m_lc224ExceptionController; }
  TextModel& pricingBaseUrlController() { return *m_pricingBaseUrlController; }
  TextModel& pricingPriceCheckIntervalController() {
    return *m_pricingPriceCheckIntervalController;
  }
  TextModel& trelmoUserController() { return *m_trelmoUserController; }
  TextModel& trelmoPasswordController() { return *m_trelmoPasswordController; }

  // Setting switches.
  bool pricingEnabled() const { return m_pricingEnabled; }
  bool skipFiscalDocumentsWithoutAccessKey() const { return m_skipFiscalDocumentsWithoutAccessKey; }
  bool applyReleasedProductPrices() const { return m_applyReleasedProductPrices; }
  bool requireProductPriceApproval() const { return m_requireProductPriceApproval; }
  bool storeInTrelmoManifestTables() const { return m_storeInTrelmoManifestTables; }
  bool applyTaxCorrectionsToItems() const { return m_applyTaxCorrectionsToItems; }
  bool fiscalEntryEnabled() const { return m_fiscalEntryEnabled; }
  bool fiscalEntryAutomaticMode() const { return m_fiscalEntryAutomaticMode; }

  // Activity, countdown and lock.
  const QTimer& returnCheckCountdownTimer() const { return m_returnCheckCountdownTimer; }
  const QTimer& activityClearTimer() const { return m_activityClearTimer; }
  const QTimer& activityElapsedTimer() const { return m_activityElapsedTimer; }
  const QTimer& activityProgressTimer() const { return m_activityProgressTimer; }
  const QTimer& activitySyncTimer() const { return m_activitySyncTimer; }
  const std::optional<QDateTime>& nextReturnCheckAt() const { return m_nextReturnCheckAt; }
  Duration returnCheckRemaining() const { return m_returnCheckRemaining; }
  const std::optional<QDateTime>& activityStartedAt() const { return m_activityStartedAt; }
  Duration activityElapsed() const { return m_activityElapsed; }
  const QString& activityTitle() const { return m_activityTitle; }
  const QString& activityMessage() const { return m_activityMessage; }
  const std::optional<QString>& activityProgressKey() const { return m_activityProgressKey; }
  bool activityRunning() const { return m_activityRunning; }
  bool syncingActivity() const { return m_syncingActivity; }
  const BrivexLockStatus& lockStatus() const { return m_lockStatus; }
  // The countdown period: the polling field as whole minutes, 5 when unreadable, 1 to 1440.
  int pollingMinutes() const;
  // A top-bar activity or one of the three Brivex commands runs.
  bool brivexBusy() const;

  // The one current activity: started and finished by the commands, the screens that run
  // Brivex work and the sync; a finished one stays shown for a while.
  void startBrivexActivity(QString title, QString message,
                           std::optional<QString> progressKey = std::nullopt,
                           std::optional<QDateTime> startedAt = std::nullopt);
  void finishBrivexActivity(QString title, QString message);
  QCoro::Task<std::optional<BrivexLockStatus>> readBrivexLockStatus();
  QCoro::Task<> loadBrivexLockStatus();

  // Busy flags of the on-demand commands.
  bool sending0200() const { return m_sending0200; }
  bool sendingPricing() const { return m_sendingPricing; }
  bool checkingReturns() const { return m_checkingReturns; }
  bool sendingFiscalDocumentsFullLoad() const { return m_sendingFiscalDocumentsFullLoad; }
  bool resendingFiscalDocumentsPeriod() const { return m_resendingFiscalDocumentsPeriod; }
  bool refreshingBranches() const { return m_refreshingBranches; }
  bool previewingLc224() const { return m_previewingLc224; }
  bool applyingLc224() const { return m_applyingLc224; }
  bool loadingCfopPendingRules() const { return m_loadingCfopPendingRules; }
  bool checkingUpdate() const { return m_checkingUpdate; }
  bool installingUpdate() const { return m_installingUpdate; }

  // Loaded lists and command results.
  const QList<FiscalDocumentCertificateStatus>& certificateStatuses() const {
    return m_certificateStatuses;
  }
  const QSet<QString>& certificateBusyBranchIds() const { return m_certificateBusyBranchIds; }
  const QList<Lc224ProductPreview>& lc224Preview() const { return m_lc224Preview; }
  const QString& lc224Filter() const { return m_lc224Filter; }
  const std::optional<QString>& lc224PreviewFingerprint() const {
    return m_lc224PreviewFingerprint;
  }
  const QString& lc224Message() const { return m_lc224Message; }
  const QList<CfopPendingRule>& cfopPendingRules() const { return m_cfopPendingRules; }

  // The setters the settings screen receives; nothing is sent until the settings are saved.
  void setSettingFlag(SettingFlag flag, bool value);
  void setLc224Filter(QString filter);

  // Editing unlock.
  bool editingUnlocked() const { return m_editingUnlocked; }
  int versionTapCount() const { return m_versionTapCount; }

  // Settings document: load, build, save, branch merge and the local login.
  QCoro::Task<bool> loadSettingsFromBackend();
  QCoro::Task<Result<void>> persistLocalSettings();
  QList<BranchConfig> currentBranchSettingsFromControllers() const;
  Result<nlohmann::ordered_json> settingsPayload(const QList<BranchConfig>& branches) const;
  QCoro::Task<Result<TrelmoBootstrapResult>> saveSettingsOnBackend(QList<BranchConfig> branches);
  QCoro::Task<> saveSettings();
  QList<BranchConfig> mergeBranchTokens(
      const QList<BranchConfig>& backendBranches,
      const std::optional<QList<BranchConfig>>& localBranches = {},
      bool preserveLocalBranchData = false) const;
  void replaceBranchesFromBackend(const QList<BranchConfig>& backendBranches);

  // ERP access.
  nlohmann::ordered_json trelmoPayload() const;
  TrelmoBootstrapResult trelmoBootstrapResultFromResponse(const HttpResponse& response) const;
  QCoro::Task<TrelmoBootstrapResult> validateTrelmoConnection();

  // Lists the settings screens show.
  QCoro::Task<> loadCfopPendingRules();
  QCoro::Task<> loadFiscalDocumentCertificates();

  // LC 224 card: a list file imported into a field, the preview, and the apply of exactly the
  // preview seen (its fingerprint goes back to the backend).
  QCoro::Task<> importLc224Csv(Lc224List list);
  QCoro::Task<> previewLc224();
  QCoro::Task<> applyLc224();
  nlohmann::ordered_json lc224Payload() const;
  TextModel& lc224ListController(Lc224List list);

  // A branch's A1 certificate: upload and removal, one at a time per branch.
  QCoro::Task<> uploadFiscalDocumentCertificate(BranchConfig branch);
  QCoro::Task<> deleteFiscalDocumentCertificate(BranchConfig branch);

  // Brings the per-branch controllers and switches in line with the branch list.
  void syncControllers();

  // Product register send and the bottom message bar the certificate commands report in.
  QCoro::Task<> send0200Now();
  void showInlineMessage(const QString& text);

  // Long Brivex commands of the settings screen: documents and prices send, returns check,
  // fiscal documents full load (after a confirmation) and period resend (after two dates).
  QCoro::Task<> sendPricingNow();
  QCoro::Task<> checkProductReturnsNow();
  QCoro::Task<> sendFiscalDocumentsFullLoad();
  QCoro::Task<> resendFiscalDocumentsPeriod();

  // Branch operations of the settings screen, the screens' monitor-data refresh and the branch
  // diagnostics it reloads.
  QCoro::Task<> refreshBranchesFromTrelmo();
  QCoro::Task<Result<TrelmoBootstrapResult>> refreshBranchesOnBackend(QList<BranchConfig> branches);
  void setBranchMonitoring(QString branchId, bool enabled);
  void setBranchDefaultEntryOrigin(QString branchId, QString origin);
  // Fails with "Exception: " and the reason when the ERP access is missing or not ready.
  QCoro::Task<Result<void>> refreshMonitorData();
  QCoro::Task<> loadBranchDiagnostics();
  const QList<BranchDiagnostic>& branchDiagnostics() const { return m_branchDiagnostics; }

 signals:
  void changed(StateGroups groups);

 private:
  template <class Mutate>
  void update(StateGroups groups, Mutate&& mutate) {
    // The derived Brivex-busy flag moves with the activity too; it counts as a command change.
    const bool busyBefore = brivexBusy();
    mutate();
    if (brivexBusy() != busyBefore) groups |= StateGroup::Commands;
    if (!m_disposed) emit changed(groups);
  }

  void syncControllerText(BranchField field, const QString& branchId, const QString& text);
  void showSettingsAutomatically();
  // No ERP login stored: not validated, the message asking for it, the settings opened.
  void reportTrelmoLoginMissing();
  void applyLoadedSettings(const LoadedSettings& loaded);
  // The settings document of `branches` sent to `endpoint`; its reply read as an ERP check.
  QCoro::Task<Result<TrelmoBootstrapResult>> sendSettingsDocument(Endpoint endpoint,
                                                                  QList<BranchConfig> branches);

  QCoro::Task<> bootstrapStoredSettings();
  QCoro::Task<> validateTrelmoOnStartup();
  void scheduleNextBrivexReturnCheck(bool notify = true);
  void setBrivexReturnCountdown(Duration remaining, bool notify);
  void updateBrivexReturnCountdown();
  QCoro::Task<> syncBrivexActivityState();
  void startBrivexActivityProgressPolling();
  QCoro::Task<> pollBrivexActivityProgress();
  void updateBrivexActivityElapsed();
  void clearFinishedBrivexActivity();
  gate_texts::SetupFacts setupFacts() const;
  QCoro::Task<std::optional<QString>> askCertificatePassphrase(QString label);
  void setCertificateBusy(const QString& branchId, bool busy);
  QCoro::Task<> checkForApplicationUpdate();

  // The checks the documents sends and the returns check make before anything is sent: each
  // refusal is a warning toast; otherwise the branches as edited now.
  enum class BrivexCommand { Documents, Returns };
  std::optional<QList<BranchConfig>> brivexCommandSettings(BrivexCommand command);
  // Both fiscal documents sends: the checks, then the long command with the given texts.
  QCoro::Task<> sendFiscalDocumentsManual(
      QString activityMessage, QString activityTitle,
      std::function<Result<nlohmann::ordered_json>(const QList<BranchConfig>&)> body,
      QString noDocumentTitle, const Endpoint* endpoint, bool IntegrationMonitorState::*busy,
      QString successTitle);

  TextModel* makeController(QString initial);

  // One long Brivex command: busy flag and activity, the edited settings saved first, the
  // routine's request on the long lane and exactly one finish. `body` empty: no body, no header.
  struct LongCommand {
    QString activityTitle;
    QString activityMessage;
    QString pausedTitle;
    QString failedTitle;
    const Endpoint* endpoint;
    bool IntegrationMonitorState::*busy;
    std::function<Result<nlohmann::ordered_json>(const QList<BranchConfig>&)> body;
    std::function<Result<send_summaries::Outcome>(const HttpResponse&)> outcome;
  };
  QCoro::Task<> runLongCommand(LongCommand command, QList<BranchConfig> settings);
  QCoro::Task<std::optional<send_summaries::Outcome>> longCommandOutcome(
      LongCommand command, QList<BranchConfig> settings);

  AppContext& m_context;
  SecretProtector& m_protector;
  InitialSecrets m_initialSecrets;
  bool m_initialised = false;
  bool m_disposed = false;

  // View and start-up gate.
  MonitorView m_currentView = MonitorView::Products;
  bool m_settingsDismissed = false;
  bool m_trelmoValidated = false;
  bool m_validatingTrelmo = false;
  QString m_trelmoMessage = QStringLiteral("Configure e valide o Trelmo para liberar o monitor.");

  // Branches.
  QList<BranchConfig> m_branches;
  std::array<QHash<QString, TextModel*>, kBranchFieldCount> m_branchControllers;
  QHash<QString, bool> m_branchEnabled;

  // Setting controllers, created by the initialisation.
  TextModel* m_webhookController = nullptr;
  TextModel* m_pollingController = nullptr;
  TextModel* m_send0200Time1Controller = nullptr;
  TextModel* m_send0200Time2Controller = nullptr;
  TextModel* m_pricingIntervalController = nullptr;
  TextModel* m_fiscalEntryIntervalController = nullptr;
  TextModel* m_fiscalEntryPageSizeController = nullptr;
  TextModel* m_icmsCfopRulesController = nullptr;
  TextModel* m_icmsCstCsosnMappingsController = nullptr;
  TextModel* m_lc224InclusionController = nullptr;
  TextModel* m_lc224ExceptionController = nullptr;
  TextModel* m_pricingBaseUrlController = nullptr;
  TextModel* m_pricingPriceCheckIntervalController = nullptr;
  TextModel* m_trelmoUserController = nullptr;
  TextModel* m_trelmoPasswordController = nullptr;

  // Setting switches.
  bool m_pricingEnabled = false;
  bool m_skipFiscalDocumentsWithoutAccessKey = false;
  bool m_applyReleasedProductPrices = false;
  bool m_requireProductPriceApproval = false;
  bool m_storeInTrelmoManifestTables = false;
  bool m_applyTaxCorrectionsToItems = false;
  bool m_fiscalEntryEnabled = false;
  bool m_fiscalEntryAutomaticMode = false;

  // Activity, countdown and lock; an inactive timer is "none".
  QTimer m_returnCheckCountdownTimer;
  QTimer m_activityClearTimer;
  QTimer m_activityElapsedTimer;
  QTimer m_activityProgressTimer;
  QTimer m_activitySyncTimer;
  std::optional<QDateTime> m_nextReturnCheckAt;
  Duration m_returnCheckRemaining{0};
  std::optional<QDateTime> m_activityStartedAt;
  Duration m_activityElapsed{0};
  QString m_activityTitle;
  QString m_activityMessage;
  std::optional<QString> m_activityProgressKey;
  bool m_activityRunning = false;
  bool m_syncingActivity = false;
  BrivexLockStatus m_lockStatus{
      false, {}, {}, {}, {}, {}, QStringLiteral("Status do lock ainda nao carregado.")};

  // Busy flags.
  bool m_sending0200 = false;
  bool m_sendingPricing = false;
  bool m_checkingReturns = false;
  bool m_sendingFiscalDocumentsFullLoad = false;
  bool m_resendingFiscalDocumentsPeriod = false;
  bool m_refreshingBranches = false;
  bool m_previewingLc224 = false;
  bool m_applyingLc224 = false;
  bool m_loadingCfopPendingRules = false;
  bool m_checkingUpdate = false;
  bool m_installingUpdate = false;

  // Loaded data and command results.
  QList<FiscalDocumentCertificateStatus> m_certificateStatuses;
  QSet<QString> m_certificateBusyBranchIds;
  QList<Lc224ProductPreview> m_lc224Preview;
  QString m_lc224Filter = QStringLiteral("all");
  std::optional<QString> m_lc224PreviewFingerprint;
  QString m_lc224Message;
  QList<CfopPendingRule> m_cfopPendingRules;
  QList<BranchDiagnostic> m_branchDiagnostics;

  // Editing unlock.
  bool m_editingUnlocked = false;
  int m_versionTapCount = 0;
};
