/*
 * Creates the parts of the home window's state, starts them in a fixed order and shuts them down
 * together. Changes of the navigation, session, branches and form parts pass through `announce`,
 * which emits them again as `changed` with their group. `initialise` fills the text models before
 * it starts the stored-settings load, the sync and the delayed update check. Two flags guard the
 * lifetime: set-up and disposal each run once, and nothing is announced after disposal.
 */
#include "app/state/integration_monitor_state.h"

#include <QTimer>

#include "app/platform/ui_port.h"
#include "app/services/preference_keys.h"
#include "app/services/preferences.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/commands/long_commands.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/certificates_card_model.h"
#include "app/state/settings/lc224_card_model.h"
#include "app/state/settings/lc224_list.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_form.h"
#include "app/state/update/self_update.h"

// The disposed check is needed because the parts outlive `dispose` and may still signal.
template <class Part, class Signal>
void IntegrationMonitorState::announce(Part* part, Signal signal, StateGroups groups) {
  connect(part, signal, this, [this, groups] {
    if (!m_disposed) emit changed(groups);
  });
}

// Members are initialised in the order the header declares them, and later parts take references
// to earlier ones, so the navigation, form, branches, session and activity must keep their places
// there.
IntegrationMonitorState::IntegrationMonitorState(AppContext& context, SecretProtector& protector,
                                                 InitialSecrets secrets, QObject* parent)
    : QObject(parent),
      m_context(context),
      m_protector(protector),
      m_initialSecrets(std::move(secrets)),
      m_navigation(new Navigation(context, this)),
      m_form(new SettingsForm(this)),
      m_branches(new BranchDirectory(context, *m_form, this)),
      m_session(new ErpSession(context, *m_form, *m_branches, this)),
      m_activity(new BrivexActivity(context, *m_form, *m_navigation, this)),
      m_commands(new LongCommands(context, *m_session, *m_form, *m_branches, *m_activity, this)),
      m_lc224(new Lc224CardModel(context, this)),
      m_certificates(new CertificatesCardModel(context, this)),
      m_cfopRules(new PendingCfopRulesModel(context, this)),
      m_selfUpdate(new SelfUpdate(context, this)) {
  // What the body host reads; every other part is followed by its own listeners.
  announce(m_navigation, &StatePart::changed, StateGroup::View);
  announce(m_session, &StatePart::changed, StateGroup::Gate);
  announce(m_branches, &StatePart::changed, StateGroup::Branches);
  announce(m_form, &StatePart::changed, StateGroup::SettingsForm);
}

// Covers a state destroyed without an earlier `dispose`; the parts, as children of this object,
// still exist while this body runs.
IntegrationMonitorState::~IntegrationMonitorState() {
  dispose();
}

void IntegrationMonitorState::initialise() {
  if (m_initialised) return;
  m_initialised = true;
  m_navigation->readDismissal();
  m_form->createTexts(m_context.preferences.string(prefkey::kTrelmoUser).value_or(QString()),
                      m_initialSecrets.trelmoPassword);
  // The password lives on only in its text model.
  m_initialSecrets = {};
  // Needs the texts that `createTexts` has just made.
  m_form->syncBranchTexts(m_branches->branches());
  m_activity->scheduleNextReturnCheck(false);
  // Not awaited: the sync below may start before the stored settings have finished loading.
  bootstrapStoredSettings();
  m_activity->startSync();
  QTimer::singleShot(m_context.durations[Dur::UpdateCheckDelay], m_selfUpdate,
                     &SelfUpdate::checkForApplicationUpdate);
}

// The flag is set first, so changes signalled while timers stop and parts retire are not
// announced, and a second call returns at once.
void IntegrationMonitorState::dispose() {
  if (m_disposed) return;
  m_disposed = true;
  m_activity->stopTimers();
  for (StatePart* part : std::initializer_list<StatePart*>{
           m_navigation, m_form, m_branches, m_session, m_activity, m_commands, m_lc224,
           m_certificates, m_cfopRules, m_selfUpdate})
    part->retire();
}

BodyChoice IntegrationMonitorState::bodyChoice() const {
  return chooseBody(m_navigation->settingsDismissed(), m_session->hasStartupSetupIssues(),
                    m_navigation->currentView());
}

// Also silent before `initialise`, since `alive` requires both set-up and no disposal.
void IntegrationMonitorState::showInlineMessage(const QString& text) {
  if (alive()) showTrimmedInlineMessage(m_context.ui, text);
}
