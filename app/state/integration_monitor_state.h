#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "app/helpers/result.h"
#include "app/models/branch_config.h"
#include "app/platform/app_context.h"
#include "app/services/initial_secrets.h"
#include "app/state/navigation/body_choice.h"
#include "app/state/settings/branch_field.h"
#include "app/state/settings/setting_flag.h"
#include "app/state/state_groups.h"

class BranchDirectory;
class BrivexActivity;
class CertificatesCardModel;
class ErpSession;
class Lc224CardModel;
class LongCommands;
class Navigation;
class PendingCfopRulesModel;
class SecretProtector;
class SelfUpdate;
class SettingsForm;
class TextModel;
enum class Lc224List;

// The home window's state: the one owner of what the app keeps between screens, from the
// window's first show to its close. It is made of parts, each with its own fields and
// `changed` signal; the owner creates them, runs the operations that span several, and
// announces every part's change once more as `changed(group)`.
//
// How screens use it: a screen's own state lives in an `XxxModel : ScreenModel` the screen
// creates; a screen takes the `AppContext` and const references to the parts it shows, follows
// their signals and re-renders in place. Nothing joins this owner unless it outlives the
// screens.
class IntegrationMonitorState final : public QObject {
  Q_OBJECT
 public:
  IntegrationMonitorState(AppContext& context, SecretProtector& protector, InitialSecrets secrets,
                          QObject* parent = nullptr);
  ~IntegrationMonitorState() override;

  // Set-up before the first frame, in the fixed order; disposal when the window closes. The
  // parts, their text controllers among them, live on until the state itself goes.
  void initialise();
  void dispose();
  bool alive() const { return m_initialised && !m_disposed; }

  AppContext& context() const { return m_context; }
  const Navigation& navigation() const { return *m_navigation; }
  const ErpSession& session() const { return *m_session; }
  const SettingsForm& settingsForm() const { return *m_form; }
  const BranchDirectory& branchDirectory() const { return *m_branches; }
  const BrivexActivity& activity() const { return *m_activity; }
  const LongCommands& commands() const { return *m_commands; }
  const Lc224CardModel& lc224() const { return *m_lc224; }
  const CertificatesCardModel& certificates() const { return *m_certificates; }
  const PendingCfopRulesModel& cfopRules() const { return *m_cfopRules; }
  const SelfUpdate& selfUpdate() const { return *m_selfUpdate; }

  // The body the shell shows now: the gate or the current view's screen.
  BodyChoice bodyChoice() const;

  // The shell's view changes, the closing of the settings and the editing unlock.
  void selectView(MonitorView view);
  void openSettings();
  QCoro::Task<> closeSettings();
  void handleVersionTap();

  // The settings document: load, the switches, the branch form and the save.
  QCoro::Task<bool> loadSettingsFromBackend();
  void setSettingFlag(SettingFlag flag, bool value);
  TextModel& branchController(BranchField field, const QString& branchId);
  QCoro::Task<> saveSettings();

  // The top-bar activity the screens that run Brivex work start and finish.
  void startBrivexActivity(QString title, QString message,
                           std::optional<QString> progressKey = std::nullopt,
                           std::optional<QDateTime> startedAt = std::nullopt);
  void finishBrivexActivity(QString title, QString message);

  // The long Brivex commands of the settings screen.
  QCoro::Task<> send0200Now();
  QCoro::Task<> sendPricingNow();
  QCoro::Task<> checkProductReturnsNow();
  QCoro::Task<> sendFiscalDocumentsFullLoad();
  QCoro::Task<> resendFiscalDocumentsPeriod();

  // Branch operations of the settings screen, and the screens' monitor-data refresh, which
  // fails with "Exception: " and the reason when the ERP access is missing or not ready.
  QCoro::Task<> refreshBranchesFromTrelmo();
  void setBranchMonitoring(QString branchId, bool enabled);
  void setBranchDefaultEntryOrigin(QString branchId, QString origin);
  QCoro::Task<Result<void>> refreshMonitorData();
  QCoro::Task<> loadBranchDiagnostics();

  // The settings cards: LC 224, certificates, pending CFOP rules.
  void setLc224Filter(QString filter);
  QCoro::Task<> importLc224Csv(Lc224List list);
  QCoro::Task<> previewLc224();
  QCoro::Task<> applyLc224();
  QCoro::Task<> loadFiscalDocumentCertificates();
  QCoro::Task<> uploadFiscalDocumentCertificate(BranchConfig branch);
  QCoro::Task<> deleteFiscalDocumentCertificate(BranchConfig branch);
  QCoro::Task<> loadCfopPendingRules();

  // The bottom message bar, with the text trimmed; nothing once the window has closed.
  void showInlineMessage(const QString& text);

 signals:
  void changed(StateGroups groups);

 private:
  class LifeGuard {
   public:
    explicit LifeGuard(const IntegrationMonitorState* state) : m_state(state) {}
    explicit operator bool() const { return m_state && m_state->alive(); }

   private:
    QPointer<const IntegrationMonitorState> m_state;
  };
  LifeGuard lifeGuard() const { return LifeGuard(this); }

  // Announces each of `part`'s `signal` as a change of `groups`.
  template <class Part, class Signal>
  void announce(Part* part, Signal signal, StateGroups groups);
  QCoro::Task<> bootstrapStoredSettings();
  QCoro::Task<> validateTrelmoOnStartup();
  QCoro::Task<Result<void>> persistLocalSettings();

  AppContext& m_context;
  SecretProtector& m_protector;
  InitialSecrets m_initialSecrets;
  bool m_initialised = false;
  bool m_disposed = false;
  Navigation* m_navigation;
  SettingsForm* m_form;
  BranchDirectory* m_branches;
  ErpSession* m_session;
  BrivexActivity* m_activity;
  LongCommands* m_commands;
  Lc224CardModel* m_lc224;
  CertificatesCardModel* m_certificates;
  PendingCfopRulesModel* m_cfopRules;
  SelfUpdate* m_selfUpdate;
};
