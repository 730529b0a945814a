#include "app/features/settings/view/settings_view.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/common/screen_model.h"
#include "app/features/common/view/screen_page.h"
#include "app/features/settings/model/settings_overview.h"
#include "app/features/settings/view/icms_cfop_rules_editor.h"
#include "app/features/settings/view/icms_cst_csosn_mappings_editor.h"
#include "app/features/settings/view/settings_cards.h"
#include "app/features/settings/view/settings_icons.h"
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

SettingsView::SettingsView(AppContext& /*context*/, SettingsViewInputs inputs, QWidget* parent)
    : ScreenView(parent), m_inputs(std::move(inputs)), m_model(new ScreenModel(this)) {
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
    m_tabs->addContent(buildTabContent(index));
  column->addWidget(m_tabs);

  m_save = new delmora::DButton(u"Salvar configuracao"_s, delmora::DButtonVariant::Filled);
  m_save->setObjectName(u"SaveSettingsButton"_s);
  m_save->setIconName(icon::saveOutlined);
  m_save->setAction(m_inputs.actions.saveSettings);
  column->addWidget(m_save, 0, Qt::AlignRight);
  column->addStretch(1);

  for (const StatePart* part : std::initializer_list<const StatePart*>{
           &m_inputs.branches, &m_inputs.form, &m_inputs.session, &m_inputs.commands,
           &m_inputs.lc224, &m_inputs.cfopRules, &m_inputs.certificates, &m_inputs.navigation})
    renderOn(part, &StatePart::changed);
  render();
}

SettingsView::~SettingsView() {
  // Replies still on their way find the screen gone.
  m_model->markLeft();
}

QWidget* SettingsView::buildTabContent(int index) {
  const auto placeholder = [](QStringView icon, const QString& title, const QString& subtitle) {
    return makeSettingsCardPlaceholder(icon.toString(), title, subtitle);
  };
  switch (index) {
    case 0:
      return cardColumn(
          {placeholder(icon::storageOutlined, u"Conexao Trelmo"_s,
                       u"Usada para ler o Trelmo e abrir o banco de apoio do monitor."_s),
           placeholder(icon::keyOutlined, u"Chaves por filial"_s,
                       u"Cada CNPJ pode usar uma chave propria da Brivex."_s)});
    case 1:
      return cardColumn(
          {placeholder(icon::settingsOutlined, u"Rotina geral"_s,
                       u"Horarios de envio dos produtos e de verificacao na Brivex."_s),
           placeholder(icon::sellOutlined, u"Pricing"_s,
                       u"Consulta precos liberados na Brivex e controla a aplicacao no Trelmo."_s),
           placeholder(
               icon::descriptionOutlined, u"Documentos Fiscais - Entradas e saídas"_s,
               u"Envio incremental de precos/ofertas e documentos C100/C170 de compras e vendas."_s)});
    case kSettingsFiscalTab: {
      m_fiscalRules = new FiscalRulesCard(m_inputs.form.icmsCfopRulesController(),
                                          m_inputs.form.icmsCstCsosnMappingsController());
      m_unlockedFiscalCards = {
          placeholder(icon::deleteSweepOutlined, u"Saneamento de tributacoes duplicadas"_s,
                      u"Unifica ICMS e PIS/COFINS equivalentes e exclui os cadastros repetidos."_s),
          placeholder(icon::factCheckOutlined, u"LC 224/2025"_s,
                      u"Marque produtos pelo NCM gravando participa_lei_224_2025 no Trelmo."_s)};
      return cardColumn(QList<QWidget*>{m_fiscalRules} + m_unlockedFiscalCards);
    }
    default:
      return cardColumn({placeholder(
          settings_icon::troubleshootOutlined, u"Diagnostico"_s,
          u"Checklist rapido para validar se a integracao pode trabalhar sem surpresas."_s)});
  }
}

void SettingsView::render() {
  const SettingsViewInputs& in = m_inputs;
  const bool unlocked = in.navigation.editingUnlocked();
  m_band->render({in.branches.branches(), in.session.trelmoValidated(),
                  in.session.validatingTrelmo(), in.form.flag(SettingFlag::PricingEnabled),
                  in.form.flag(SettingFlag::FiscalEntryEnabled), in.commands.brivexBusy(),
                  in.commands.sending0200(), in.commands.sendingPricing(),
                  in.form.pollingController().text(), in.form.pricingIntervalController().text(),
                  in.form.fiscalEntryIntervalController().text()});
  m_tabs->render(unlocked);
  for (QWidget* card : m_unlockedFiscalCards) card->setVisible(unlocked);
  m_fiscalRules->cfopRulesEditor().render({unlocked, in.cfopRules.cfopPendingRules(),
                                           in.cfopRules.loadingCfopPendingRules(),
                                           [load = in.actions.loadCfopPendingRules] { load(); }});
  m_fiscalRules->mappingsEditor().render(unlocked);
  m_save->setVisible(unlocked);
  const bool validating = in.session.validatingTrelmo();
  m_save->setLabel(validating ? u"Conferindo Trelmo"_s : u"Salvar configuracao"_s);
  m_save->setLoading(validating);
}
