#include "app/shell/settings_inputs.h"

#include "app/state/integration_monitor_state.h"

SettingsViewInputs settingsInputsFrom(IntegrationMonitorState& state) {
  IntegrationMonitorState* s = &state;
  SettingsViewInputs in;
  in.branches = state.branches();

  auto& c = in.controllers;
  c.polling = &state.pollingController();
  c.send0200Time1 = &state.send0200Time1Controller();
  c.send0200Time2 = &state.send0200Time2Controller();
  c.pricingInterval = &state.pricingIntervalController();
  c.fiscalEntryInterval = &state.fiscalEntryIntervalController();
  c.fiscalEntryPageSize = &state.fiscalEntryPageSizeController();
  c.icmsCfopRules = &state.icmsCfopRulesController();
  c.icmsCstCsosnMappings = &state.icmsCstCsosnMappingsController();
  c.lc224Inclusion = &state.lc224InclusionController();
  c.lc224Exception = &state.lc224ExceptionController();
  c.pricingBaseUrl = &state.pricingBaseUrlController();
  c.pricingPriceCheckInterval = &state.pricingPriceCheckIntervalController();
  c.trelmoUser = &state.trelmoUserController();
  c.trelmoPassword = &state.trelmoPasswordController();

  auto& f = in.flags;
  f.trelmoValidated = state.trelmoValidated();
  f.validatingTrelmo = state.validatingTrelmo();
  f.sending0200 = state.sending0200();
  f.sendingPricing = state.sendingPricing();
  f.checkingReturns = state.checkingReturns();
  f.sendingFiscalDocumentsFullLoad = state.sendingFiscalDocumentsFullLoad();
  f.resendingFiscalDocumentsPeriod = state.resendingFiscalDocumentsPeriod();
  f.brivexBusy = state.brivexBusy();
  f.refreshingBranches = state.refreshingBranches();
  f.previewingLc224 = state.previewingLc224();
  f.applyingLc224 = state.applyingLc224();
  f.switches = {state.pricingEnabled(),
                state.skipFiscalDocumentsWithoutAccessKey(),
                state.applyReleasedProductPrices(),
                state.requireProductPriceApproval(),
                state.storeInTrelmoManifestTables(),
                state.applyTaxCorrectionsToItems(),
                state.fiscalEntryEnabled(),
                state.fiscalEntryAutomaticMode()};

  in.lc224Filter = state.lc224Filter();
  in.lc224Message = state.lc224Message();
  in.lc224Preview = state.lc224Preview();
  in.cfopPendingRules = state.cfopPendingRules();
  in.loadingCfopPendingRules = state.loadingCfopPendingRules();
  in.trelmoMessage = state.trelmoMessage();
  in.certificateStatuses = state.certificateStatuses();
  in.certificateBusyBranchIds = state.certificateBusyBranchIds();

  for (std::size_t i = 0; i < kBranchFieldCount; ++i)
    in.branchControllers[i] = state.branchControllers(BranchField(i));
  in.branchController = [s](BranchField field, const QString& id) -> TextModel& {
    return s->branchController(field, id);
  };

  in.editingUnlocked = state.editingUnlocked();

  auto& a = in.actions;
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
  a.setBranchMonitoring = [s](QString id, bool enabled) {
    s->setBranchMonitoring(std::move(id), enabled);
  };
  a.setBranchDefaultEntryOrigin = [s](QString id, QString origin) {
    s->setBranchDefaultEntryOrigin(std::move(id), std::move(origin));
  };
  a.refreshBranchesFromTrelmo = [s] { return s->refreshBranchesFromTrelmo(); };
  a.setLc224Filter = [s](QString filter) { s->setLc224Filter(std::move(filter)); };
  a.importLc224Inclusion = [s] { return s->importLc224Csv(Lc224List::Inclusion); };
  a.importLc224Exception = [s] { return s->importLc224Csv(Lc224List::Exception); };
  a.previewLc224 = [s] { return s->previewLc224(); };
  a.applyLc224 = [s] { return s->applyLc224(); };
  a.loadCfopPendingRules = [s] { return s->loadCfopPendingRules(); };
  for (std::size_t i = 0; i < a.setSwitch.size(); ++i)
    a.setSwitch[i] = [s, i](bool value) { s->setSettingFlag(SettingFlag(i), value); };
  a.saveSettings = [s] { return s->saveSettings(); };
  a.closeSettings = [s] { return s->closeSettings(); };
  return in;
}
