/*
 * Lays out the settings screen and keeps it in step with the application state. The constructor
 * makes the widgets once, registers a builder for each tab and subscribes render() to the state
 * parts. Each render() passes fresh values to the band, the built tabs, the tab strip and the save
 * row, without recreating anything. Cards come into being through the tabs: asking for one goes
 * through buildTab() to SettingsTabs::content(), which calls the builder registered here.
 */
#include "app/features/settings/view/settings_view.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "app/features/common/view/screen_page.h"
#include "app/features/settings/model/settings_overview.h"
#include "app/features/settings/view/settings_card_widgets.h"
#include "app/features/settings/view/settings_overview_band.h"
#include "app/features/settings/view/settings_tabs.h"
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

SettingsView::SettingsView(AppContext& context, SettingsViewInput input, QWidget* parent)
    : ScreenView(parent), m_context(context), m_input(std::move(input)) {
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
  m_close->setAction(m_input.actions.closeSettings);
  header->addWidget(m_close, 0, Qt::AlignTop);
  column->addLayout(header);

  m_band = new SettingsOverviewBand;
  column->addWidget(m_band);

  m_tabs = new SettingsTabs;
  // A builder runs later, when its tab is first needed, and holds its own copy of the tab. It
  // draws the cards as soon as they exist, because render() passes over tabs that are not built
  // and the next state change may be far off.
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
  m_save->setAction(m_input.actions.saveSettings);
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

  // A change in one part redraws the whole screen, so a value read from a new part in render() or
  // renderTab() needs that part in this list, or it would go stale.
  for (const StatePart* part : std::initializer_list<const StatePart*>{
           &m_input.branches, &m_input.form, &m_input.session, &m_input.commands, &m_input.lc224,
           &m_input.cfopRules, &m_input.certificates, &m_input.navigation})
    renderOn(part, &StatePart::changed);
  // This first render also picks the tab to show; until it runs, the tabs' shown index is -1.
  render();
}

// Fills the card members as a side effect of the builder. The card accessors pass their pointer by
// reference and read it after this call, so they see the new card and not the earlier null.
void SettingsView::buildTab(SettingsTab tab) const {
  m_tabs->content(int(tab));
}

// The list is empty until the "Fiscal" tab is built, so the build comes first.
const QList<QWidget*>& SettingsView::unlockedFiscalCards() const {
  buildTab(SettingsTab::Fiscal);
  return m_unlockedFiscalCards;
}

void SettingsView::render() {
  const SettingsViewInput& in = m_input;
  const bool unlocked = in.navigation.editingUnlocked();
  // Stored before anything is drawn, because renderTab() reads the lock from here, also for a tab
  // that gets built further down in this same render.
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
  // Comes after the built tabs are redrawn, so on an unlock their cards already hold current
  // values when their tab is shown.
  m_tabs->render(unlocked);
  m_save->setVisible(unlocked);
  const QList<BranchConfig>& branches = in.branches.branches();
  // One branch with unsaved edits is enough to show the note; with no branches any_of gives false
  // and it stays hidden.
  m_unsaved->setVisible(
      unlocked && std::any_of(branches.begin(), branches.end(), [&in](const BranchConfig& branch) {
        return in.form.hasUnsavedBranchEdits(branch.id);
      }));
  const bool validating = in.session.validatingTrelmo();
  renderSettingsButton(*m_save, validating, u"Salvar configuracao"_s, u"Conferindo Trelmo"_s, true);
}
