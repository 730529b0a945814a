/*
 * Creates the cards of each settings tab and refreshes them from the state. buildTabContent() runs
 * when a tab is first needed: it makes the cards, keeps them in SettingsView's members and returns
 * them in one column. renderTab() then passes values to those members, at once after the build and
 * again at each render of the screen. The helpers above them translate the shared input into each
 * card's own structure, with texts and operations given at construction and changing values at
 * render.
 */
#include <QVBoxLayout>

#include "app/features/settings/view/branches_card.h"
#include "app/features/settings/view/diagnostics_card.h"
#include "app/features/settings/view/fiscal_deduplication_panel.h"
#include "app/features/settings/view/fiscal_rules_card.h"
#include "app/features/settings/view/icms_cfop_rules_editor.h"
#include "app/features/settings/view/icms_cst_csosn_mappings_editor.h"
#include "app/features/settings/view/lc224_card.h"
#include "app/features/settings/view/routines_tab_cards.h"
#include "app/features/settings/view/settings_tabs.h"
#include "app/features/settings/view/settings_view.h"
#include "app/features/settings/view/trelmo_card.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/commands/long_commands.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/certificates_card_model.h"
#include "app/state/settings/lc224_card_model.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_form.h"

// The settings screen's cards: each built on the settings' texts and the state's operations it
// calls, and given what it shows at each render.

namespace {

// A tab's cards, one under the other, 12 apart.
QWidget* cardColumn(const QList<QWidget*>& cards) {
  // Made without a parent; SettingsTabs::content() gives it one. The layout makes the cards
  // children of this widget, so they live and die with it, and the list's order is their order on
  // screen.
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  for (QWidget* card : cards) column->addWidget(card);
  return content;
}

// The flag's numeric value is the index into setSwitch, so its entries have to stand in the order
// of SettingFlag. The caller gets its own copy of the function.
std::function<void(bool)> switchSetter(const SettingsViewInput& in, SettingFlag flag) {
  return in.actions.setSwitch[std::size_t(flag)];
}

// The refresh stands alone and the four operations on a single branch form a nested group; both
// are filled by position.
BranchesCardActions branchesActions(const SettingsViewInput& in) {
  const SettingsViewInput::Actions& a = in.actions;
  return {a.refreshBranchesFromTrelmo,
          {a.setBranchMonitoring, a.setBranchDefaultEntryOrigin, a.uploadFiscalDocumentCertificate,
           a.deleteFiscalDocumentCertificate}};
}

// Filled field by field, since the set of unsaved branches has to be gathered from the form.
BranchesCardInput branchesInput(const SettingsViewInput& in) {
  BranchesCardInput input;
  input.branches = in.branches.branches();
  input.validatingTrelmo = in.session.validatingTrelmo();
  input.refreshingBranches = in.branches.refreshingBranches();
  input.certificates = in.certificates.certificateStatuses();
  input.certificateBusyIds = in.certificates.certificateBusyBranchIds();
  // Uses the same test as the note beside the save button, so the two agree: with branches 1, 2
  // and 3 and edits only on 2, the set holds just 2 and the note shows.
  for (const BranchConfig& branch : input.branches)
    if (in.form.hasUnsavedBranchEdits(branch.id)) input.unsavedIds.insert(branch.id);
  return input;
}

// The polling and entry interval texts given to this card are also read by SettingsView::render()
// for the overview band.
RoutineCard* newRoutineCard(const SettingsViewInput& in) {
  const SettingsForm& form = in.form;
  return new RoutineCard({form.send0200Time1Text(), form.send0200Time2Text(), form.pollingText(),
                          form.fiscalEntryIntervalText(), form.fiscalEntryPageSizeText()},
                         {in.actions.checkProductReturnsNow, in.actions.send0200Now,
                          switchSetter(in, SettingFlag::ApplyTaxCorrectionsToItems),
                          switchSetter(in, SettingFlag::FiscalEntryEnabled),
                          switchSetter(in, SettingFlag::FiscalEntryAutomaticMode)});
}

// The values go in by position and have to follow the field order of RoutineCardInput. The flags
// share one type, so two of them swapped would still compile and show the wrong switch state.
RoutineCardInput routineInput(const SettingsViewInput& in) {
  return {in.session.trelmoValidated(),
          in.commands.checkingReturns(),
          in.commands.sending0200(),
          in.commands.brivexBusy(),
          in.form.flag(SettingFlag::ApplyTaxCorrectionsToItems),
          in.form.flag(SettingFlag::FiscalEntryEnabled),
          in.form.flag(SettingFlag::FiscalEntryAutomaticMode)};
}

// The three switch setters stand in the same order as the flags at the end of documentsInput();
// keep the two in step when a switch is added.
DocumentsCard* newDocumentsCard(const SettingsViewInput& in) {
  return new DocumentsCard({in.form.pricingBaseUrlText(), in.form.pricingIntervalText()},
                           {in.actions.sendPricingNow, in.actions.sendFiscalDocumentsFullLoad,
                            in.actions.resendFiscalDocumentsPeriod,
                            switchSetter(in, SettingFlag::FiscalDocumentsEnabled),
                            switchSetter(in, SettingFlag::SkipFiscalDocumentsWithoutAccessKey),
                            switchSetter(in, SettingFlag::StoreInTrelmoManifestTables)});
}

DocumentsCardInput documentsInput(const SettingsViewInput& in) {
  return {in.session.trelmoValidated(),
          in.commands.sendingPricing(),
          in.commands.sendingFiscalDocumentsFullLoad(),
          in.commands.resendingFiscalDocumentsPeriod(),
          in.form.flag(SettingFlag::FiscalDocumentsEnabled),
          in.form.flag(SettingFlag::SkipFiscalDocumentsWithoutAccessKey),
          in.form.flag(SettingFlag::StoreInTrelmoManifestTables)};
}

// Both the filter and the preview come from the model at each render, so the card is given the
// pair as it stands at the same moment.
Lc224CardInput lc224Input(const SettingsViewInput& in) {
  return {in.branches.branches(),   in.lc224.lc224Filter(),  in.lc224.previewingLc224(),
          in.lc224.applyingLc224(), in.lc224.lc224Preview(), in.lc224.lc224Message()};
}

// The inner braces group the branches and the session's state, with the validation message last;
// the flags after them tell which operations are running.
DiagnosticsCardInput diagnosticsInput(const SettingsViewInput& in) {
  return {{in.branches.branches(), in.session.trelmoValidated(), in.session.validatingTrelmo(),
           in.commands.brivexBusy(), in.session.trelmoMessage()},
          in.branches.refreshingBranches(),
          in.commands.sending0200(),
          in.commands.sendingPricing(),
          in.form.flag(SettingFlag::FiscalDocumentsEnabled)};
}

}  // namespace

