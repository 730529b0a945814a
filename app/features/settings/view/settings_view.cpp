#include "app/features/settings/view/settings_view.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "app/features/common/view/screen_page.h"
#include "app/features/settings/model/settings_overview.h"
#include "app/features/settings/view/branches_card.h"
#include "app/features/settings/view/diagnostics_card.h"
#include "app/features/settings/view/fiscal_deduplication_panel.h"
#include "app/features/settings/view/fiscal_rules_card.h"
#include "app/features/settings/view/icms_cfop_rules_editor.h"
#include "app/features/settings/view/icms_cst_csosn_mappings_editor.h"
#include "app/features/settings/view/lc224_card.h"
#include "app/features/settings/view/routines_tab_cards.h"
#include "app/features/settings/view/settings_card_parts.h"
#include "app/features/settings/view/settings_overview_band.h"
#include "app/features/settings/view/settings_tabs.h"
#include "app/features/settings/view/trelmo_card.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/commands/long_commands.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/certificates_card_model.h"
#include "app/state/settings/lc224_card_model.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_form.h"
#include "app/widgets/section_title.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

namespace {

// A tab's cards, one under the other, 12 apart.
QWidget* cardColumn(const QList<QWidget*>& cards) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  for (QWidget* card : cards) column->addWidget(card);
  return content;
}

}  // namespace

SettingsView::SettingsView(AppContext& context, SettingsViewInputs inputs, QWidget* parent)
    : ScreenView(parent), m_context(context), m_inputs(std::move(inputs)) {
  setObjectName(u"SettingsView"_s);
  // Margins 12 and gaps 10 under the dense theme, else 20 and 16.
  ScreenPage page(this, {20, 12, 16, 10});
  m_scroll = page.scroll;
  QVBoxLayout* column = page.column;

  auto* header = new QHBoxLayout;
  header->addWidget(
      new SectionHeader(
          u"Configurar integracao"_s,
          u"Use este formulario para ajustar as chaves por filial e a rotina geral."_s),
      1);
  m_close = new delmora::DIconButton(icon::closeRounded, u"Fechar configuracao"_s);
  m_close->setObjectName(u"CloseSettingsButton"_s);
  m_close->setAction(m_inputs.actions.closeSettings);
  header->addWidget(m_close, 0, Qt::AlignTop);
  column->addLayout(header);

  m_band = new SettingsOverviewBand;
  column->addWidget(m_band);

  m_tabs = new SettingsTabs;
  for (int index = 0; index < int(settingsTabData().size()); ++index)
    m_tabs->addContent([this, tab = SettingsTab(index)] {
      QWidget* content = buildTabContent(tab);
      renderTab(tab);
      return content;
    });
  column->addWidget(m_tabs);

  m_save = new delmora::DButton(u"Salvar configuracao"_s, delmora::DButtonVariant::Filled);
  m_save->setObjectName(u"SaveSettingsButton"_s);
  m_save->setIconName(icon::saveOutlined);
  m_save->setAction(m_inputs.actions.saveSettings);
  m_unsaved = new ThemedLabel(u"Alteracoes nao salvas nas filiais"_s, [](const QWidget* w) {
    return TextLook{delmora::Theme::of(w).text.bodyMedium.font(700), paletteAt(w).warning};
  });
  m_unsaved->setObjectName(u"UnsavedBranchEditsNote"_s);
  auto* saveRow = new QHBoxLayout;
  saveRow->setSpacing(12);
  saveRow->addStretch(1);
  saveRow->addWidget(m_unsaved);
  saveRow->addWidget(m_save);
  column->addLayout(saveRow);
  column->addStretch(1);

  for (const StatePart* part : std::initializer_list<const StatePart*>{
           &m_inputs.branches, &m_inputs.form, &m_inputs.session, &m_inputs.commands,
           &m_inputs.lc224, &m_inputs.cfopRules, &m_inputs.certificates, &m_inputs.navigation})
    renderOn(part, &StatePart::changed);
  render();
}

