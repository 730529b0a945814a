/*
 * Builds the state in two steps and takes it down in one. The constructor only sets up timers and
 * connections; initialise creates the text controllers, starts the countdown and the loading of
 * the stored settings, and queues the first activity sync and the update check. dispose deletes
 * the controllers and stops the timers, and the destructor calls it too. The controllers of branch
 * fields are made on demand, keyed by field and branch id.
 */
#include "app/features/settings/model/icms_texts.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/settings/settings_document.h"
#include "app/services/preference_keys.h"
#include "app/services/preferences.h"

using namespace Qt::StringLiterals;

IntegrationMonitorState::IntegrationMonitorState(AppContext& context, SecretProtector& protector,
                                                 InitialSecrets secrets, QObject* parent)
    : QObject(parent),
      m_context(context),
      m_protector(protector),
      m_initialSecrets(std::move(secrets)) {
  // The intervals come from the durations table, and no timer is started here: the countdown, the
  // activity and initialise each start their own.
  m_returnCheckCountdownTimer.setInterval(m_context.durations[Dur::CountdownTick]);
  m_activityClearTimer.setInterval(m_context.durations[Dur::ActivityClear]);
  // One clear per finish; the other timers repeat until stopped.
  m_activityClearTimer.setSingleShot(true);
  m_activityElapsedTimer.setInterval(m_context.durations[Dur::ElapsedTick]);
  m_activityProgressTimer.setInterval(m_context.durations[Dur::ProgressPollPeriod]);
  m_activitySyncTimer.setInterval(m_context.durations[Dur::ActivitySyncPeriod]);
  connect(&m_returnCheckCountdownTimer, &QTimer::timeout, this,
          &IntegrationMonitorState::updateBrivexReturnCountdown);
  connect(&m_activitySyncTimer, &QTimer::timeout, this, [this] { syncBrivexActivityState(); });
  connect(&m_activityElapsedTimer, &QTimer::timeout, this,
          &IntegrationMonitorState::updateBrivexActivityElapsed);
  // Polls are not serialised: each tick starts its own.
  connect(&m_activityProgressTimer, &QTimer::timeout, this,
          [this] { pollBrivexActivityProgress(); });
  connect(&m_activityClearTimer, &QTimer::timeout, this,
          &IntegrationMonitorState::clearFinishedBrivexActivity);
}

IntegrationMonitorState::~IntegrationMonitorState() {
  // Runs while the members still exist; after an earlier dispose it does nothing.
  dispose();
}

TextModel* IntegrationMonitorState::makeController(QString initial) {
  // The state is the parent and owns the model, yet dispose may delete it sooner: a deleted
  // QObject child leaves its parent's list, so it is not deleted twice.
  return new TextModel(std::move(initial), this);
}

void IntegrationMonitorState::initialise() {
  // A second call would replace the controllers, losing typed text, and start the loading again.
  if (m_initialised) return;
  m_initialised = true;
  const Preferences& preferences = m_context.preferences;

  m_branches.clear();
  m_settingsDismissed = preferences.boolean(prefkey::kSettingsDismissed).value_or(false);

  m_webhookController = makeController({});
  m_pollingController = makeController(u"5"_s);
  m_send0200Time1Controller = makeController(u"08:00"_s);
  m_send0200Time2Controller = makeController(u"18:00"_s);
  m_pricingIntervalController = makeController(u"20"_s);
  m_fiscalEntryIntervalController = makeController(u"30"_s);
  m_fiscalEntryPageSizeController = makeController(u"100"_s);
  m_icmsCfopRulesController = makeController(defaultIcmsCfopRulesText());
  m_icmsCstCsosnMappingsController = makeController(defaultIcmsCstCsosnMappingsText());
  m_lc224InclusionController = makeController({});
  m_lc224ExceptionController = makeController({});
  m_pricingEnabled = false;
  m_pricingBaseUrlController = makeController(defaultBrivexBaseUrl());
  m_pricingPriceCheckIntervalController = makeController(u"5"_s);
  m_trelmoUserController =
      makeController(preferences.string(prefkey::kTrelmoUser).value_or(QString()));
  m_trelmoPasswordController = makeController(m_initialSecrets.trelmoPassword);
  // The password lives on only in its controller.
  m_initialSecrets = {};

  syncControllers();
  // Comes after the polling controller exists, since its text sets the period: "5" gives five
  // countdown minutes. No change is announced, as the state is still being set up.
  scheduleNextBrivexReturnCheck(false);
  // A QCoro task starts at once and runs to its first suspension inside this call, so the
  // controllers above must already be in place. The result is not awaited.
  bootstrapStoredSettings();
  // Waits for the next turn of the event loop; with this as context, the call is dropped if the
  // state is destroyed first.
  QTimer::singleShot(0, this, [this] { syncBrivexActivityState(); });
  QTimer::singleShot(m_context.durations[Dur::UpdateCheckDelay], this,
                     [this] { checkForApplicationUpdate(); });
  m_activitySyncTimer.start();
}

void IntegrationMonitorState::dispose() {
  if (m_disposed) return;
  // Set before the teardown, so a repeated call returns at once.
  m_disposed = true;
  const auto release = [](TextModel*& controller) {
    delete controller;
    // The null matters after disposal: pollingMinutes tests its controller and falls back to 5.
    controller = nullptr;
  };
  for (TextModel** controller :
       {&m_webhookController, &m_pollingController, &m_send0200Time1Controller,
        &m_send0200Time2Controller, &m_pricingIntervalController, &m_fiscalEntryIntervalController,
        &m_fiscalEntryPageSizeController, &m_icmsCfopRulesController,
        &m_icmsCstCsosnMappingsController, &m_lc224InclusionController, &m_lc224ExceptionController,
        &m_pricingBaseUrlController, &m_pricingPriceCheckIntervalController})
    release(*controller);
  // The timers are members and live on until destruction, so they must be stopped or their ticks
  // would still reach a disposed state.
  for (QTimer* timer : {&m_returnCheckCountdownTimer, &m_activityClearTimer,
                        &m_activityElapsedTimer, &m_activityProgressTimer, &m_activitySyncTimer})
    timer->stop();
  release(m_trelmoUserController);
  release(m_trelmoPasswordController);
  for (auto& controllers : m_branchControllers) {
    qDeleteAll(controllers);
    // qDeleteAll frees the models but leaves their pointers in the container.
    controllers.clear();
  }
  m_branchEnabled.clear();
}

TextModel& IntegrationMonitorState::branchController(BranchField field, const QString& branchId) {
  Q_ASSERT(!m_disposed);
  // A reference into the map: an unknown id inserts a null entry, and the assignment below stores
  // the new model in it. Later calls with the same field and id return that same model.
  TextModel*& controller = m_branchControllers[std::size_t(field)][branchId];
  if (!controller) controller = makeController({});
  return *controller;
}

// Copies the branches into the switches and text controllers. It adds and overwrites only: entries
// of a branch no longer listed stay until dispose.
void IntegrationMonitorState::syncControllers() {
  for (const BranchConfig& branch : std::as_const(m_branches)) {
    m_branchEnabled.insert(branch.id, branch.enabled);
    for (std::size_t field = 0; field < kBranchFieldCount; ++field)
      syncControllerText(BranchField(field), branch.id, branchValue(branch, BranchField(field)));
  }
}

void IntegrationMonitorState::syncControllerText(BranchField field, const QString& branchId,
                                                 const QString& text) {
  TextModel& controller = branchController(field, branchId);
  // Leaves an edit in progress, and its cursor, alone when it already says the same.
  if (controller.text() == text) return;
  controller.setText(text);
}
