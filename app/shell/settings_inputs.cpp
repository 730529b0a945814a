/*
 * Builds the bundle through which the settings screen reads and drives the central state: the
 * state's parts, a lookup for the text models of a branch, and a set of callbacks. The callbacks
 * forward to methods of the state object itself. They hold a plain pointer to it, so the state has
 * to outlive the returned value and its copies.
 */
#include "app/shell/settings_inputs.h"

#include "app/state/integration_monitor_state.h"
#include "app/state/settings/lc224_list.h"

SettingsViewInputs settingsInputsFrom(IntegrationMonitorState& state) {
  IntegrationMonitorState* s = &state;
  // The values are matched by position, so a part added or moved in SettingsViewInputs has to be
  // added or moved here too.
  SettingsViewInputs in{state.branchDirectory(),
                        state.settingsForm(),
                        state.session(),
                        state.commands(),
                        state.lc224(),
                        state.cfopRules(),
                        state.certificates(),
                        state.navigation(),
                        [s](BranchField field, const QString& id) -> TextModel& {
                          // The lambda spells out its reference return type because a deduced one
                          // would drop the reference and yield a value instead of the state's own
                          // model.
                          return s->branchController(field, id);
                        },
                        {}};
  auto& a = in.actions;
  a.setBranchMonitoring = [s](QString id, bool enabled) {
    s->setBranchMonitoring(std::move(id), enabled);
  };
  a.setBranchDefaultEntryOrigin = [s](QString id, QString origin) {
    s->setBranchDefaultEntryOrigin(std::move(id), std::move(origin));
  };
  a.uploadFiscalDocumentCertificate = [s](BranchConfig branch) {
    return s->uploadFiscalDocumentCertificate(std::move(branch));
  };
  a.deleteFiscalDocumentCertificate = [s](BranchConfig branch) {
    return s->deleteFiscalDocumentCertificate(std::move(branch));
  };
  a.send0200Now = [s] { return s->send0200Now(); };
  a.sendPricingNow = [s] { return s->sendPricingNow(); };
  a.checkProductReturnsNow = [s] { return s->checkProductReturnsNow(); };
  a.sendFiscalDocumentsFullLoad = [s] { return s->sendFiscalDocumentsFullLoad(); };
  a.resendFiscalDocumentsPeriod = [s] { return s->resendFiscalDocumentsPeriod(); };
  a.refreshBranchesFromTrelmo = [s] { return s->refreshBranchesFromTrelmo(); };
  a.setLc224Filter = [s](QString filter) { s->setLc224Filter(std::move(filter)); };
  a.importLc224Inclusion = [s] { return s->importLc224Csv(Lc224List::Inclusion); };
  a.importLc224Exception = [s] { return s->importLc224Csv(Lc224List::Exception); };
  a.previewLc224 = [s] { return s->previewLc224(); };
  a.applyLc224 = [s] { return s->applyLc224(); };
  a.loadCfopPendingRules = [s] { return s->loadCfopPendingRules(); };
  // The position in the array is the flag: setSwitch[2] writes SettingFlag(2), so both orders must
  // agree. `i` is captured by value, since the callbacks run after the loop has ended.
  for (std::size_t i = 0; i < a.setSwitch.size(); ++i)
    a.setSwitch[i] = [s, i](bool value) { s->setSettingFlag(SettingFlag(i), value); };
  a.saveSettings = [s] { return s->saveSettings(); };
  a.closeSettings = [s] { return s->closeSettings(); };
  return in;
}
