/*
 * Builds the settings screen's input by binding its callbacks mostly to the parts of the central
 * state that do the work, such as the branch directory, the certificates, the commands and the
 * form. The branch refresh, the list import, preview and apply, and the saving go through the
 * state object itself. The callbacks hold plain pointers, so the state and its branch directory
 * must outlive the returned value.
 */
#include "app/shell/settings_view_input_from.h"

#include "app/state/branches/branch_directory.h"
#include "app/state/commands/long_commands.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"
#include "app/state/settings/certificates_card_model.h"
#include "app/state/settings/lc224_card_model.h"
#include "app/state/settings/lc224_list.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_form.h"

SettingsViewInput settingsViewInputFrom(IntegrationMonitorState& state) {
  IntegrationMonitorState* s = &state;
  SettingsViewInput in{state.branchDirectory(),
                       state.settingsForm(),
                       state.session(),
                       state.commands(),
                       state.lc224(),
                       state.cfopRules(),
                       state.certificates(),
                       state.navigation(),
                       [s](BranchField field, const QString& id) -> TextModel& {
                         // The form is asked for the model at each call, and the explicit
                         // reference type hands out that model itself rather than a copy.
                         return s->settingsForm().branchText(field, id);
                       },
                       {}};
  auto& a = in.actions;
  // This pointer is taken once, while the other callbacks ask the state for their part at each
  // call. The directory must therefore stay the same object for as long as the callbacks are used.
  BranchDirectory* branches = &state.branchDirectory();
  a.setBranchMonitoring = [branches](QString id, bool enabled) {
    branches->setMonitoring(id, enabled);
  };
  a.setBranchDefaultEntryOrigin = [branches](QString id, QString origin) {
    branches->setDefaultEntryOrigin(id, origin);
  };
  a.uploadFiscalDocumentCertificate = [s](BranchConfig branch) {
    return s->certificates().upload(std::move(branch));
  };
  a.deleteFiscalDocumentCertificate = [s](BranchConfig branch) {
    return s->certificates().remove(std::move(branch));
  };
  a.send0200Now = [s] { return s->commands().send0200Now(); };
  a.sendPricingNow = [s] { return s->commands().sendPricingNow(); };
  a.checkProductReturnsNow = [s] { return s->commands().checkProductReturnsNow(); };
  a.sendFiscalDocumentsFullLoad = [s] { return s->commands().sendFiscalDocumentsFullLoad(); };
  a.resendFiscalDocumentsPeriod = [s] { return s->commands().resendFiscalDocumentsPeriod(); };
  a.refreshBranchesFromTrelmo = [s] { return s->refreshBranchesFromTrelmo(); };
  a.setLc224Filter = [s](QString filter) { s->lc224().setLc224Filter(std::move(filter)); };
  a.importLc224Inclusion = [s] { return s->importLc224Csv(Lc224List::Inclusion); };
  a.importLc224Exception = [s] { return s->importLc224Csv(Lc224List::Exception); };
  a.previewLc224 = [s] { return s->previewLc224(); };
  a.applyLc224 = [s] { return s->applyLc224(); };
  a.loadCfopPendingRules = [s] { return s->cfopRules().load(); };
  // Each switch writes the flag whose number equals its index, so slot 0 sets SettingFlag(0).
  // Reordering the enum or the array alone would connect switches to the wrong flags.
  for (std::size_t i = 0; i < a.setSwitch.size(); ++i)
    a.setSwitch[i] = [s, i](bool value) { s->settingsForm().setFlag(SettingFlag(i), value); };
  a.saveSettings = [s] { return s->saveSettings(); };
  a.closeSettings = [s] { return s->navigation().closeSettings(); };
  return in;
}