QWidget* SettingsView::buildTabContent(SettingsTab tab) {
  switch (tab) {
    case SettingsTab::Connections:
      m_trelmo = new TrelmoCard(m_inputs);
      m_branches = new BranchesCard(m_inputs);
      return cardColumn({m_trelmo, m_branches});
    case SettingsTab::Routines:
      m_routine = new RoutineCard(m_inputs);
      m_pricing = new PricingCard(m_inputs);
      m_documents = new DocumentsCard(m_inputs);
      return cardColumn({m_routine, m_pricing, m_documents});
    case SettingsTab::Fiscal: {
      m_fiscalRules = new FiscalRulesCard(m_inputs.form.icmsCfopRulesText(),
                                          m_inputs.form.icmsCstCsosnMappingsText());
      m_deduplication = new FiscalDeduplicationPanel(m_context, m_inputs.branches);
      m_lc224 = new Lc224Card(m_inputs);
      m_unlockedFiscalCards = {m_deduplication, m_lc224};
      return cardColumn(QList<QWidget*>{m_fiscalRules} + m_unlockedFiscalCards);
    }
    case SettingsTab::Diagnostics:
      m_diagnostics = new DiagnosticsCard(m_inputs);
      return cardColumn({m_diagnostics});
  }
  return nullptr;
}

void SettingsView::buildTab(SettingsTab tab) const {
  m_tabs->content(int(tab));
}

const QList<QWidget*>& SettingsView::unlockedFiscalCards() const {
  buildTab(SettingsTab::Fiscal);
  return m_unlockedFiscalCards;
}

void SettingsView::render() {
  const SettingsViewInputs& in = m_inputs;
  const bool unlocked = in.navigation.editingUnlocked();
  m_renderedUnlocked = unlocked;
  m_band->render({in.branches.branches(), in.session.trelmoValidated(),
                  in.session.validatingTrelmo(), in.form.flag(SettingFlag::FiscalDocumentsEnabled),
                  in.form.flag(SettingFlag::FiscalEntryEnabled), in.commands.brivexBusy(),
                  in.commands.sending0200(), in.commands.sendingPricing(),
                  in.form.pollingText().text(), in.form.pricingIntervalText().text(),
                  in.form.fiscalEntryIntervalText().text()});
  // A tab built by the render below draws itself as it is built.
  for (int index = 0; index < int(settingsTabData().size()); ++index)
    if (m_tabs->built(index)) renderTab(SettingsTab(index));
  m_tabs->render(unlocked);
  m_save->setVisible(unlocked);
  const QList<BranchConfig>& branches = in.branches.branches();
  m_unsaved->setVisible(
      unlocked && std::any_of(branches.begin(), branches.end(), [&in](const BranchConfig& branch) {
        return in.form.hasUnsavedBranchEdits(branch.id);
      }));
  const bool validating = in.session.validatingTrelmo();
  renderSettingsButton(*m_save, validating, u"Salvar configuracao"_s, u"Conferindo Trelmo"_s, true);
}

void SettingsView::renderTab(SettingsTab tab) {
  const SettingsViewInputs& in = m_inputs;
  // A tab built between two renders shows the lock as the last one did: the screen changes at
  // its renders only.
  const bool unlocked = m_renderedUnlocked;
  // The cards of the other tabs are drawn only once editing is unlocked; until then they are
  // never shown.
  switch (tab) {
    case SettingsTab::Connections:
      if (!unlocked) return;
      m_trelmo->render();
      m_branches->render();
      return;
    case SettingsTab::Routines:
      if (!unlocked) return;
      m_routine->render();
      m_pricing->render();
      m_documents->render();
      return;
    case SettingsTab::Fiscal:
      for (QWidget* card : m_unlockedFiscalCards) card->setVisible(unlocked);
      m_fiscalRules->cfopRulesEditor().render(
          {unlocked, in.cfopRules.cfopPendingRules(), in.cfopRules.loadingCfopPendingRules(),
           [load = in.actions.loadCfopPendingRules] { load(); }});
      m_fiscalRules->mappingsEditor().render(unlocked);
      if (unlocked) m_lc224->render();
      return;
    case SettingsTab::Diagnostics:
      if (unlocked) m_diagnostics->render();
      return;
  }
}
