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

template <class Part, class Signal>
void IntegrationMonitorState::announce(Part* part, Signal signal, StateGroups groups) {
  connect(part, signal, this, [this, groups] {
    if (!m_disposed) emit changed(groups);
  });
}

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
  announce(m_navigation, &StatePart::changed, StateGroup::View);
  announce(m_form, &StatePart::changed, StateGroup::SettingsForm);
  announce(m_branches, &StatePart::changed, StateGroup::Branches);
  announce(m_branches, &BranchDirectory::diagnosticsChanged, StateGroup::Diagnostics);
  announce(m_session, &StatePart::changed, StateGroup::Gate);
  announce(m_activity, &StatePart::changed, StateGroup::Activity);
  announce(m_activity, &BrivexActivity::lockChanged, StateGroup::Lock);
  announce(m_commands, &StatePart::changed, StateGroup::Commands);
  announce(m_lc224, &StatePart::changed, StateGroup::Lc224);
  announce(m_certificates, &StatePart::changed, StateGroup::Certificates);
  announce(m_cfopRules, &StatePart::changed, StateGroup::CfopRules);
  announce(m_selfUpdate, &StatePart::changed, StateGroup::Update);
}

IntegrationMonitorState::~IntegrationMonitorState() {
  dispose();
}

void IntegrationMonitorState::initialise() {
  if (m_initialised) return;
  m_initialised = true;
  m_navigation->readDismissal();
  m_form->createControllers(m_context.preferences.string(prefkey::kTrelmoUser).value_or(QString()),
                            m_initialSecrets.trelmoPassword);
  // The password lives on only in its controller.
  m_initialSecrets = {};
  m_form->syncControllers(m_branches->branches());
  m_activity->scheduleNextReturnCheck(false);
  bootstrapStoredSettings();
  m_activity->startSync();
  QTimer::singleShot(m_context.durations[Dur::UpdateCheckDelay], m_selfUpdate,
                     &SelfUpdate::checkForApplicationUpdate);
}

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

void IntegrationMonitorState::selectView(MonitorView view) {
  m_navigation->selectView(view);
}

void IntegrationMonitorState::openSettings() {
  m_navigation->selectView(MonitorView::Settings);
}

QCoro::Task<> IntegrationMonitorState::closeSettings() {
  return m_navigation->closeSettings();
}

void IntegrationMonitorState::handleVersionTap() {
  m_navigation->handleVersionTap();
}

void IntegrationMonitorState::setSettingFlag(SettingFlag flag, bool value) {
  m_form->setFlag(flag, value);
}

TextModel& IntegrationMonitorState::branchController(BranchField field, const QString& branchId) {
  return m_form->branchController(field, branchId);
}

void IntegrationMonitorState::startBrivexActivity(QString title, QString message,
                                                  std::optional<QString> progressKey,
                                                  std::optional<QDateTime> startedAt) {
  m_activity->start(std::move(title), std::move(message), std::move(progressKey),
                    std::move(startedAt));
}

void IntegrationMonitorState::finishBrivexActivity(QString title, QString message) {
  m_activity->finish(std::move(title), std::move(message));
}

QCoro::Task<> IntegrationMonitorState::send0200Now() {
  return m_commands->send0200Now();
}

QCoro::Task<> IntegrationMonitorState::sendPricingNow() {
  return m_commands->sendPricingNow();
}

QCoro::Task<> IntegrationMonitorState::checkProductReturnsNow() {
  return m_commands->checkProductReturnsNow();
}

QCoro::Task<> IntegrationMonitorState::sendFiscalDocumentsFullLoad() {
  return m_commands->sendFiscalDocumentsFullLoad();
}

QCoro::Task<> IntegrationMonitorState::resendFiscalDocumentsPeriod() {
  return m_commands->resendFiscalDocumentsPeriod();
}

QCoro::Task<> IntegrationMonitorState::loadBranchDiagnostics() {
  return m_branches->loadBranchDiagnostics();
}

void IntegrationMonitorState::showInlineMessage(const QString& text) {
  if (alive()) showTrimmedInlineMessage(m_context.ui, text);
}