// Has to run once per tab, which SettingsTabs sees to by keeping the result: a second run would
// point the members at new cards while the old ones stayed on screen.
QWidget* SettingsView::buildTabContent(SettingsTab tab) {
  const SettingsViewInput& in = m_input;
  const SettingsViewInput::Actions& a = in.actions;
  switch (tab) {
    case SettingsTab::Connections:
      m_trelmo = new TrelmoCard({in.form.trelmoUserText(), in.form.trelmoPasswordText()});
      m_branches = new BranchesCard(branchesActions(in), in.branchText);
      return cardColumn({m_trelmo, m_branches});
    case SettingsTab::Routines:
      m_routine = newRoutineCard(in);
      m_pricing = new PricingCard(in.form.pricingPriceCheckIntervalText(),
                                  {switchSetter(in, SettingFlag::ApplyReleasedProductPrices),
                                   switchSetter(in, SettingFlag::RequireProductPriceApproval)});
      m_documents = newDocumentsCard(in);
      return cardColumn({m_routine, m_pricing, m_documents});
    case SettingsTab::Fiscal: {
      m_fiscalRules =
          new FiscalRulesCard(in.form.icmsCfopRulesText(), in.form.icmsCstCsosnMappingsText());
      m_deduplication = new FiscalDeduplicationPanel(m_context, in.branches);
      m_lc224 = new Lc224Card({in.form.lc224InclusionText(), in.form.lc224ExceptionText()},
                              {a.setLc224Filter, a.importLc224Inclusion, a.importLc224Exception,
                               a.previewLc224, a.applyLc224});
      // Leaves out the rules card, which stays visible while editing is locked; renderTab() shows
      // or hides just the cards in this list.
      m_unlockedFiscalCards = {m_deduplication, m_lc224};
      // Joining the lists puts the rules card first and keeps the others in the order of the
      // member list, so a card added there also gets its place in the column.
      return cardColumn(QList<QWidget*>{m_fiscalRules} + m_unlockedFiscalCards);
    }
    case SettingsTab::Diagnostics:
      m_diagnostics = new DiagnosticsCard(
          {a.saveSettings, a.refreshBranchesFromTrelmo, a.send0200Now, a.sendPricingNow});
      return cardColumn({m_diagnostics});
  }
  // Not reached for the tabs handled above. SettingsTabs::content() calls setParent() on the
  // result, so a new SettingsTab value needs its own case.
  return nullptr;
}

// The tab's cards must exist, as their pointers are used unchecked. It reads the members and not
// the card accessors: during a build the tabs do not yet count this tab as built, so an accessor
// would start the builder again.
void SettingsView::renderTab(SettingsTab tab) {
  const SettingsViewInput& in = m_input;
  // A tab built between two renders shows the lock as the last one did: the screen changes at
  // its renders only.
  const bool unlocked = m_renderedUnlocked;
  // The cards of the other tabs are drawn only once editing is unlocked; until then they are
  // never shown.
  switch (tab) {
    case SettingsTab::Connections:
      // Cards skipped here get their first values at the render that unlocks editing, which
      // redraws the built tabs before it shows them.
      if (!unlocked) return;
      m_trelmo->render({in.session.trelmoValidated(), in.session.validatingTrelmo(),
                        in.session.trelmoMessage()});
      m_branches->render(branchesInput(in));
      return;
    case SettingsTab::Routines:
      if (!unlocked) return;
      m_routine->render(routineInput(in));
      m_pricing->render({in.form.flag(SettingFlag::ApplyReleasedProductPrices),
                         in.form.flag(SettingFlag::RequireProductPriceApproval)});
      m_documents->render(documentsInput(in));
      return;
    case SettingsTab::Fiscal:
      // Hiding a card here is explicit, so it stays hidden when its tab is shown. The
      // deduplication panel gets nothing else at a render, as it was built on the context and the
      // branches.
      for (QWidget* card : m_unlockedFiscalCards) card->setVisible(unlocked);
      // Both editors are drawn in either state and are told the lock, since their card also shows
      // while locked. The callback holds its own copy of the load action, so it stays usable after
      // this call returns.
      m_fiscalRules->cfopRulesEditor().render(
          {unlocked, in.cfopRules.cfopPendingRules(), in.cfopRules.loadingCfopPendingRules(),
           [load = in.actions.loadCfopPendingRules] { load(); }});
      m_fiscalRules->mappingsEditor().render(unlocked);
      if (unlocked) m_lc224->render(lc224Input(in));
      return;
    case SettingsTab::Diagnostics:
      // While locked the card keeps the values of its last unlocked render.
      if (unlocked) m_diagnostics->render(diagnosticsInput(in));
      return;
  }
}
