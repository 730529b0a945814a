#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include "app/helpers/life_guard.h"
#include "app/helpers/result.h"
#include "app/platform/app_context.h"
#include "app/records/branch_config.h"
#include "app/services/initial_secrets.h"
#include "app/state/navigation/body_choice.h"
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
enum class Lc224List;

// The home window's state: the one owner of what the app keeps between screens, from the
// window's first show to its close. It is made of parts, each with its own fields and
// `changed` signal; the owner creates them, runs the operations that span several, and
// announces the changes of the parts that choose the body once more as `changed(groups)`.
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
  // parts, their text models among them, live on until the state itself goes.
  void initialise();
  void dispose();
  bool alive() const { return m_initialised && !m_disposed; }

  AppContext& context() const { return m_context; }
  // The parts, for the screens to read and the shell to act on.
  Navigation& navigation() { return *m_navigation; }
  const Navigation& navigation() const { return *m_navigation; }
  ErpSession& session() { return *m_session; }
  const ErpSession& session() const { return *m_session; }
  SettingsForm& settingsForm() { return *m_form; }
  const SettingsForm& settingsForm() const { return *m_form; }
  BranchDirectory& branchDirectory() { return *m_branches; }
  const BranchDirectory& branchDirectory() const { return *m_branches; }
  BrivexActivity& activity() { return *m_activity; }
  const BrivexActivity& activity() const { return *m_activity; }
  LongCommands& commands() { return *m_commands; }
  const LongCommands& commands() const { return *m_commands; }
  Lc224CardModel& lc224() { return *m_lc224; }
  const Lc224CardModel& lc224() const { return *m_lc224; }
  CertificatesCardModel& certificates() { return *m_certificates; }
  const CertificatesCardModel& certificates() const { return *m_certificates; }
  PendingCfopRulesModel& cfopRules() { return *m_cfopRules; }
  const PendingCfopRulesModel& cfopRules() const { return *m_cfopRules; }
  SelfUpdate& selfUpdate() { return *m_selfUpdate; }
  const SelfUpdate& selfUpdate() const { return *m_selfUpdate; }

  // The body the shell shows now: the gate or the current view's screen.
  BodyChoice bodyChoice() const;

  // The settings document: loaded from the backend with the stored settings, saved with them.
  QCoro::Task<bool> loadSettingsFromBackend();
  QCoro::Task<> saveSettings();

  // Branch operations of the settings screen, and the screens' monitor-data refresh, which
  // fails with "Exception: " and the reason when the ERP access is missing or not ready.
  QCoro::Task<> refreshBranchesFromTrelmo();
  QCoro::Task<Result<void>> refreshMonitorData();

  // The LC 224 card's operations on the lists typed in the settings form, after the ERP check.
  QCoro::Task<> importLc224Csv(Lc224List list);
  QCoro::Task<> previewLc224();
  QCoro::Task<> applyLc224();

  // The bottom message bar, with the text trimmed; nothing once the window has closed.
  void showInlineMessage(const QString& text);

 signals:
  // The groups that decide and fill the body: the view, the gate, the branches and the form.
  void changed(StateGroups groups);

 private:
  LifeGuard<IntegrationMonitorState> lifeGuard() const {
    return LifeGuard<IntegrationMonitorState>(this);
  }

  // Announces each of `part`'s `signal` as a change of `groups`.
  template <class Part, class Signal>
  void announce(Part* part, Signal signal, StateGroups groups);
  QCoro::Task<> bootstrapStoredSettings();
  QCoro::Task<> validateTrelmoOnStartup();
  QCoro::Task<Result<void>> persistLocalSettings();
  // Tells the operator, after the backend's answer, that the login could not be kept here.
  void warnLoginNotKept();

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
