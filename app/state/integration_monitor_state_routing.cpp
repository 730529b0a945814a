/*
 * Decides what the home window shows and changes the state behind that choice. The gate questions
 * all read one snapshot of login, validation and branches, and bodyChoice combines their answer
 * with the stored dismissal and the current view. The setters change fields inside an update that
 * names the state group concerned, so a field changed outside one would not be announced with its
 * group.
 */
#include "app/build_config.h"
#include "app/state/integration_monitor_state.h"
#include "app/platform/ui_port.h"
#include "app/services/preference_keys.h"
#include "app/services/preferences.h"

// The shell's view changes, the closing of the settings, the editing unlock and the only
// setters the routing hands to the settings screen: the eight switches and the LC 224 filter.

using namespace Qt::StringLiterals;

namespace {
constexpr int kUnlockTaps = TOLVARA_UNLOCK_TAPS;
}

// A text controller that does not exist yet counts as an empty text. The values are positional and
// must follow the field order of SetupFacts.
gate_texts::SetupFacts IntegrationMonitorState::setupFacts() const {
  return {m_trelmoUserController ? m_trelmoUserController->text() : QString(),
          m_trelmoPasswordController ? m_trelmoPasswordController->text() : QString(),
          m_trelmoValidated, m_branches};
}

bool IntegrationMonitorState::hasStartupSetupIssues() const {
  return gate_texts::hasStartupSetupIssues(setupFacts());
}

QStringList IntegrationMonitorState::startupSetupMissingItems() const {
  return gate_texts::startupSetupMissingItems(setupFacts());
}

QList<BranchConfig> IntegrationMonitorState::enabledBranchesWithoutToken() const {
  return gate_texts::enabledBranchesWithoutToken(m_branches);
}

// With the settings never dismissed and setup incomplete, Products gives the gate, but Settings
// gives the settings screen, so the operator can still reach the form. Once dismissed, the view is
// shown as it is.
BodyChoice IntegrationMonitorState::bodyChoice() const {
  return chooseBody(m_settingsDismissed, hasStartupSetupIssues(), m_currentView);
}

// True while an activity runs or any of the three command flags is up.
bool IntegrationMonitorState::brivexBusy() const {
  return m_activityRunning || m_sending0200 || m_sendingPricing || m_checkingReturns;
}

void IntegrationMonitorState::selectView(MonitorView view) {
  update(StateGroup::View, [&] { m_currentView = view; });
}

void IntegrationMonitorState::openSettings() {
  selectView(MonitorView::Settings);
}

QCoro::Task<> IntegrationMonitorState::closeSettings() {
  const auto guard = lifeGuard();
  // The dismissal is stored before the flag changes, so memory does not claim a dismissal that the
  // preferences failed to keep.
  const Result<void> written =
      co_await m_context.preferences.setBoolean(prefkey::kSettingsDismissed, true);
  // A failed write leaves the flag and the view as they were.
  if (!guard || !written) co_return;
  update(StateGroup::View, [&] {
    m_settingsDismissed = true;
    // The view is read after the wait: an operator who has already moved to another view stays
    // there.
    if (m_currentView == MonitorView::Settings) m_currentView = MonitorView::Products;
  });
}

void IntegrationMonitorState::handleVersionTap() {
  if (m_editingUnlocked) return;
  update(StateGroup::View, [&] { ++m_versionTapCount; });
  // The tap just made is included. If the constant were 5, taps one to four would only count and
  // the fifth would unlock; later taps return at the top without counting.
  if (m_versionTapCount < kUnlockTaps) return;
  update(StateGroup::View | StateGroup::SettingsForm, [&] { m_editingUnlocked = true; });
  m_context.ui.toast(ToastKind::Info, u"Dados liberados para alteracao nesta sessao."_s,
                     u"Alteracao liberada"_s);
}

void IntegrationMonitorState::setSettingFlag(SettingFlag flag, bool value) {
  // The flag's numeric value is the index here, so this order must match the enumerators of
  // SettingFlag. A flag of value 2 writes m_applyReleasedProductPrices. Adding or moving an
  // enumerator means changing this table too.
  bool* const fields[] = {&m_pricingEnabled,
                          &m_skipFiscalDocumentsWithoutAccessKey,
                          &m_applyReleasedProductPrices,
                          &m_requireProductPriceApproval,
                          &m_storeInTrelmoManifestTables,
                          &m_applyTaxCorrectionsToItems,
                          &m_fiscalEntryEnabled,
                          &m_fiscalEntryAutomaticMode};
  update(StateGroup::SettingsForm, [&] { *fields[int(flag)] = value; });
}

void IntegrationMonitorState::setLc224Filter(QString filter) {
  // A preview made for another filter can no longer be applied.
  update(StateGroup::Lc224, [&] {
    m_lc224Filter = std::move(filter);
    // Fingerprint, preview and message go in the same update as the filter, so they are not
    // announced next to a filter they do not belong to.
    m_lc224PreviewFingerprint.reset();
    m_lc224Preview.clear();
    m_lc224Message.clear();
  });
}
